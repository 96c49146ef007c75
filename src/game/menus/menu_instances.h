// menu_instances.h: the menu's class-level holders, kept per engine so that two runs in one
// process share nothing: the main menu of the loaded main-menu scene and the outfit that the
// outfit video unlocks.
#pragma once

#include "platform/engine/engine.h"
#include "platform/engine/engine_module.h"
#include "platform/engine/ref.h"

namespace game::menus {

class MainMenuManager_script;

class MenuInstances : public platform::EngineModule {
public:
    explicit MenuInstances(platform::Engine& engine) : EngineModule(engine) {}
    static MenuInstances& Of(platform::Engine& engine) { return engine.Module<MenuInstances>(); }

    /// MainMenuManager_script.instance: the first live menu.
    platform::Ref<MainMenuManager_script> mainMenu;
    /// UnlockAndTryScript.OutfitID: the outfit last shown locked in the shop.
    int outfitID = 0;
};

}  // namespace game::menus
