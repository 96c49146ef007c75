// addtive_script.h: the mission loader: it turns the stored level into one mission of its
// mission set, reports the level start, loads the mission's environment scene on top of the
// controller scene, starts the opening sounds and, once the environment is there, offers a try
// pack or perk bullets before the first move. At the end it pays the coins, advances the level
// and opens the next mission or the main menu.
//
// Two loaders sit in the controller scene (the older and the newer mission set); the session
// activates one. A loader lives as long as its controller scene, so nothing here carries over to
// the next mission except the stored keys. Decisions made here that the rest relies on:
//   - the player's first move is held from mission set-up until the environment has loaded, so
//     a slow load can never make the player leave before the world is there;
//   - the time scale is 1 when a mission starts and whenever the loader leaves it;
//   - one payout and one level advance per mission, whatever buttons and callbacks arrive: the
//     victory coins are paid by whichever of Next, 2X and the multiplier's video comes first,
//     and while a 2X or multiplier video is pending Next and both video buttons are disabled
//     (until its reward, or until the ad has been gone for longer than a reward takes);
//   - every position into the mission set is range-checked; a bad one loads nothing;
//   - the first move is held for the try-pack offer only when there is an offer to close it.
#pragma once

#include <memory>
#include <vector>

#include "game/core/mission_ports.h"
#include "platform/audio/audio_clip.h"
#include "platform/engine/component.h"

namespace platform {
class AsyncOperation;
class Button;
}  // namespace platform

namespace game::core {

class GameAnalyticsHandler;
class MissionDataSetter;

class AddtiveScript : public platform::Component {
public:
    /// Every mission object; position 0 is the test mission, never chosen in normal play.
    std::vector<platform::Ref<platform::GameObject>> MissionSet;
    /// The try-pack offer, activated on offer levels.
    platform::Ref<platform::GameObject> InGameTryPacks;
    /// Opening background tracks and voices; one of each is chosen at random.
    std::vector<platform::AudioClip> MissionStartingBGs;
    std::vector<platform::AudioClip> MissionStartingVoices;
    /// Position of the running mission in MissionSet, counted from 1.
    int LevelNo = 0;
    /// The coin counter enabled when the victory coins are paid.
    platform::Ref<platform::Component> goldAnimation;
    /// The victory screen's Next and 2X buttons.
    platform::Ref<platform::Button> winNextBtn;
    platform::Ref<platform::Button> x2MultiplierBtn;
    platform::Ref<VictoryRewardMultiplierPort> multiplier;
    platform::Ref<GameAnalyticsHandler> gameAnalyticsHandler;
    /// Developer test mode: play TestModeMissionNumber (a position counted from 0).
    bool IsTestMode = false;
    int TestModeMissionNumber = 1;
    /// A test mission: without an audio manager its opening sounds are skipped.
    bool IsTestModeMission = false;

    /// Loads mission position `LoadSceneVal` (counted from 1).
    void LoadLevel(int LoadSceneVal);
    /// The environment scene has loaded.
    void LoadedComplete(platform::AsyncOperation& async);
    /// Victory, Next: pays the victory coins (unless the multiplier already paid) and advances.
    void GotoNextLevel();
    /// Victory, 2X: twice the victory coins after a watched "WinScreen2X" video.
    void GotoNextLevel_2X_Reward();
    /// The review prompt on its level, then GoingToNextLevel.
    void GoToNextLevel_Delayed();
    /// Advances the level number and opens the next mission or the main menu.
    void GoingToNextLevel();
    void OnBtnVideo();
    void RateUsYes();
    void RateUsNo();
    /// A lost mission skipped by a watched video: advances without coins.
    void GoingToNextLevelAfterVideo();
    /// Defeat, Retry: pays the defeat coins and replays the level.
    void ResetLevel();
    void GotoMainMenu();
    void GotoMainMenuSettingButton();
    void GotoMainMenuLosePanelBtn();
    void GoingToMainMenu();
    void SetMissionStartingSounds();

    /// A victory video (2X or the multiplier) is to be asked for: false, and no video may be
    /// asked, when the coins are paid or another victory video is pending.
    bool BeginVictoryVideo();
    /// Takes the one right to pay the victory coins: true once per mission, then false.
    bool ClaimVictoryPayment();
    bool VictoryPaymentPending() const { return victoryPayment_ == VictoryPayment::Pending; }
    bool VictoryPaid() const { return victoryPayment_ == VictoryPayment::Paid; }

    /// The environment scene of the running mission has finished loading.
    bool environmentLoaded() const { return environmentLoaded_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void Fields(platform::FieldVisitor& v) override;
    const platform::MethodTable& Methods() const override;

private:
    MissionDataSetter* MissionAt(int position) const;
    void HoldFirstMove();
    void PayVictoryCoins(int coins);
    void LoadControllerScene();
    void LoadMainMenuScene();
    platform::Routine MissionStartingSounds();

    enum class VictoryPayment { Open, Pending, Paid };
    void SetVictoryButtons(bool interactable);

    bool environmentLoaded_ = false;
    bool coinsPaid_ = false;
    VictoryPayment victoryPayment_ = VictoryPayment::Open;
    /// Real seconds the pending victory video has been off screen.
    float pendingOffScreen_ = 0;
    bool levelAdvanced_ = false;
    std::shared_ptr<platform::AsyncOperation> environmentLoad_;
};

}  // namespace game::core
