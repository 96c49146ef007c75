// chest_and_key_main_menu_button_check.h: slides the key bar out while the menu's other screens
// are up and back in on the main screen: every button of the two lists, when pressed, slides it
// in or out (nothing while the chest-and-key feature is off).
#pragma once

#include <vector>

#include "platform/engine/component.h"

namespace platform {
class Button;
}

namespace game::rewards {

class ChestAndKeyMainMenuButtonCheck : public platform::Component {
public:
    std::vector<platform::Ref<platform::Button>> TurnOnKeyShowBase, TurnOffKeyShowBase;

    void Start() override;
    void Fields(platform::FieldVisitor& v) override;
};

}  // namespace game::rewards
