/*
 * Ties each menu, shop and loadout component class to the string under which the component
 * registry knows it. Nothing is created here; the function only fills the registry it is given, so
 * it has to run before content that names these types is built.
 */
#include "game/menus/menu_components.h"

#include "game/menus/camera_focus_scripts.h"
#include "game/menus/item_btn_data.h"
#include "game/menus/level_button.h"
#include "game/menus/level_selection_script.h"
#include "game/menus/load_out_for_human_player.h"
#include "game/menus/load_out_for_player.h"
#include "game/menus/main_menu_manager_script.h"
#include "game/menus/mission_btn_data.h"
#include "game/menus/pause_menu.h"
#include "game/menus/screen_pop_sound_script.h"
#include "game/menus/set_text_on_value.h"
#include "game/menus/settings_script.h"
#include "game/menus/try_weapon_and_bullet_script.h"
#include "game/menus/unlock_and_try_script.h"
#include "platform/engine/component_registry.h"

namespace game::menus {

// Each string equals its class name, and content depends on the exact spelling. The scene rules in
// menu_content_rules.cpp search scene text for three of these names in quotes, so renaming
// LoadOutForHumanPlayer, UnlockAndTryScript or TryWeaponAndBulletScript here alone could make them
// pass over a scene.
void RegisterMenuComponents(platform::ComponentRegistry& registry) {
    registry.Register<MainMenuManager_script>("MainMenuManager_script");
    registry.Register<CameraFocusScripts>("CameraFocusScripts");
    registry.Register<Settings_Script>("Settings_Script");
    registry.Register<SetTextOnValue>("SetTextOnValue");
    registry.Register<ScreenPopSound_Script>("ScreenPopSound_Script");
    registry.Register<LevelSelectionScript>("LevelSelectionScript");
    registry.Register<LevelButton>("LevelButton");
    registry.Register<MissionBtnData>("MissionBtnData");
    registry.Register<OutfitBtnData>("OutfitBtnData");
    registry.Register<GunBtnData>("GunBtnData");
    registry.Register<BulletBtnData>("BulletBtnData");
    registry.Register<LoadOutForHumanPlayer>("LoadOutForHumanPlayer");
    registry.Register<UnlockAndTryScript>("UnlockAndTryScript");
    registry.Register<TryWeaponAndBulletScript>("TryWeaponAndBulletScript");
    registry.Register<LoadOutForPlayer>("LoadOutForPlayer");
    registry.Register<PauseMenu>("PauseMenu");
}

}  // namespace game::menus
