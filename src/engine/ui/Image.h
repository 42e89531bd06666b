// A UI image: a sprite (or a plain colour without one), tinted, optionally filled horizontally, vertically
// or radially for bars and cool-down dials.
#pragma once

#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

template <>
struct EnumTraits<ImageType> {
    static constexpr EnumEntry<ImageType> entries[] = {{ImageType::Simple, "Simple"}, {ImageType::Filled, "Filled"}};
};
template <>
struct EnumTraits<FillMethod> {
    static constexpr EnumEntry<FillMethod> entries[] = {
        {FillMethod::Horizontal, "Horizontal"}, {FillMethod::Vertical, "Vertical"}, {FillMethod::Radial360, "Radial360"}};
};

class Image final : public Graphic {
    BRAZIER_COMPONENT(Image)
public:
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    bool preserveAspect = false;

    void Describe(Describer& d) override;
    void SetFillAmount(float v) { fillAmount = Mathf::Clamp01(v); }

    // The rect the image covers inside `rect` (smaller than it when the aspect is preserved).
    Rect DrawRect(const Rect& rect) const;
    // The filled part as a triangle fan's outline, in the same space as `rect` (for a full image: its corners).
    std::vector<Vector2> FillOutline(const Rect& rect) const;

    void DrawGraphic(const UIDrawContext& ctx) override;
};

}  // namespace engine
