// 2D lights. A scene with a Global light is lit: everything on the lit sorting layers is multiplied by a
// light map that starts at the ambient colour (the sum of the global lights) and gains a soft radial glow
// for every point light. Without a global light the world is drawn at full brightness.
#pragma once

#include <vector>

#include "engine/Describe.h"

namespace engine {

enum class LightType { Point, Global };
template <>
struct EnumTraits<LightType> {
    static constexpr EnumEntry<LightType> entries[] = {{LightType::Point, "Point"}, {LightType::Global, "Global"}};
};

class Light2D : public Component {
    BRAZIER_COMPONENT(Light2D)
public:
    LightType lightType = LightType::Point;
    Color color = Color::white();
    float intensity = 1;
    float outerRadius = 4;  // world units
    // Extra light added over the drawn scene (a warm bloom around fire), as a share of the light's colour.
    float glow = 0;
    // How much the intensity wavers (0: steady, 0.2: a candle), and how fast.
    float flicker = 0;
    float flickerSpeed = 6;

    Light2D();
    ~Light2D() override;
    static const std::vector<Light2D*>& All();

    // Intensity at a moment of game time, with the flicker applied.
    float CurrentIntensity(float time) const;

    void Describe(Describer& d) override;

private:
    float phase_ = 0;
};

}  // namespace engine
