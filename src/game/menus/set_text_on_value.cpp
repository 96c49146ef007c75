#include "game/menus/set_text_on_value.h"

#include <fmt/format.h>

#include "platform/engine/game_object.h"
#include "platform/ui/text.h"

namespace game::menus {

void SetTextOnValue::Awake() {
    text = platform::RefTo(GetComponent<platform::Text>());
}

void SetTextOnValue::SetTextOnValueFunction(float Value) {
    // The shortest decimal form that reads back as the same value ("0.3", not "0.300000").
    if (platform::Text* t = text.get()) t->text = fmt::format("{}", Value);
}

const platform::MethodTable& SetTextOnValue::Methods() const {
    static const platform::MethodTable table{{
        platform::Method<&SetTextOnValue::SetTextOnValueFunction>("SetTextOnValueFunction"),
    }};
    return table;
}

}  // namespace game::menus
