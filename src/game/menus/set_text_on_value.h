// set_text_on_value.h: writes a slider's value into the text of its own object (bound to the
// slider's value change).
#pragma once

#include "platform/engine/component.h"

namespace platform {
class Text;
}

namespace game::menus {

class SetTextOnValue : public platform::Component {
public:
    /// The text of this object, taken when the component is created.
    platform::Ref<platform::Text> text;

    /// Shows `Value` as decimal text.
    void SetTextOnValueFunction(float Value);

    void Awake() override;
    const platform::MethodTable& Methods() const override;
};

}  // namespace game::menus
