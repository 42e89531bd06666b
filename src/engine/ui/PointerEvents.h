// Pointer events of the UI: a component receives them by implementing one of these interfaces.
//
// Down, up and click go to the nearest object at or above the hit that handles them; enter and exit go to
// every object whose subtree the pointer enters or leaves. Click comes on release over the element that
// took the down, unless a drag took the pointer over in between.
#pragma once

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class GameObject;

struct PointerEventData {
    int pointerId = 0;            // 0 the mouse (finger 0), touches from 1, a script tap -100
    Vector2 position;             // screen pixels, origin bottom-left
    Vector2 delta;                // since the last event of this pointer
    Vector2 pressPosition;
    Vector2 scrollDelta;          // wheel notches
    GameObject* pointerEnter = nullptr;     // the hit under the pointer
    GameObject* pointerPress = nullptr;     // the object that took the down
    GameObject* rawPointerPress = nullptr;  // the hit at the down
    GameObject* pointerDrag = nullptr;
    bool dragging = false;
    bool eligibleForClick = false;
    bool used = false;
    void Use() { used = true; }
};

struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData&) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData&) = 0;
};
struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData&) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData&) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData&) = 0;
};
// Told when a press lands on something draggable, before any drag starts (a scroll view stops coasting).
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData&) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData&) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData&) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData&) = 0;
};
struct IScrollHandler {
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData&) = 0;
};
// Keyboard focus: a press selects the nearest selectable at or above the hit and deselects the last one.
struct ISelectHandler {
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
struct IDeselectHandler {
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

}  // namespace engine
