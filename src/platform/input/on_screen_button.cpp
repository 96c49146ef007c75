/*
 * Tracks which pointers pressed the area and passes their presses and releases to the input module
 * under one latched name.
 */
#include "platform/input/on_screen_button.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/input/input.h"

namespace platform {

void OnScreenButton::OnPointerDown(const PointerEventData& e) {
    Input& input = engine().Module<Input>();
    // The name is taken only with the first pointer, so later releases match the presses even if
    // buttonName changes.
    if (pointers_.empty()) heldName_ = buttonName;
    if (std::find(pointers_.begin(), pointers_.end(), e.pointerId) == pointers_.end())
        pointers_.push_back(e.pointerId);
    input.PressButton(heldName_, e.pointerId);
}

void OnScreenButton::OnPointerUp(const PointerEventData& e) {
    // After OnDisable has dropped the pointer, its late up event is ignored here.
    if (std::erase(pointers_, e.pointerId) == 0) return;
    engine().Module<Input>().ReleaseButton(heldName_, e.pointerId);
}

void OnScreenButton::OnDisable() {
    if (pointers_.empty()) return;
    Input& input = engine().Module<Input>();
    for (int id : pointers_)
        input.ReleaseButton(heldName_, id);
    pointers_.clear();
}

}  // namespace platform
