// event_trigger.h: binds pointer events of an object to methods by name in scene files
// ("pointerDown": [{"target": ..., "method": "BeginDrag", "bool": true}], see persistent_call.h).
#pragma once

#include "platform/engine/component.h"
#include "platform/input/pointer_events.h"
#include "platform/ui/ui_event.h"

namespace platform {

// Forwards each pointer or drag callback of an object to the matching UiEvent, whose listeners are
// then run. The callbacks do no filtering, so there is no interactable check like the one in
// Button. Bindings come in through Fields and are checked in Awake.
class EventTrigger final : public Component,
                           public PointerEnterHandler,
                           public PointerExitHandler,
                           public PointerDownHandler,
                           public PointerUpHandler,
                           public PointerClickHandler,
                           public DragHandler {
public:
    // The events carry no value, so listeners do not receive the PointerEventData.
    UiEvent<> pointerEnter, pointerExit, pointerDown, pointerUp, pointerClick;
    UiEvent<> beginDrag, drag, endDrag;

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void OnPointerEnter(const PointerEventData&) override { pointerEnter.Invoke(); }
    void OnPointerExit(const PointerEventData&) override { pointerExit.Invoke(); }
    void OnPointerDown(const PointerEventData&) override { pointerDown.Invoke(); }
    void OnPointerUp(const PointerEventData&) override { pointerUp.Invoke(); }
    void OnPointerClick(const PointerEventData&) override { pointerClick.Invoke(); }
    // The drag phases have separate events, so a binding that needs the whole gesture must be set
    // on all three.
    void OnBeginDrag(const PointerEventData&) override { beginDrag.Invoke(); }
    void OnDrag(const PointerEventData&) override { drag.Invoke(); }
    void OnEndDrag(const PointerEventData&) override { endDrag.Invoke(); }
};

}  // namespace platform
