/*
 * Tracks hover and press from pointer events and turns them, together with interactability, into a
 * state and a tint. The state is worked out on each query, so a change in the object or its canvas
 * groups shows without any notification.
 */
#include "platform/ui/selectable.h"

#include "platform/engine/game_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace platform {

void Selectable::Fields(FieldVisitor& v) {
    v("interactable", interactable_);
    v("targetGraphic", targetGraphic);
    v("colors", colors);
}

void Selectable::Awake() {
    EnsureRectTransform(gameObject());
    // A graphic that is already set wins over the one found on this object.
    if (!targetGraphic) targetGraphic = RefTo(GetComponent<Graphic>());
}

// No hover or press survives disabling, so the object does not come back highlighted or pressed.
void Selectable::OnDisable() {
    hovered_ = false;
    pressed_ = false;
}

void Selectable::SetInteractable(bool interactable) {
    interactable_ = interactable;
    // Drops a press in progress, so it does not reappear when interaction is allowed again. Hover
    // is kept.
    if (!interactable) pressed_ = false;
}

bool Selectable::IsInteractable() const {
    return interactable_ && alive() && isActiveAndEnabled() &&
           GroupStateOf(gameObject()).interactable;
}

// The order of the checks is the precedence: Disabled hides a press, and a press hides hover.
Selectable::State Selectable::state() const {
    if (!IsInteractable()) return State::Disabled;
    if (pressed_) return State::Pressed;
    if (hovered_) return State::Highlighted;
    return State::Normal;
}

Color Selectable::CurrentTint() const {
    Color c = colors.normalColor;
    switch (state()) {
        case State::Normal:
            c = colors.normalColor;
            break;
        case State::Highlighted:
            c = colors.highlightedColor;
            break;
        case State::Pressed:
            c = colors.pressedColor;
            break;
        case State::Disabled:
            c = colors.disabledColor;
            break;
    }
    float m = colors.colorMultiplier;
    // The multiplier may push a channel past 1, so each is clamped: 0.8 * 2 = 1.6 becomes 1.
    return {Clamp01(c.r * m), Clamp01(c.g * m), Clamp01(c.b * m), Clamp01(c.a * m)};
}

void Selectable::OnPointerEnter(const PointerEventData&) {
    hovered_ = true;
}
void Selectable::OnPointerExit(const PointerEventData&) {
    hovered_ = false;
}
void Selectable::OnPointerDown(const PointerEventData&) {
    if (IsInteractable()) pressed_ = true;
}
void Selectable::OnPointerUp(const PointerEventData&) {
    // Unlike the press, the release is not conditional, so no press can stick after
    // interactability is lost.
    pressed_ = false;
}

}  // namespace platform
