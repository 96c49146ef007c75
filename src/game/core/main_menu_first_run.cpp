/*
 * Hands the engine's preference store to the shared first-run initialiser on Awake.
 */
#include "game/core/main_menu_first_run.h"

#include "game/core/game_starter_script.h"
#include "platform/engine/engine.h"

namespace game::core {

void MainMenuFirstRun::Awake() {
    GameStarter_Script::InitializePrefs(engine().prefs());
}

}  // namespace game::core
