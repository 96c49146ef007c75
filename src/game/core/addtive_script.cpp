/*
 * Carries a mission from its choice to its exit. Awake picks the mission and loads its environment
 * scene on top of the controller scene, with the player's first move held until LoadedComplete
 * releases it. On the victory screen the payment goes from Open to Paid, by way of Pending while a
 * reward video runs, so Next and the video cannot both pay. Two more flags, for coins paid and
 * level advanced, keep repeated presses and delayed calls from counting twice. Every way out loads
 * either the controller scene or the main menu.
 */
#include "game/core/addtive_script.h"

#include <fmt/format.h>

#include "game/core/audio_manager.h"
#include "game/core/game_analytics_handler.h"
#include "game/core/game_manager.h"
#include "game/core/gameplay_manager.h"
#include "game/core/gameplay_scenes.h"
#include "game/core/loading_screen.h"
#include "game/core/mission_choice.h"
#include "game/core/mission_data_setter.h"
#include "game/core/strings_script.h"
#include "game/core/yield_wait_seconds_script.h"
#include "kit/facade/custom_ads_script.h"
#include "kit/utilities/rate_us_api_script.h"
#include "platform/audio/audio_listener.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_manager.h"
#include "platform/ui/button.h"

namespace game::core {

using KorvaneMediation::CustomAdsScript;
using platform::GameObject;

namespace {

// Null when no facade exists, for example when the scene was opened alone; each caller tests for
// that and goes on without ads.
CustomAdsScript* Facade(platform::Engine& engine) {
    return CustomAdsScript::Class(engine).Instance.get();
}

// Null both when there is no session and when the session has no rig.
PlayerMovementPort* SessionRig(platform::Engine& engine) {
    GameManager* session = GameManager::Class(engine).instance.get();
    return session ? session->playerMovement.get() : nullptr;
}

/// Build indices that are not environment scenes: loading one on top of a mission would start
/// a second session (or a second kit) inside the first.
bool IsEnvironmentScene(int buildIndex) {
    return buildIndex >= 0 && buildIndex != static_cast<int>(GameplayScenes::Splash) &&
           buildIndex != static_cast<int>(GameplayScenes::MainMenu) &&
           buildIndex != static_cast<int>(GameplayScenes::Controller);
}

}  // namespace

void AddtiveScript::Fields(platform::FieldVisitor& v) {
    v("MissionSet", MissionSet);
    v("InGameTryPacks", InGameTryPacks);
    v("MissionStartingBGs", MissionStartingBGs);
    v("MissionStartingVoices", MissionStartingVoices);
    v("LevelNo", LevelNo);
    v("goldAnimation", goldAnimation);
    v("winNextBtn", winNextBtn);
    v("x2MultiplierBtn", x2MultiplierBtn);
    v("multiplier", multiplier);
    v("gameAnalyticsHandler", gameAnalyticsHandler);
    v("IsTestMode", IsTestMode);
    v("TestModeMissionNumber", TestModeMissionNumber);
    v("IsTestModeMission", IsTestModeMission);
}

// Takes a position counted from 0, while LevelNo counts from 1, so callers pass LevelNo - 1. A
// position out of range, an emptied slot and an object without mission data all give nullptr.
MissionDataSetter* AddtiveScript::MissionAt(int position) const {
    if (!IsMissionPosition(position, static_cast<int>(MissionSet.size()))) return nullptr;
    platform::GameObject* mission = MissionSet[position].get();
    return mission ? mission->GetComponent<MissionDataSetter>() : nullptr;
}

// The order matters: the stored level is settled before it is reported, all missions are switched
// off before LoadLevel switches one on, and test mode replaces the index only after the normal
// choice.
void AddtiveScript::Awake() {
    platform::KeyValueStore& prefs = engine().prefs();
    const int stored = prefs.GetInt(StringsScript::Pref_LevelNumber, 0);
    const MissionChoice choice =
        ChooseMission(stored, static_cast<int>(MissionSet.size()), engine().random());
    // Written back only when the choice changed it, so the report below reads the settled number.
    if (choice.storedLevel != stored)
        prefs.SetInt(StringsScript::Pref_LevelNumber, choice.storedLevel);
    int missionIndex = choice.missionIndex;

    // Leaves the mission that LoadLevel activates as the only active one in the set.
    for (auto& mission : MissionSet)
        if (auto* m = mission.get()) m->SetActive(false);

    if (Facade(engine()))
        CustomAdsScript::SendLevel_Start(engine(), prefs.GetInt(StringsScript::Pref_LevelNumber, 0),
                                         "normal");

    // Whatever the last scene left (a pause at 0, a slow motion cut short), a mission starts at
    // normal speed.
    engine().time().SetTimeScale(1.f);

    // Plays a fixed position instead of the chosen one. The stored level is not set to it.
    if (IsTestMode) {
        gameObject().AddComponent<platform::AudioListener>();
        missionIndex = TestModeMissionNumber;
    }
    // Index 4 becomes LevelNo 5, and LoadLevel takes 1 off again to look up position 4.
    LevelNo = missionIndex + 1;
    LoadLevel(LevelNo);
}

void AddtiveScript::Start() {
    // The rig's own creation clears the hold; by now every object of the controller scene has
    // been created, and the rig takes its first step only in its first update.
    if (!environmentLoaded_) HoldFirstMove();
}

// Sets the hold on the session's rig and on the mission's own player, since either may be missing;
// LoadedComplete releases the same two.
void AddtiveScript::HoldFirstMove() {
    if (PlayerMovementPort* rig = SessionRig(engine())) rig->StartFirstMove = true;
    if (MissionDataSetter* setter = MissionAt(LevelNo - 1))
        if (PlayerMovementPort* rig = setter->ThePlayer.get()) rig->StartFirstMove = true;
}

// Takes the number counted from 1. Both checks come before any state changes, so a refused mission
// leaves no load running and no mission object switched on.
void AddtiveScript::LoadLevel(int LoadSceneVal) {
    MissionDataSetter* setter = MissionAt(LoadSceneVal - 1);
    if (!setter) {
        engine().log().Warning(
            fmt::format("mission position {} of {} has no mission data; nothing loads",
                        LoadSceneVal - 1, MissionSet.size()));
        return;
    }
    if (!IsEnvironmentScene(setter->Connected_Scene)) {
        engine().log().Error(fmt::format("mission position {} names scene {}, not an environment",
                                         LoadSceneVal - 1, setter->Connected_Scene));
        return;
    }
    // Cleared before the load is started, because the listener added at the end may run at once
    // and set it to true.
    environmentLoaded_ = false;
    environmentLoad_ =
        engine().scenes().LoadScene(setter->Connected_Scene, platform::LoadSceneMode::Additive);
    // Comes before the hold: objects created by this activation could otherwise clear a hold that
    // was already set.
    setter->gameObject().SetActive(true);
    HoldFirstMove();
    SetMissionStartingSounds();
    // Listen last: a load that is already done runs the listener at once.
    platform::Ref<AddtiveScript> self = platform::RefTo(*this);
    // The load can outlast this object, so the listener keeps a reference it can test instead of
    // `this`, and does nothing once the loader is gone.
    environmentLoad_->OnCompleted([self](platform::AsyncOperation& op) {
        if (AddtiveScript* loader = self.get()) loader->LoadedComplete(op);
    });
}

void AddtiveScript::SetMissionStartingSounds() {
    // A test mission may run without an audio manager; the coroutine would then wait for one frame
    // after frame.
    if (IsTestModeMission && !Audio_Manager::Class(engine()).instance) return;
    StartCoroutine(MissionStartingSounds());
}

// Waits until the audio manager exists, silences what still plays, then starts the background
// music and the opening voice. Nothing is awaited after the manager is fetched, so the reference
// to it is not carried across a pause.
platform::Routine AddtiveScript::MissionStartingSounds() {
    while (!Audio_Manager::Class(engine()).instance)
        co_await YieldWaitSecondsScript::waitForSeconds0;
    Audio_Manager& audio = *Audio_Manager::Class(engine()).instance;
    audio.StopSound_All();
    platform::Random& random = engine().random();
    // With no clips the entry plays its own sound; otherwise one clip of the list is drawn at
    // random and played under that entry.
    auto play = [&](std::string_view entry, const std::vector<platform::AudioClip>& clips) {
        if (clips.empty()) {
            audio.PlaySound(entry);
            return;
        }
        audio.PlaySound_Clip(entry, clips[random.Range(0, static_cast<int>(clips.size()))], false);
    };
    play(StringsScript::Audio_MissionBG, MissionStartingBGs);
    play(StringsScript::Audio_MissionSV, MissionStartingVoices);
}

// Also runs for a failed load. The failure is logged and the rest still happens, so the player
// gets control back and the loading picture goes away.
void AddtiveScript::LoadedComplete(platform::AsyncOperation& async) {
    environmentLoaded_ = true;
    if (MissionDataSetter* setter = MissionAt(LevelNo - 1)) {
        if (async.failed())
            engine().log().Error(
                fmt::format("environment scene {} did not load", setter->Connected_Scene));
        engine().scenes().SetActiveScene(setter->Connected_Scene);
        PlayerMovementPort* rig = SessionRig(engine());
        if (rig) rig->StartFirstMove = false;
        if (PlayerMovementPort* own = setter->ThePlayer.get()) own->StartFirstMove = false;
        if (CustomAdsScript* facade = Facade(engine())) {
            // The offer releases the first move when it closes, so hold it only when there is
            // an offer to close.
            GameObject* offer = InGameTryPacks.get();
            // Missions 3, 6, 9 and so on show the offer, if there is one and the facade has not
            // turned such dialogues off. In each other case the perk check runs instead. The rig
            // was released just above, so the offer has to hold it again.
            if (LevelNo % 3 == 0 && !facade->RemoveLevelStartDialogues && offer) {
                if (rig) rig->StartFirstMove = true;
                offer->SetActive(true);
            } else if (auto* perks = engine().FindObjectOfType<PerkBulletsPort>()) {
                perks->CheckForPerksShow();
            }
        }
    }
    // Stands outside the mission check, so the picture is taken down even when the mission data
    // cannot be found.
    LoadingScreen::SetActive(engine(), false, 0);
}

// Pays without checking, so callers must have won ClaimVictoryPayment first. The move to the next
// level follows two seconds later, which leaves time for the gold counter.
void AddtiveScript::PayVictoryCoins(int coins) {
    coinsPaid_ = true;
    if (auto* counter = goldAnimation.get()) counter->SetEnabled(true);
    // Claiming has just enabled Next; it is disabled again here because the way on is already
    // scheduled.
    if (auto* button = winNextBtn.get()) button->SetInteractable(false);
    if (auto* button = x2MultiplierBtn.get()) button->SetInteractable(false);
    platform::KeyValueStore& prefs = engine().prefs();
    prefs.AddInt(StringsScript::Pref_Gold, coins);
    Invoke("GoToNextLevel_Delayed", 2.f);
}

namespace {
/// The victory screen's buttons pay only for a won mission, the defeat screen's only for a lost
/// one; a stray call of the other kind must not pay or replay.
bool MissionWon(platform::Engine& engine) {
    GameManager* session = GameManager::Class(engine).instance.get();
    return session && session->MissionEnded() && session->IsWin;
}
// The exact opposite of MissionWon, so it also holds with no session or with a mission still
// running, and a retry is allowed then.
bool MissionNotWon(platform::Engine& engine) {
    GameManager* session = GameManager::Class(engine).instance.get();
    return !session || !session->MissionEnded() || !session->IsWin;
}
}  // namespace

// Handles three states: a pending video makes the press do nothing, a payment already made only
// moves on, and an open one is claimed and paid at the single rate.
void AddtiveScript::GotoNextLevel() {
    if (!MissionWon(engine())) return;
    if (victoryPayment_ == VictoryPayment::Pending) return;
    if (victoryPayment_ == VictoryPayment::Paid ||
        (multiplier.get() && multiplier.get()->rewardGiven)) {
        // The multiplier's video paid: Next only goes on (once; the loader's own payment has
        // already scheduled it).
        if (coinsPaid_) return;
        coinsPaid_ = true;
        GoToNextLevel_Delayed();
        return;
    }
    if (!ClaimVictoryPayment()) return;
    // The session can be used without a test because MissionWon has just proved it exists.
    PayVictoryCoins(GameManager::Class(engine()).instance->MissionWinMoney);
}

// The payment turns Pending before the ad is asked for, so a second press cannot start another
// video.
void AddtiveScript::GotoNextLevel_2X_Reward() {
    CustomAdsScript* facade = Facade(engine());
    if (!facade || !MissionWon(engine()) || !BeginVictoryVideo()) return;
    platform::Ref<AddtiveScript> self = platform::RefTo(*this);
    facade->ShowRewardedVideo("WinScreen2X", [self] {
        AddtiveScript* loader = self.get();
        // Everything is checked again, since the reward arrives later. If the wait ran out and
        // Next was pressed meanwhile, the payment is Paid and the claim fails; if it only went
        // back to Open, a late reward still pays.
        if (!loader || !MissionWon(loader->engine()) || !loader->ClaimVictoryPayment()) return;
        GameManager& session = *GameManager::Class(loader->engine()).instance;
        // Twice the whole win money, not an addition to it: a mission worth 500 pays 1000 here,
        // and Next no longer pays its own 500.
        loader->PayVictoryCoins(2 * session.MissionWinMoney);
        session.UpdateGoldHeaderTexts(0);
    });
}

// Succeeds only from Open. On false the caller must not show an ad, because a video is already
// pending or the payment is done.
bool AddtiveScript::BeginVictoryVideo() {
    if (victoryPayment_ != VictoryPayment::Open) return false;
    victoryPayment_ = VictoryPayment::Pending;
    pendingOffScreen_ = 0;
    SetVictoryButtons(false);
    return true;
}

// The one gate to paying: it accepts Open and Pending, and once it has returned true it returns
// false for the rest of this object's life.
bool AddtiveScript::ClaimVictoryPayment() {
    if (victoryPayment_ == VictoryPayment::Paid) return false;
    victoryPayment_ = VictoryPayment::Paid;
    if (auto* button = x2MultiplierBtn.get()) button->SetInteractable(false);
    if (auto* m = multiplier.get()) m->SetClaimInteractable(false);
    // Next stays for going on (a payment of its own disables it again).
    if (auto* button = winNextBtn.get()) button->SetInteractable(true);
    return true;
}

// Switches Next, the double button and the multiplier's claim together, so none stays usable while
// a video is pending.
void AddtiveScript::SetVictoryButtons(bool interactable) {
    if (auto* button = winNextBtn.get()) button->SetInteractable(interactable);
    if (auto* button = x2MultiplierBtn.get()) button->SetInteractable(interactable);
    if (auto* m = multiplier.get()) m->SetClaimInteractable(interactable);
}

// Frees the victory screen when a video ends without a reward. Time counts only while no ad shows
// and starts from 0 after each showing, so an ad of any length is allowed; at 60 frames a second
// the buttons return after about 90 frames without one.
void AddtiveScript::Update() {
    if (victoryPayment_ != VictoryPayment::Pending) return;
    // A reward comes 0.5 s after the network grants it, while or just after the ad closes; an
    // ad gone for longer (closed without a reward, or never shown) leaves nothing pending.
    constexpr float kRewardGrace = 1.5f;
    CustomAdsScript* facade = Facade(engine());
    if (facade && facade->IsAdShowing()) {
        pendingOffScreen_ = 0;
        return;
    }
    // Unscaled time keeps the wait running even if the time scale is 0.
    pendingOffScreen_ += engine().time().unscaledDeltaTime();
    if (pendingOffScreen_ < kRewardGrace) return;
    victoryPayment_ = VictoryPayment::Open;
    SetVictoryButtons(true);
}

// Asks for a review when the finished mission is the facade's chosen level, then moves on whether
// or not the request could be made.
void AddtiveScript::GoToNextLevel_Delayed() {
    CustomAdsScript* facade = Facade(engine());
    if (facade && LevelNo == facade->RateUsLevel)
        if (auto* review =
                KorvaneMediation::RateUSAPI::RateUsAPIScript::Class(engine()).Instance.get())
            review->RequestReview();
    GoingToNextLevel();
}

void AddtiveScript::GoingToNextLevel() {
    // This flag is shared with GoingToNextLevelAfterVideo, so the stored level rises by one at
    // most, however many delayed calls arrive.
    if (levelAdvanced_) return;
    levelAdvanced_ = true;
    platform::KeyValueStore& prefs = engine().prefs();
    prefs.AddInt(StringsScript::Pref_LevelNumber, 1);
    const int level = prefs.GetInt(StringsScript::Pref_LevelNumber, 0);
    CustomAdsScript* facade = Facade(engine());
    // Going straight on needs another mission and the facade's SkipMainMenu. With 40 missions, a
    // stored 38 becomes 39 and can go straight on, while 39 becomes 40 and leads to the menu.
    if (level < static_cast<int>(MissionSet.size()) && facade && facade->SkipMainMenu) {
        prefs.SetInt(StringsScript::Pref_MissionToMenu, 0);
        LoadingScreen::SetActive(engine(), true, 0);
        LoadControllerScene();
    } else {
        prefs.SetInt(StringsScript::Pref_MissionToMenu, 1);
        GoingToMainMenu();
    }
    // Read before the ads call, because showing an ad can use up the loaded one; the report below
    // depends on the state before it.
    const bool interstitialLoaded = facade && facade->IsInterstitialLoaded();
    if (auto* ads = engine().FindObjectOfType<AdsOverlayPort>()) ads->GameEnd_Call_ShowAds();
    if (interstitialLoaded) {
        if (auto* reporter = gameAnalyticsHandler.get())
            reporter->Send_LevelActions({"InterstitialAd", "WinScreen_NextButton"});
        engine().log().Info("Inter Ad Shown");
    }
}

void AddtiveScript::OnBtnVideo() {
    // Invoked by name after a short delay. Repeated presses may schedule several calls, but only
    // the first gets past the level flag.
    Invoke("GoingToNextLevel", 0.1f);
}

void AddtiveScript::RateUsYes() {
    Invoke("GoingToNextLevel", 0.1f);
}

void AddtiveScript::RateUsNo() {
    Invoke("GoingToNextLevel", 0.1f);
}

// Differs from GoingToNextLevel in that it needs no facade or SkipMainMenu to go straight on, and
// it makes no ads call of its own.
void AddtiveScript::GoingToNextLevelAfterVideo() {
    if (levelAdvanced_) return;
    levelAdvanced_ = true;
    platform::KeyValueStore& prefs = engine().prefs();
    prefs.AddInt(StringsScript::Pref_LevelNumber, 1);
    const int level = prefs.GetInt(StringsScript::Pref_LevelNumber, 0);
    if (level < static_cast<int>(MissionSet.size())) {
        prefs.SetInt(StringsScript::Pref_MissionToMenu, 0);
        LoadControllerScene();
    } else {
        prefs.SetInt(StringsScript::Pref_MissionToMenu, 1);
        GoingToMainMenu();
    }
}

// Leaves the stored level number alone, so a retry does not count as progress.
void AddtiveScript::ResetLevel() {
    if (!MissionNotWon(engine())) return;
    // The consolation money is paid once per loader, however often retry is pressed; with no
    // session it is 0.
    if (!coinsPaid_) {
        coinsPaid_ = true;
        GameManager* session = GameManager::Class(engine()).instance.get();
        platform::KeyValueStore& prefs = engine().prefs();
        prefs.AddInt(StringsScript::Pref_Gold, session ? session->MissionLoseMoney : 0);
    }
    if (auto* ads = engine().FindObjectOfType<AdsOverlayPort>()) ads->GameEnd_Call_ShowAds();
    if (auto* reporter = gameAnalyticsHandler.get()) {
        reporter->Send_LevelActions({"InterstitialAd", "RetryButton"});
        reporter->FailedScreen("RetryButton");
    }
    LoadControllerScene();
}

void AddtiveScript::GotoMainMenu() {
    GoingToMainMenu();
}

void AddtiveScript::GotoMainMenuSettingButton() {
    GoingToMainMenu();
}

void AddtiveScript::GotoMainMenuLosePanelBtn() {
    GoingToMainMenu();
}

void AddtiveScript::GoingToMainMenu() {
    LoadingScreen::SetActive(engine(), true, 0);
    // Stops the opening sounds' coroutine in case it is still waiting for an audio manager while
    // the menu loads.
    StopAllCoroutines();
    LoadMainMenuScene();
}

void AddtiveScript::LoadControllerScene() {
    // A pause leaves the time scale at 0, and it would carry over into the next scene.
    engine().time().SetTimeScale(1.f);
    if (GameplayManager* switcher = GameplayManager::Class(engine()).instance.get()) {
        switcher->LoadController();
        return;
    }
    // Opened without the first scene: switch directly.
    engine().scenes().LoadScene(static_cast<int>(GameplayScenes::Controller));
}

void AddtiveScript::LoadMainMenuScene() {
    // Reset here as well, since the menu can be reached from a paused mission.
    engine().time().SetTimeScale(1.f);
    if (GameplayManager* switcher = GameplayManager::Class(engine()).instance.get()) {
        switcher->LoadMainMenu();
        return;
    }
    engine().scenes().LoadScene(static_cast<int>(GameplayScenes::MainMenu));
}

// Lists the methods that can be reached by name. The strings given to Invoke in this class,
// "GoToNextLevel_Delayed" and "GoingToNextLevel", have their entries here, so a rename has to
// change both places. The table is built on first use and shared by all instances.
const platform::MethodTable& AddtiveScript::Methods() const {
    static const platform::MethodTable table{{
        platform::Method<&AddtiveScript::LoadLevel>("LoadLevel"),
        platform::Method<&AddtiveScript::GotoNextLevel>("GotoNextLevel"),
        platform::Method<&AddtiveScript::GotoNextLevel_2X_Reward>("GotoNextLevel_2X_Reward"),
        platform::Method<&AddtiveScript::GoToNextLevel_Delayed>("GoToNextLevel_Delayed"),
        platform::Method<&AddtiveScript::GoingToNextLevel>("GoingToNextLevel"),
        platform::Method<&AddtiveScript::OnBtnVideo>("OnBtnVideo"),
        platform::Method<&AddtiveScript::RateUsYes>("RateUsYes"),
        platform::Method<&AddtiveScript::RateUsNo>("RateUsNo"),
        platform::Method<&AddtiveScript::GoingToNextLevelAfterVideo>("GoingToNextLevelAfterVideo"),
        platform::Method<&AddtiveScript::ResetLevel>("ResetLevel"),
        platform::Method<&AddtiveScript::GotoMainMenu>("GotoMainMenu"),
        platform::Method<&AddtiveScript::GotoMainMenuSettingButton>("GotoMainMenuSettingButton"),
        platform::Method<&AddtiveScript::GotoMainMenuLosePanelBtn>("GotoMainMenuLosePanelBtn"),
        platform::Method<&AddtiveScript::GoingToMainMenu>("GoingToMainMenu"),
        platform::Method<&AddtiveScript::SetMissionStartingSounds>("SetMissionStartingSounds"),
    }};
    return table;
}

}  // namespace game::core
