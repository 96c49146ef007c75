// button.h: a control that raises onClick when pressed and released over it.
//
// Scene files bind the click by name: "onClick": [{"target": {"ref": "<id>", "component":
// "<Type>"}, "method": "<Name>"}] (see persistent_call.h). Code adds listeners with
// onClick.AddListener, run after the scene's bindings in the order they were added.
#pragma once

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace platform {

class Button final : public Selectable, public PointerClickHandler {
public:
    UiEvent<> onClick;

    /// Raises onClick when the button is interactable; true when it did.
    bool Press();

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void OnPointerClick(const PointerEventData& e) override;
};

}  // namespace platform
