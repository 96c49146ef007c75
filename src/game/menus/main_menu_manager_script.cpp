/*
 * Brings the main-menu scene up in two stages and then answers its buttons. RunCreationStep,
 * reached from Awake or from an earlier caller, writes the ownership defaults while Pref_IniSetup
 * is still 0; Start writes the settings defaults under the same flag and only then sets it, so the
 * creation step has to come first. Start then picks the screen, fills in the coin text and hides
 * the loading picture. Balance, ownership and the flags live in the engine's prefs, and linked
 * objects are refs that may be empty.
 */
#include "game/menus/main_menu_manager_script.h"

#include "game/core/audio_manager.h"
#include "game/core/loading_screen.h"
#include "game/core/mission_ports.h"
#include "game/core/stored_key.h"
#include "game/core/strings_script.h"
#include "game/menus/camera_focus_scripts.h"
#include "game/menus/level_selection_script.h"
#include "game/menus/menu_ports.h"
#include "game/menus/unlock_and_try_script.h"
#include "kit/facade/custom_ads_script.h"
#include "platform/engine/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace game::menus {

using game::core::IndexedKey;
using KorvaneMediation::CustomAdsScript;
using S = game::core::StringsScript;

namespace {
// Refs that lead to no object are passed over, so a scene may leave slots of a list unfilled.
void SetAllActive(const std::vector<platform::Ref<platform::GameObject>>& objects, bool active) {
    for (auto& object : objects)
        if (auto* o = object.get()) o->SetActive(active);
}
void SetShown(const platform::Ref<platform::GameObject>& object, bool shown) {
    if (auto* o = object.get()) o->SetActive(shown);
}
}  // namespace

void MainMenuManager_script::Fields(platform::FieldVisitor& v) {
    v("unlockAndTryScript", unlockAndTryScript);
    v("dailyRewardSystem", dailyRewardSystem);
    v("cameraFocusScripts", cameraFocusScripts);
    v("levelSelection", levelSelection);
    v("MainScreenObjs", MainScreenObjs);
    v("HeaderScreenObjs", HeaderScreenObjs);
    v("GoldText", GoldText);
    v("ScreenItemsToTurnOn", ScreenItemsToTurnOn);
    v("ScreenItemsToTurnOff", ScreenItemsToTurnOff);
    v("ThingsToOff", ThingsToOff);
    v("ThingsToOn", ThingsToOn);
    v("DailyRewardDialogue", DailyRewardDialogue);
    v("coinAnim", coinAnim);
    v("playBtns", playBtns);
    v("normalSprite", normalSprite);
    v("testSprite", testSprite);
}

const platform::MethodTable& MainMenuManager_script::Methods() const {
    using T = MainMenuManager_script;
    // Built on the first call and shared by all instances. The strings are the names callers look
    // methods up by, separate from the C++ names: "ShowRewardedVideo" leads to the variant that
    // takes an object path, not to the one that takes a pointer.
    static const platform::MethodTable table{{
        platform::Method<&T::OpenMainMenu>("OpenMainMenu"),
        platform::Method<&T::SetGoldTextValue>("SetGoldTextValue"),
        platform::Method<&T::ShowRewardedVideoBinding>("ShowRewardedVideo"),
        platform::Method<&T::RewardedVideo_Process>("RewardedVideo_Process"),
        platform::Method<&T::OpenDailyRewardDialogue>("OpenDailyRewardDialogue"),
        platform::Method<&T::UpdateGameScreens>("UpdateGameScreens"),
        platform::Method<&T::OnPrivacyPolicy>("OnPrivacyPolicy"),
        platform::Method<&T::OnRateUs>("OnRateUs"),
        platform::Method<&T::OnMoreGames>("OnMoreGames"),
        platform::Method<&T::ExitGame>("ExitGame"),
    }};
    return table;
}

void MainMenuManager_script::RunCreationStep() {
    // Set before any work, so when a shop has already asked for this step, the later call from
    // Awake returns at once and overwrites nothing.
    if (creationDone_) return;
    creationDone_ = true;
    platform::KeyValueStore& prefs = engine().prefs();
    // Tested on every creation, not just the first run: a missing level number and a stored 0 both
    // read as 0 and become 1.
    if (prefs.GetInt(S::Pref_LevelNumber, 0) == 0) prefs.SetInt(S::Pref_LevelNumber, 1);
    platform::InstanceHolder::ClaimFirst(Class(engine()).instance, *this);
    // The flag is only read here. Setting it at this point would make Start skip its own defaults.
    if (prefs.GetInt(S::Pref_IniSetup, 0) == 0) {
        prefs.SetInt(S::Pref_Outfit_id, 0);
        prefs.SetInt(S::Pref_Gun_id, 0);
        prefs.SetInt(S::Pref_Bullet_id, 0);
        // Item 0 of each kind is owned from the start.
        prefs.SetInt(IndexedKey(S::Pref_D_OutfitBtns_, 0), 1);
        prefs.SetInt(IndexedKey(S::Pref_D_GunBtns_, 0), 1);
        prefs.SetInt(IndexedKey(S::Pref_D_BulletBtns_, 0), 1);
        prefs.SetInt(S::Pref_MissionToMenu, 0);
    }
    // The counters are marked set up only once they were written, so a scene without the
    // try-and-unlock component leaves them for the next menu that has one.
    if (prefs.GetInt(S::Pref_IniSetup_TryWeapons, 0) == 0) {
        if (UnlockAndTryScript* unlock = unlockAndTryScript.get()) {
            unlock->InitializeValues();
            prefs.SetInt(S::Pref_IniSetup_TryWeapons, 1);
        }
    }
}

void MainMenuManager_script::Awake() {
    RunCreationStep();
}

void MainMenuManager_script::Start() {
    // Both start hidden; OpenMainMenu shows them again only when the menu was not reached from a
    // mission.
    SetShown(MainScreenObjs, false);
    SetShown(HeaderScreenObjs, false);
    platform::KeyValueStore& prefs = engine().prefs();
    if (prefs.GetInt(S::Pref_IniSetup, 0) == 0) {
        prefs.SetInt(S::Pref_Music, 1);
        prefs.SetInt(S::Pref_Sound, 1);
        prefs.SetInt(S::Pref_Vibration, 1);
        prefs.SetFloat(S::Pref_Sensitivty, 0.3f);
        prefs.SetInt(S::Pref_Gold, 0);
    }
    // Set after both blocks that test it. From the next start on they are skipped, which keeps the
    // player's settings, coins and chosen items.
    prefs.SetInt(S::Pref_IniSetup, 1);
    OpenMainMenu();
    SetGoldTextValue();
    game::core::LoadingScreen::SetActive(engine(), false, 0);
    if (auto* chest = engine().FindObjectOfType<game::core::ChestAndKeyPort>())
        chest->CheckForPopupToShow();
    UpdateGameScreens();
}

void MainMenuManager_script::OpenMainMenu() {
    // The flag is read and not cleared, so another call takes the same branch for as long as the
    // stored value stays 1.
    if (engine().prefs().GetInt(S::Pref_MissionToMenu, 0) == 1) {
        SetAllActive(ScreenItemsToTurnOn, true);
        SetAllActive(ScreenItemsToTurnOff, false);
        if (LevelSelectionScript* levels = levelSelection.get()) levels->SetLevelSelectionValues();
    } else {
        SetShown(MainScreenObjs, true);
        SetShown(HeaderScreenObjs, true);
    }
}

void MainMenuManager_script::SetGoldTextValue() {
    if (auto* text = GoldText.get())
        text->text = std::to_string(engine().prefs().GetInt(S::Pref_Gold, 0));
}

void MainMenuManager_script::ShowRewardedVideo(CoinAnimPort* anim) {
    // Kept for RewardedVideo_Process, which runs later and has no parameter to receive it. A null
    // `anim` replaces the burst of an earlier request, so that one does not play for this video.
    coinAnim = platform::RefTo(anim);
    if (auto* overlay = engine().FindObjectOfType<game::core::AdsOverlayPort>())
        overlay->OnFreeGoldVideo();
}

void MainMenuManager_script::ShowRewardedVideoBinding(const std::string& animPath) {
    // An empty path, a path that finds no object and an object without a CoinAnimPort all end as
    // null; the video is still asked for, only without a burst.
    CoinAnimPort* anim = nullptr;
    if (!animPath.empty())
        if (platform::GameObject* object = engine().FindByPath(animPath))
            anim = object->GetComponent<CoinAnimPort>();
    ShowRewardedVideo(anim);
}

// Grants nothing itself: the new balance must be in the prefs before this call, or the text shows
// the old one.
void MainMenuManager_script::RewardedVideo_Process() {
    SetGoldTextValue();
    if (CoinAnimPort* anim = coinAnim.get()) {
        // A burst still on from an earlier grant starts again.
        anim->SetEnabled(false);
        anim->SetEnabled(true);
    }
}

void MainMenuManager_script::OpenDailyRewardDialogue() {
    // Off comes before on, so an object in both lists ends up on. The dialogue itself is switched
    // on last and shows even if ThingsToOff holds it.
    SetAllActive(ThingsToOff, false);
    SetAllActive(ThingsToOn, true);
    game::core::Audio_Manager::ClickSound(engine(), S::Audio_ScreenChange);
    if (DailyRewardSystemPort* daily = dailyRewardSystem.get()) daily->SetEnabled(true);
    if (CameraFocusScripts* camera = cameraFocusScripts.get()) camera->ChangeToNormal();
    SetShown(DailyRewardDialogue, true);
}

void MainMenuManager_script::UpdateGameScreens() {
    CustomAdsScript* facade = CustomAdsScript::Class(engine()).Instance.get();
    // A missing facade counts as the flag being off and gives the normal artwork.
    const bool test = facade && facade->UpdateGameScreens;
    for (auto& button : playBtns)
        if (platform::Image* image = button.get()) image->sprite = test ? testSprite : normalSprite;
}

// Like the two link methods below, does nothing while no facade instance exists.
void MainMenuManager_script::OnPrivacyPolicy() {
    if (CustomAdsScript* facade = CustomAdsScript::Class(engine()).Instance.get())
        facade->OpenLink_PrivacyPolicy();
}

void MainMenuManager_script::OnRateUs() {
    if (CustomAdsScript* facade = CustomAdsScript::Class(engine()).Instance.get())
        facade->OpenLink_RateUs();
}

void MainMenuManager_script::OnMoreGames() {
    if (CustomAdsScript* facade = CustomAdsScript::Class(engine()).Instance.get())
        facade->OpenLink_MoreGames();
}

void MainMenuManager_script::ExitGame() {
    engine().Quit();
}

}  // namespace game::menus
