// A UI image: a sprite (or a plain colour without one), tinted; drawn whole, 9-sliced (its corners keep
// their size), or filled horizontally, vertically or radially for bars and cool-down dials.
//
// Sprite pixels map to canvas units through the canvas's referencePixelsPerUnit: a 16-pixel frame at 16
// pixels per unit is 100 units by default. Images report no preferred size to layout groups; their
// authored size (or SetNativeSize) is what counts.
#pragma once

#include <vector>

#include "engine/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

template <>
struct EnumTraits<ImageType> {
    static constexpr EnumEntry<ImageType> entries[] = {
        {ImageType::Simple, "Simple"}, {ImageType::Sliced, "Sliced"}, {ImageType::Filled, "Filled"}};
};
template <>
struct EnumTraits<FillMethod> {
    static constexpr EnumEntry<FillMethod> entries[] = {
        {FillMethod::Horizontal, "Horizontal"}, {FillMethod::Vertical, "Vertical"}, {FillMethod::Radial360, "Radial360"}};
};

class Image final : public Graphic {
    BRAZIER_COMPONENT(Image)
public:
    SpriteRef sprite;
    ImageType imageType = ImageType::Simple;  // authored as "imageType": "type" names the component
    FillMethod fillMethod = FillMethod::Radial360;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    bool preserveAspect = false;
    // Scales 9-slice borders (2: corners twice as large).
    float pixelsPerUnitMultiplier = 1;
    // A plain-colour image that multiplies what lies below by its colour instead of covering it: a tint or a
    // shade over the whole screen. White changes nothing; alpha weakens the tint towards white.
    bool multiply = false;
    // The colour a multiply image scales what lies below it by, under a group alpha; white when it does nothing.
    Color MultiplyColor(float groupAlpha) const;

    void Describe(Describer& d) override;
    void SetFillAmount(float v) { fillAmount = Mathf::Clamp01(v); }
    void SetSprite(std::string name) { sprite.SetName(std::move(name)); }
    // Sizes the element to the sprite's pixels at the canvas's reference pixels per unit.
    void SetNativeSize();

    // The rect the image covers inside `rect` (smaller than it when the aspect is preserved).
    Rect DrawRect(const Rect& rect) const;
    // The filled part as a triangle fan's outline, in the same space as `rect` (for a full image: its corners).
    std::vector<Vector2> FillOutline(const Rect& rect) const;

    void DrawGraphic(const UIDrawContext& ctx) override;

private:
    void DrawSliced(const UIDrawContext& ctx, const Sprite& sp, const Rect& area);
};

}  // namespace engine
