/*
 * Keeps a boolean, its check graphic and its listeners in step. Clicks and setters meet in Set,
 * which ignores an unchanged state and updates the graphic before notifying, so a listener finds
 * both already switched.
 */
#include "platform/ui/toggle.h"

#include "platform/ui/graphic.h"

namespace platform {

void Toggle::Fields(FieldVisitor& v) {
    Selectable::Fields(v);
    v("isOn", isOn_);
    v("graphic", graphic);
    v("onValueChanged", onValueChanged.persistentCalls());
}

void Toggle::Awake() {
    Selectable::Awake();
    ReportBindingProblems(*this, "onValueChanged", onValueChanged.persistentCalls());
    // Set would return early for the loaded state, so the graphic is synced directly, without
    // notifying.
    if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on) return;
    isOn_ = on;
    if (Graphic* g = graphic.get()) g->SetEnabled(on);
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

}  // namespace platform
