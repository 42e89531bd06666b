/*
 * Resolves anchors, pivot, position and size into a rect, and converts between that rect's frame
 * and the screen. Setters only change the settings; the stored rect and mapping follow when
 * UILayout next visits the element.
 */
#include "engine/ui/UIRect.h"

#include "engine/ui/UILayout.h"

namespace engine {

BRAZIER_REGISTER_COMPONENT(UIRect)

void UIRect::Describe(Describer& d) {
    d.Field("anchorMin", anchorMin);
    d.Field("anchorMax", anchorMax);
    d.Field("pivot", pivot);
    d.Field("anchoredPosition", anchoredPosition);
    d.Field("sizeDelta", sizeDelta);
}

// With a parent 200 wide at x = 0, anchors 0.25 and 0.75, sizeDelta -20, a centred pivot and
// position 10, the width is 100 - 20 = 80, the pivot sits at 110 and the left edge at 70.
Rect UIRect::ComputeRect(const Rect& p) const {
    float ax0 = p.x + anchorMin.x * p.width, ax1 = p.x + anchorMax.x * p.width;
    float ay0 = p.y + anchorMin.y * p.height, ay1 = p.y + anchorMax.y * p.height;
    float w = ax1 - ax0 + sizeDelta.x, h = ay1 - ay0 + sizeDelta.y;
    float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x;
    float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y;
    return {px - w * pivot.x, py - h * pivot.y, w, h};
}

void UIRect::SetStretch(float left, float right, float bottom, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    // Margins count inwards, so right and top are negated to become corner offsets.
    SetOffsets({left, bottom}, {-right, -top});
}

void UIRect::SetOffsets(Vector2 min, Vector2 max) {
    sizeDelta = max - min;
    // Depends on the current pivot; changing the pivot afterwards moves the corners.
    anchoredPosition = min + Vector2::Scale(sizeDelta, pivot);
}

void UIRect::SetSizeWithCurrentAnchors(int axis, float size) {
    float span = axis == 0 ? (anchorMax.x - anchorMin.x) * parentRect_.width : (anchorMax.y - anchorMin.y) * parentRect_.height;
    (axis == 0 ? sizeDelta.x : sizeDelta.y) = size - span;
}

Rect UIRect::screenRect() const {
    return {mapOrigin_.x + mapScale_.x * rect_.x, mapOrigin_.y + mapScale_.y * rect_.y, mapScale_.x * rect_.width,
            mapScale_.y * rect_.height};
}

Vector2 UIRect::ScreenToLocal(Vector2 s) const {
    // An axis scaled to zero cannot be inverted, so it yields 0.
    return {mapScale_.x != 0 ? (s.x - mapOrigin_.x) / mapScale_.x : 0, mapScale_.y != 0 ? (s.y - mapOrigin_.y) / mapScale_.y : 0};
}

bool UIRect::laidOut() const { return layoutGeneration_ == UILayout::generation(); }

UIRect* UIRect::Of(GameObject* go) {
    if (!go) return nullptr;
    if (auto* r = go->GetComponent<UIRect>()) return r;
    auto* r = go->AddComponent<UIRect>();
    r->SetStretch();
    return r;
}

}  // namespace engine
