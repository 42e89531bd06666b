// A screen of UI: a 1920x1080 reference canvas scaled to the window, drawn after the world.
//
// The scale follows the window's width and height in the proportion `matchWidthOrHeight` (0 width, 1 height,
// 0.5 both alike, averaged logarithmically), so a wider or taller window shows a little more canvas rather
// than stretching it. Higher `sortingOrder` draws later and is hit first.
#pragma once

#include "engine/Describe.h"
#include "engine/GameObject.h"

namespace engine {

class Canvas final : public Component {
    BRAZIER_COMPONENT(Canvas)
public:
    int sortingOrder = 0;
    Vector2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0.5f;
    // Canvas units per world unit of a sprite, for Image::SetNativeSize.
    float referencePixelsPerUnit = 100;

    void Describe(Describer& d) override;
    void OnEnable() override;
    void OnDisable() override;

    // Screen pixels per canvas unit for a screen of that size.
    float ScaleFor(float screenWidth, float screenHeight) const;
    // Of the last layout.
    float scaleFactor() const { return scaleFactor_; }
    // The canvas size in canvas units, of the last layout.
    Vector2 size() const { return size_; }
    // A canvas inside another one is part of it; only root canvases are laid out on their own.
    bool isRootCanvas() const;

private:
    friend class UILayout;
    float scaleFactor_ = 1;
    Vector2 size_{1920, 1080};
};

}  // namespace engine
