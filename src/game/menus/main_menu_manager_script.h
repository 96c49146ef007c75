// main_menu_manager_script.h: the coordinator of the main-menu scene: first-run defaults, opening
// on the main screen or (after a mission) on the level selection, the coin text, the links, the
// free-coins video and the daily-reward dialogue.
//
// Creation writes the first-run ownership and the try-and-unlock counters; it runs before any
// shop of the scene reads ownership (the shop asks for it first, whatever the order of the
// scene's objects), and only once. The first activation writes the first-run settings, marks the
// first run done for good, opens the right screen and hides the loading picture.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/class_level.h"
#include "platform/engine/component.h"
#include "platform/ui/sprite.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

namespace game::menus {

class CameraFocusScripts;
class CoinAnimPort;
class DailyRewardSystemPort;
class LevelSelectionScript;
class UnlockAndTryScript;

class MainMenuManager_script : public platform::Component {
public:
    struct ClassState {
        /// The menu of the loaded main-menu scene: the first live one.
        platform::Ref<MainMenuManager_script> instance;
    };
    /// The class-level state, one per engine.
    static ClassState& Class(platform::Engine& engine) {
        return platform::ClassLevel<ClassState>(engine);
    }

    platform::Ref<UnlockAndTryScript> unlockAndTryScript;
    /// Disabled until its dialogue opens.
    platform::Ref<DailyRewardSystemPort> dailyRewardSystem;
    platform::Ref<CameraFocusScripts> cameraFocusScripts;
    platform::Ref<LevelSelectionScript> levelSelection;
    platform::Ref<platform::GameObject> MainScreenObjs, HeaderScreenObjs;
    platform::Ref<platform::Text> GoldText;
    /// Switched on and off when the menu opens on the level selection.
    std::vector<platform::Ref<platform::GameObject>> ScreenItemsToTurnOn, ScreenItemsToTurnOff;
    /// Switched off and on when the daily-reward dialogue opens.
    std::vector<platform::Ref<platform::GameObject>> ThingsToOff, ThingsToOn;
    platform::Ref<platform::GameObject> DailyRewardDialogue;
    /// The coin burst to play after a free-coins video; may be empty.
    platform::Ref<CoinAnimPort> coinAnim;
    /// The play buttons' images and their two artworks.
    std::vector<platform::Ref<platform::Image>> playBtns;
    platform::Sprite normalSprite, testSprite;

    /// The main screen, or the level selection when the menu was reached from a mission.
    void OpenMainMenu();
    /// Shows the stored coin balance.
    void SetGoldTextValue();
    /// Asks for the free-coins video; after the reward `anim` plays (none: only the coin text).
    void ShowRewardedVideo(CoinAnimPort* anim);
    /// Bound to free-coins buttons: `animPath` names the coin burst's object ("" for none).
    void ShowRewardedVideoBinding(const std::string& animPath);
    /// After the free-coins reward was granted: the coin text, then the coin burst if any.
    void RewardedVideo_Process();
    void OpenDailyRewardDialogue();
    /// Every play button shows the test artwork when the remote flag says so, else the normal.
    void UpdateGameScreens();
    void OnPrivacyPolicy();
    void OnRateUs();
    void OnMoreGames();
    void ExitGame();

    /// The creation step (first-run ownership, try counters); runs once, whoever asks first.
    void RunCreationStep();

    void Awake() override;
    void Start() override;
    void Fields(platform::FieldVisitor& v) override;
    const platform::MethodTable& Methods() const override;

private:
    bool creationDone_ = false;
};

}  // namespace game::menus
