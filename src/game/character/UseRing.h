// The ring under the knight's feet that fills while he works a lever, a door, a brazier or a chest by standing
// still beside it: a new player sees that waiting there does something, and how much of the wait is left.
#pragma once

#include <vector>

#include "engine/Describe.h"

namespace engine {
class LineRenderer;
}

namespace game {

class Character;

class UseRing : public engine::Component {
    BRAZIER_COMPONENT(UseRing)
public:
    engine::Ref<Character> character;
    // The whole ring, dim, and the filled arc over it.
    engine::Ref<engine::LineRenderer> track, fill;
    engine::Vector2 radius{0.6f, 0.16f};  // a flat ellipse: a ring lying on the floor
    int segments = 48;

    void Describe(engine::Describer& d) override;
    void Start() override;
    void LateUpdate() override;
    // The share of the ring shown, or -1 while it is hidden.
    float shown() const { return shown_; }

    // Points of the ellipse from its front (the point nearest the viewer) round through the right side, over
    // `share` of the way, in the ring's local space; one point per segment of a whole turn, the last exactly at
    // `share`. Fewer than two points for a share of 0.
    static std::vector<engine::Vector3> Arc(engine::Vector2 radius, float share, int segments);

private:
    void Show(float share);
    float shown_ = -1;
};

}  // namespace game
