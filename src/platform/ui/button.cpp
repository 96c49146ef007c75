/*
 * Turns a pointer click into onClick through Press, which code can also call, so both paths share
 * one interactable check and a blocked press raises nothing.
 */
#include "platform/ui/button.h"

namespace platform {

bool Button::Press() {
    if (!IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

void Button::Fields(FieldVisitor& v) {
    Selectable::Fields(v);
    v("onClick", onClick.persistentCalls());
}

void Button::Awake() {
    Selectable::Awake();
    ReportBindingProblems(*this, "onClick", onClick.persistentCalls());
}

void Button::OnPointerClick(const PointerEventData&) {
    Press();
}

}  // namespace platform
