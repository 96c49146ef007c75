/*
 * Takes the game from launch to its first screen. Start runs a routine that waits for the ads kit,
 * sends the game start event and waits for a GameplayManager instance. It then reads the facade's
 * flags and opens either the mission controller or the main menu. The direct route first fills in
 * the default preferences through InitializePrefs.
 */
#include "game/core/game_starter_script.h"

#include "game/core/gameplay_manager.h"
#include "game/core/start_options.h"
#include "game/core/stored_key.h"
#include "game/core/strings_script.h"
#include "kit/facade/custom_ads_script.h"
#include "platform/engine/engine.h"

namespace game::core {

using KorvaneMediation::CustomAdsScript;

void GameStarter_Script::Fields(platform::FieldVisitor& v) {
    v("ChestAndKeyManagerObject", ChestAndKeyManagerObject);
}

void GameStarter_Script::InitializePrefs(platform::KeyValueStore& prefs) {
    using S = StringsScript;
    // Pref_IniSetup is written only at the end, so both blocks guarded by it run in the same first
    // call and later calls leave the player's choices alone.
    if (prefs.GetInt(S::Pref_IniSetup, 0) == 0) {
        prefs.SetInt(S::Pref_Music, 1);
        prefs.SetInt(S::Pref_Sound, 1);
        prefs.SetInt(S::Pref_Vibration, 1);
        prefs.SetFloat(S::Pref_Sensitivty, 0.3f);
        prefs.SetInt(S::Pref_Gold, 0);
    }
    // Checked on its own, so a level number of 0 becomes 1 even after the first setup.
    if (prefs.GetInt(S::Pref_LevelNumber, 0) == 0) prefs.SetInt(S::Pref_LevelNumber, 1);
    if (prefs.GetInt(S::Pref_IniSetup, 0) == 0) {
        prefs.SetInt(S::Pref_Outfit_id, 0);
        prefs.SetInt(S::Pref_Gun_id, 0);
        prefs.SetInt(S::Pref_Bullet_id, 0);
        // The first outfit, gun and bullet are owned from the start.
        prefs.SetInt(IndexedKey(S::Pref_D_OutfitBtns_, 0), 1);
        prefs.SetInt(IndexedKey(S::Pref_D_GunBtns_, 0), 1);
        prefs.SetInt(IndexedKey(S::Pref_D_BulletBtns_, 0), 1);
        prefs.SetInt(S::Pref_MissionToMenu, 0);
    }
    prefs.SetInt(S::Pref_IniSetup, 1);
}

void GameStarter_Script::Start() {
    StartCoroutine(StartRoutine());
}

platform::Routine GameStarter_Script::StartRoutine() {
    platform::KeyValueStore& prefs = engine().prefs();
    // A cold start always opens the main menu on its main screen.
    prefs.SetInt(StringsScript::Pref_MissionToMenu, 0);

    std::function<bool()> kitReady = [] { return true; };
    if (CustomAdsScript* facade = CustomAdsScript::Class(engine()).Instance.get()) {
        facade->StartMediationPlugin();
        kitReady = facade->IsPluginInitialized();
    }
    // Without a facade kitReady returns true and nothing holds the start back. The captured
    // reference stays valid because the local lives in the coroutine frame.
    co_await platform::WaitUntil{[&kitReady] { return kitReady(); }};

    CustomAdsScript::GameStartEvent(engine());
    co_await platform::WaitUntil{
        [&run = engine()] { return static_cast<bool>(GameplayManager::Class(run).instance); }};

    // The flags are read only now, so remote values fetched during the wait apply.
    CustomAdsScript* facade = CustomAdsScript::Class(engine()).Instance.get();
    const bool chestAndKeyShow = facade && facade->ChestAndKeyShow;
    if (platform::GameObject* chest = ChestAndKeyManagerObject.get())
        chest->SetActive(chestAndKeyShow);

    const bool directInGame = facade && facade->DIRECT_IN_GAME;
    // A fresh install has level 0, which passes this test.
    const bool direct = directInGame && prefs.GetInt(StringsScript::Pref_LevelNumber, 0) <= 5;
    if (direct || StartOptions::Of(engine()).openControllerDirectly) {
        // Must come before loading, so that the mission finds level 1 instead of 0.
        InitializePrefs(prefs);
        GameplayManager::Class(engine()).instance->LoadController();
    } else {
        GameplayManager::Class(engine()).instance->LoadMainMenu();
    }
}

}  // namespace game::core
