// A scroll view: content taller than its viewport moves with drags and the mouse wheel, and keeps
// coasting after a flick (on real time). The viewport clips what it shows.
#pragma once

#include "engine/EventList.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UIRect.h"

namespace engine {

enum class MovementType { Unrestricted, Clamped };

template <>
struct EnumTraits<MovementType> {
    static constexpr EnumEntry<MovementType> entries[] = {{MovementType::Unrestricted, "Unrestricted"},
                                                          {MovementType::Clamped, "Clamped"}};
};

class ScrollRect final : public Component,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler,
                         public IScrollHandler {
    BRAZIER_COMPONENT(ScrollRect)
public:
    Ref<UIRect> content;
    Ref<UIRect> viewport;  // this element when empty
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the speed left after a second
    float scrollSensitivity = 60;     // canvas units per wheel notch
    EventList onValueChanged;

    void Describe(Describer& d) override;
    void LateUpdate() override;

    // 0 at the bottom of the content, 1 at its top (as laid out last).
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v);
    Vector2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }

    // The layout pass calls this once the subtree is laid out: keeps the content in bounds.
    void AfterLayout();

    void OnInitializePotentialDrag(PointerEventData&) override { velocity_ = {}; }
    void OnBeginDrag(PointerEventData&) override;
    void OnDrag(PointerEventData&) override;
    void OnEndDrag(PointerEventData&) override;
    void OnScroll(PointerEventData&) override;

private:
    UIRect* View() const;
    // Content rect in the viewport's frame.
    bool Bounds(Rect& contentRect, Rect& viewRect) const;
    void MoveContent(Vector2 delta);
    Vector2 dragStartContent_{};
    Vector2 dragStartPointer_{};
    Vector2 velocity_{};
    Vector2 lastDragPosition_{};
    bool dragging_ = false;
    float pendingNormalizedY_ = -1, pendingNormalizedX_ = -1;
};

}  // namespace engine
