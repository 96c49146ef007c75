// toggle.h: an on/off control; each click flips it. The check graphic is enabled while on.
#pragma once

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace platform {

class Graphic;

class Toggle final : public Selectable, public PointerClickHandler {
public:
    /// Shown (enabled) while the toggle is on.
    Ref<Graphic> graphic;
    UiEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    /// Raises onValueChanged when the state changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void OnPointerClick(const PointerEventData& e) override;

private:
    void Set(bool on, bool notify);
    bool isOn_ = true;
};

}  // namespace platform
