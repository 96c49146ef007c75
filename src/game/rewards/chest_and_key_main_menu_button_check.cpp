/*
 * Connects two lists of menu buttons to the manager's InMainMenuShow, passing true for the first
 * list and false for the second. The connection is made once, in Start, so buttons added to the
 * lists later are not bound.
 */
#include "game/rewards/chest_and_key_main_menu_button_check.h"

#include "game/rewards/chest_and_key_manager.h"
#include "platform/engine/engine.h"
#include "platform/ui/button.h"

namespace game::rewards {

void ChestAndKeyMainMenuButtonCheck::Fields(platform::FieldVisitor& v) {
    v("TurnOnKeyShowBase", TurnOnKeyShowBase);
    v("TurnOffKeyShowBase", TurnOffKeyShowBase);
}

void ChestAndKeyMainMenuButtonCheck::Start() {
    platform::Engine* engine = &this->engine();
    // The listeners capture the engine pointer and the flag, not this component, and empty list
    // entries are skipped.
    auto bind = [engine](std::vector<platform::Ref<platform::Button>>& buttons, bool in) {
        for (auto& button : buttons)
            if (platform::Button* b = button.get())
                b->onClick.AddListener([engine, in] {
                    // The manager is looked up at each press: it is off while the feature is.
                    ChestAndKeyManager* manager = ChestAndKeyManager::Class(*engine).instance.get();
                    if (manager && manager->gameObject().activeInHierarchy())
                        manager->InMainMenuShow(in);
                });
    };
    bind(TurnOnKeyShowBase, true);
    bind(TurnOffKeyShowBase, false);
}

}  // namespace game::rewards
