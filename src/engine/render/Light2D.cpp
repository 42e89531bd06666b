/*
 * Keeps a list of every living light and works out each one's wavering intensity from game time
 * and a phase of its own.
 */
#include "engine/render/Light2D.h"

#include <algorithm>
#include <cmath>

namespace engine {
BRAZIER_REGISTER_COMPONENT(Light2D)

namespace {
std::vector<Light2D*>& List() {
    static std::vector<Light2D*> list;
    return list;
}
// Goes up with each light constructed and never down, so a later light does not reuse an earlier
// phase.
int counter = 0;
}  // namespace

Light2D::Light2D() {
    List().push_back(this);
    // Neighbouring torches should not flicker in step.
    phase_ = static_cast<float>(++counter) * 2.399963f;
}
Light2D::~Light2D() { std::erase(List(), this); }

const std::vector<Light2D*>& Light2D::All() { return List(); }

float Light2D::CurrentIntensity(float time) const {
    if (flicker <= 0) return intensity;
    float t = time * flickerSpeed + phase_;
    // Two incommensurate waves make an irregular but smooth waver in 0..1.
    float n = 0.5f + 0.25f * std::sin(t * 1.7f) + 0.25f * std::sin(t * 2.9f + 1.3f);
    // Flicker only dims: at 0.2 the result stays between 80% and 100% of intensity.
    return intensity * (1 - std::clamp(flicker, 0.0f, 1.0f) * n);
}

void Light2D::Describe(Describer& d) {
    d.Field("lightType", lightType);
    d.Field("color", color);
    d.Field("intensity", intensity);
    d.Field("outerRadius", outerRadius);
    d.Field("glow", glow);
    d.Field("flicker", flicker);
    d.Field("flickerSpeed", flickerSpeed);
}

}  // namespace engine
