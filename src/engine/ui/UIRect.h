// The rect of a UI element: anchors in the parent's rect, a pivot, a position and a size, as on a phone UI.
//
// Canvas units, origin bottom-left, y up. With both anchors at one point the element has the size
// `sizeDelta`; with anchors apart it stretches with its parent and `sizeDelta` is added to the anchors' span.
// `anchoredPosition` moves the pivot away from the anchors' reference point.
#pragma once

#include "engine/Describe.h"
#include "engine/GameObject.h"
#include "engine/Math.h"

namespace engine {

class UIRect final : public Component {
    BRAZIER_COMPONENT(UIRect)
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{};
    Vector2 sizeDelta{100, 100};

    void Describe(Describer& d) override;

    // The rect this element's settings give inside `parent` (both in the parent's frame).
    Rect ComputeRect(const Rect& parent) const;
    // Stretches over the whole parent rect with these margins.
    void SetStretch(float left = 0, float right = 0, float bottom = 0, float top = 0);
    // Offsets of the lower-left and upper-right corners from their anchors.
    Vector2 offsetMin() const { return anchoredPosition - Vector2::Scale(sizeDelta, pivot); }
    Vector2 offsetMax() const { return anchoredPosition + Vector2::Scale(sizeDelta, Vector2(1 - pivot.x, 1 - pivot.y)); }
    void SetOffsets(Vector2 min, Vector2 max);
    // Sets the size along one axis (0 x, 1 y) keeping the anchors, as the last layout measured the parent.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // ---- results of the last layout pass
    // In the parent's frame (canvas units).
    const Rect& rect() const { return rect_; }
    Vector2 size() const { return {rect_.width, rect_.height}; }
    // On the screen: pixels, origin bottom-left.
    Rect screenRect() const;
    Vector2 ScreenToLocal(Vector2 screen) const;  // into this element's frame
    Vector2 screenScale() const { return mapScale_; }
    // The canvas units of the parent rect of the last layout (for SetSizeWithCurrentAnchors).
    const Rect& parentRect() const { return parentRect_; }
    // Whether the last layout pass reached this element (it is on an active canvas).
    bool laidOut() const;
    // Whether drawing and hits below this element are clipped to its rect (a mask, a scroll viewport).
    bool clipsChildren() const { return clips_; }

    // The element's UIRect; adds one stretched over the parent when the object has none.
    static UIRect* Of(GameObject* go);

private:
    friend class UILayout;
    friend class ScrollRect;
    Rect rect_;
    Rect parentRect_;
    // screen = mapOrigin_ + mapScale_ * point (a point in this element's own frame).
    Vector2 mapOrigin_{};
    Vector2 mapScale_{1, 1};
    int layoutGeneration_ = -1;
    bool clips_ = false;
};

}  // namespace engine
