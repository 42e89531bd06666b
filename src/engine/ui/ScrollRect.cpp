/*
 * Scrolls by changing the content's anchoredPosition. Drags, the wheel and coasting go through
 * MoveContent, which ignores the bounds; AfterLayout then pulls the content back once the rects
 * are known. Requested normalized positions wait as pending values for that same step. velocity_
 * links the parts: OnDrag builds it up, LateUpdate decays and applies it, and AfterLayout clears
 * it on an axis it had to move.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/Time.h"
#include "engine/ui/UILayout.h"

namespace engine {

BRAZIER_REGISTER_COMPONENT(ScrollRect)

void ScrollRect::Describe(Describer& d) {
    d.Field("content", content);
    d.Field("viewport", viewport);
    d.Field("horizontal", horizontal);
    d.Field("vertical", vertical);
    d.Field("movementType", movementType);
    d.Field("inertia", inertia);
    d.Field("decelerationRate", decelerationRate);
    d.Field("scrollSensitivity", scrollSensitivity);
    d.Field("onValueChanged", onValueChanged);
    d.Op("SetVerticalNormalizedPosition", &ScrollRect::SetVerticalNormalizedPosition);
    d.Op("SetHorizontalNormalizedPosition", &ScrollRect::SetHorizontalNormalizedPosition);
    d.Op("StopMovement", &ScrollRect::StopMovement);
}

UIRect* ScrollRect::View() const {
    if (UIRect* v = viewport.get()) return v;
    return UIRect::Of(gameObject());
}

// Fails while either rect is missing or not laid out, or the viewport's scale is zero; the outputs
// are then not set. Dividing by the viewport's scale turns pixels into its units: 200 pixels at
// scale 2 are 100 units.
bool ScrollRect::Bounds(Rect& c, Rect& v) const {
    UIRect* cr = content.get();
    UIRect* vr = View();
    if (!cr || !vr || !cr->laidOut() || !vr->laidOut()) return false;
    // Both in screen space, then into the viewport's frame.
    Rect cs = cr->screenRect(), vs = vr->screenRect();
    Vector2 s = vr->screenScale();
    if (s.x == 0 || s.y == 0) return false;
    c = {cs.x / s.x, cs.y / s.y, cs.width / s.x, cs.height / s.y};
    v = {vs.x / s.x, vs.y / s.y, vs.width / s.x, vs.height / s.y};
    return true;
}

namespace {
// How far the content must move along one axis to stay in view: its start edge may not leave the view's,
// and while it is longer than the view its far edge may not come inside.
float Correction(float cMin, float cMax, float vMin, float vMax, bool startAtMax) {
    float cLen = cMax - cMin, vLen = vMax - vMin;
    // Content that fits is pinned to its start edge. Screen y points up, so for the vertical axis
    // that is the maximum, the top.
    if (cLen <= vLen) return startAtMax ? vMax - cMax : vMin - cMin;
    // With a view of 0 to 100, content at -250 to 50 is moved by +50 and content at 20 to 220 by
    // -20. Since the content is longer than the view, at most one of the two cases can hold.
    if (cMax < vMax) return vMax - cMax;
    if (cMin > vMin) return vMin - cMin;
    return 0;
}
}  // namespace

void ScrollRect::AfterLayout() {
    UIRect* cr = content.get();
    UIRect* vr = View();
    if (!vr) return;
    // Set before the content is looked at, so the viewport clips even when no content is assigned.
    vr->clips_ = true;
    if (!cr) return;
    Rect c, v;
    if (!Bounds(c, v)) return;
    Vector2 move{};
    // A negative pending value means no request. With the view at 0, a content height of 300 and a
    // view height of 100, a request of 1 puts the content's lower edge at -200, so the tops meet;
    // 0 makes the bottoms meet.
    if (pendingNormalizedY_ >= 0 && c.height > v.height) {
        float targetMin = v.y - pendingNormalizedY_ * (c.height - v.height);
        move.y = targetMin - c.y;
    }
    if (pendingNormalizedX_ >= 0 && c.width > v.width) {
        float targetMin = v.x - pendingNormalizedX_ * (c.width - v.width);
        move.x = targetMin - c.x;
    }
    // Requests are dropped even when the content fits, but they survive the early return above and
    // so wait for a layout with usable bounds.
    pendingNormalizedX_ = pendingNormalizedY_ = -1;
    if (movementType == MovementType::Clamped) {
        // The correction is worked out from where the requested move would put the content, so
        // both add up to a single shift.
        Rect moved{c.x + move.x, c.y + move.y, c.width, c.height};
        // Content starts at the top (y) and at the left (x).
        move.y += Correction(moved.y, moved.yMax(), v.y, v.yMax(), true);
        move.x += Correction(moved.x, moved.xMax(), v.x, v.xMax(), false);
        if (!vertical) move.y = 0;
        if (!horizontal) move.x = 0;
    }
    if (std::fabs(move.x) < 0.001f && std::fabs(move.y) < 0.001f) return;
    // Only an axis that was moved loses its speed, so coasting can go on along the other one.
    if (std::fabs(move.y) > 0.001f) velocity_.y = 0;
    if (std::fabs(move.x) > 0.001f) velocity_.x = 0;
    // The content's own frame may be scaled against the viewport's.
    Vector2 cs = cr->screenScale(), vs = vr->screenScale();
    Transform* parent = cr->transform()->parent();
    Vector2 ps = parent ? UIRect::Of(parent->gameObject())->screenScale() : cs;
    // The move is in viewport units, while anchoredPosition is in the parent's. A move of 10 at
    // viewport scale 2 and parent scale 1 becomes 20.
    cr->anchoredPosition += Vector2(ps.x != 0 ? move.x * vs.x / ps.x : 0, ps.y != 0 ? move.y * vs.y / ps.y : 0);
    UILayout::Relayout(cr);
}

// Does not check bounds. The event fires only when the content really moves, and not for the
// shifts AfterLayout makes, as those bypass this method.
void ScrollRect::MoveContent(Vector2 delta) {
    UIRect* cr = content.get();
    if (!cr) return;
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    if (delta.sqrMagnitude() == 0) return;
    cr->anchoredPosition += delta;
    onValueChanged.Invoke();
}

float ScrollRect::verticalNormalizedPosition() const {
    Rect c, v;
    // With nothing to scroll or no layout yet, the answer is the resting position, the top; the
    // horizontal counterpart answers 0, the left.
    if (!Bounds(c, v) || c.height <= v.height) return 1;
    return Mathf::Clamp01((v.y - c.y) / (c.height - v.height));
}

// Only stores the request; the getter keeps reporting the old position until AfterLayout has
// applied it.
void ScrollRect::SetVerticalNormalizedPosition(float value) { pendingNormalizedY_ = Mathf::Clamp01(value); }

float ScrollRect::horizontalNormalizedPosition() const {
    Rect c, v;
    if (!Bounds(c, v) || c.width <= v.width) return 0;
    return Mathf::Clamp01((v.x - c.x) / (c.width - v.width));
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) { pendingNormalizedX_ = Mathf::Clamp01(value); }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    UIRect* cr = content.get();
    if (!cr) return;
    dragging_ = true;
    velocity_ = {};
    dragStartContent_ = cr->anchoredPosition;
    dragStartPointer_ = e.position;
    lastDragPosition_ = e.position;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    UIRect* cr = content.get();
    if (!cr || !dragging_) return;
    Transform* parent = cr->transform()->parent();
    Vector2 s = parent ? UIRect::Of(parent->gameObject())->screenScale() : Vector2(1, 1);
    Vector2 pointer = e.position - dragStartPointer_;
    // The target is taken from the start of the drag instead of adding up steps, so content held
    // at an edge does not lose its place under the pointer.
    Vector2 target = dragStartContent_ + Vector2(s.x != 0 ? pointer.x / s.x : 0, s.y != 0 ? pointer.y / s.y : 0);
    Vector2 before = cr->anchoredPosition;
    MoveContent(target - before);
    float dt = Time::unscaledDeltaTime;
    if (dt > 0) {
        Vector2 v = (cr->anchoredPosition - before) / dt;
        // Blends the new speed in by frame time: a frame of 0.02 s counts for a fifth, and from
        // 0.1 s on it replaces the old value.
        velocity_ = Vector2::Lerp(velocity_, v, std::min(1.0f, dt * 10));
    }
    lastDragPosition_ = e.position;
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
    if (!inertia) velocity_ = {};
}

void ScrollRect::OnScroll(PointerEventData& e) {
    Vector2 d = e.scrollDelta;
    // A wheel turned towards the user shows what lies below: the content moves up.
    if (!vertical && horizontal) MoveContent({d.y * scrollSensitivity, 0});
    else MoveContent({-d.x * scrollSensitivity, -d.y * scrollSensitivity});
    velocity_ = {};
}

void ScrollRect::LateUpdate() {
    // Below one unit per second coasting ends. During a drag the speed is kept, because OnDrag is
    // still building it for the release.
    if (dragging_ || !inertia || velocity_.sqrMagnitude() < 1) {
        if (!dragging_) velocity_ = {};
        return;
    }
    float dt = Time::unscaledDeltaTime;
    // Raising the rate to the power of dt makes the decay independent of frame rate: two
    // half-second steps leave the same share as one second. A negative rate is cut to 0, since its
    // fractional power would be NaN.
    velocity_ *= std::pow(std::max(0.0f, decelerationRate), dt);
    MoveContent(velocity_ * dt);
}

}  // namespace engine
