// selectable.h: the base of controls the player operates (buttons, sliders, toggles, text
// fields): interactable or not, and the visual state the renderer tints the target graphic by.
#pragma once

#include "platform/engine/component.h"
#include "platform/input/pointer_events.h"
#include "platform/math/color.h"

namespace platform {

class Graphic;

/// Tints of the target graphic per state.
struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;

    void Fields(FieldVisitor& v) {
        v("normalColor", normalColor);
        v("highlightedColor", highlightedColor);
        v("pressedColor", pressedColor);
        v("selectedColor", selectedColor);
        v("disabledColor", disabledColor);
        v("colorMultiplier", colorMultiplier);
    }
};

class Selectable : public Component,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public PointerDownHandler,
                   public PointerUpHandler {
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    /// The graphic the state tint applies to (optional).
    Ref<Graphic> targetGraphic;
    ColorBlock colors;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    /// Interactable, active and enabled, and allowed by the canvas groups above.
    bool IsInteractable() const;
    State state() const;
    /// The tint for the current state.
    Color CurrentTint() const;
    /// The pointer is over the control.
    bool hovered() const { return hovered_; }
    /// A pointer went down on the control and is not yet up.
    bool pressed() const { return pressed_; }

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void OnDisable() override;

    void OnPointerEnter(const PointerEventData& e) override;
    void OnPointerExit(const PointerEventData& e) override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

private:
    bool interactable_ = true;
    bool hovered_ = false;
    bool pressed_ = false;
};

}  // namespace platform
