// pointer_events.h: what a component implements to receive pointer (touch or mouse) events.
//
// The input layer's touches become these events in the UI system (which hit-tests and
// dispatches them); input components such as TrackPad and OnScreenButton receive them too, so
// the events live here, below both. A component takes part by also deriving from one or more of
// these handler interfaces. The UI system sends an event to the topmost raycast target under the
// pointer and walks up its parents to the first object with an active, enabled component
// implementing the event's handler; every such component on that object gets it. Enter and exit go
// to every object entered or left. Pointer-up, drags and the click go to the object that took the
// press (the click only when the pointer is released over the same object and no drag was taken by
// another object in between).
#pragma once

#include "platform/math/vector.h"

namespace platform {

class GameObject;

struct PointerEventData {
    /// The input's touch id (0 is the mouse or the first finger); UiDriver uses negative ids.
    int pointerId = 0;
    /// Screen pixels, origin bottom-left.
    Vec2 position;
    /// Movement since the last update, screen pixels.
    Vec2 delta;
    /// Where the press began, screen pixels.
    Vec2 pressPosition;
    /// The object under the pointer (the raycast target), or nullptr.
    GameObject* hovered = nullptr;
    /// A drag is in progress.
    bool dragging = false;
};

class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& e) = 0;
};
class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& e) = 0;
};
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};
/// Begin, move and end of a drag (a press that moved past the drag threshold).
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& e) {}
    virtual void OnDrag(const PointerEventData& e) = 0;
    virtual void OnEndDrag(const PointerEventData& e) {}
};

}  // namespace platform
