// The game's real scenes: a fresh run to the main menu, the direct start into the controller
// scene, the persistent objects across switches, and that every scene file reads cleanly.
#include <gtest/gtest.h>

#include "game/core/audio_manager.h"
#include "game/core/gameplay_manager.h"
#include "game/core/loading_screen.h"
#include "game/game_components.h"
#include "kit/facade/custom_ads_script.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_manager.h"
#include "support/temp_dir.h"

namespace {

using game::core::Audio_Manager;
using game::core::GameplayManager;
using game::core::LoadingScreen;
using KorvaneMediation::CustomAdsScript;

// Starts the game on scene 0 and runs it at 60 frames per second until the wanted build index is
// active, 1 for the main menu or 37 for the controller. Components are registered before the scene
// is loaded, and the constructor ticks once, so a test can change the store or the facade's flags
// before the start routine acts on them. Results are read from the store and from the per-engine
// class instances.
struct Game {
    explicit Game(platform::EngineConfig config = {}) : engine(std::move(config)) {
        game::RegisterGameComponents(engine.registry());
        engine.scenes().LoadScene(0);
        engine.Tick(1.0 / 60);
    }
    int activeScene() { return engine.scenes().GetActiveScene()->buildIndex; }
    // The predicate ends the run early, and the active scene is read again afterwards, so a
    // timeout returns false. The kit's start-up takes several seconds, which the default limit has
    // to cover.
    bool RunUntilScene(int buildIndex, double seconds = 10) {
        engine.RunFor(seconds, 60, [&] { return activeScene() == buildIndex; });
        return activeScene() == buildIndex;
    }
    platform::Engine engine;
};

TEST(StartupContent, EverySceneFileReadsWithoutProblems) {
    platform::Engine engine;
    game::RegisterGameComponents(engine.registry());
    auto& scenes = engine.scenes();
    // Comes before the FindBuildEntry calls, which look up the entries loaded here.
    EXPECT_TRUE(scenes.LoadBuildIndex().empty());
    for (int index : {0, 1, 37}) {
        const platform::BuildEntry* entry = scenes.FindBuildEntry(index);
        ASSERT_NE(entry, nullptr) << index;
        // Every issue becomes a failure of its own, so one run lists them all.
        for (auto& issue : scenes.CheckSceneFile(*entry))
            ADD_FAILURE() << issue.ToString();
    }
    // These lookups can be dereferenced directly, because the ASSERT in the loop has already left
    // the test if one of the three was null.
    EXPECT_EQ(scenes.FindBuildEntry(0)->name, "Splash");
    EXPECT_EQ(scenes.FindBuildEntry(1)->name, "MainMenu");
    EXPECT_EQ(scenes.FindBuildEntry(37)->name, "Controller");
}

TEST(StartupContent, FreshRunEndsOnTheMainMenuWithTheFirstRunValues) {
    Game game;
    ASSERT_TRUE(game.RunUntilScene(1));
    game.engine.Tick(1.0 / 60);  // the menu writes the first-run settings when it starts
    auto& prefs = game.engine.prefs();
    EXPECT_EQ(prefs.GetInt("PrivacyPolicyAccept", 0), 1);
    EXPECT_EQ(prefs.GetInt("SS_MN", 0), 1);
    // Where 0 is the expected value the fallback is -1, so a key that was never written fails the
    // check.
    EXPECT_EQ(prefs.GetInt("MissionToMenu", -1), 0);
    EXPECT_EQ(prefs.GetInt("_Music", -1), 1);
    EXPECT_EQ(prefs.GetInt("_Sound", -1), 1);
    EXPECT_EQ(prefs.GetInt("_Vibration", -1), 1);
    EXPECT_FLOAT_EQ(prefs.GetFloat("_Sensitivty", -1), 0.3f);
    EXPECT_EQ(prefs.GetInt("_Gold", -1), 0);
    for (const char* key : {"_Outfit_id", "_Gun_id", "_Bullet_id"})
        EXPECT_EQ(prefs.GetInt(key, -1), 0) << key;
    for (const char* key : {"D_OutfitBtns_0", "D_GunBtns_0", "D_BulletBtns_0"})
        EXPECT_EQ(prefs.GetInt(key, -1), 1) << key;

    // The persistent objects of the first scene survived the switch.
    ASSERT_TRUE(GameplayManager::Class(game.engine).instance);
    // ASSERT, because the instances are dereferenced below.
    ASSERT_TRUE(LoadingScreen::Class(game.engine).instance);
    ASSERT_TRUE(CustomAdsScript::Class(game.engine).Instance);
    EXPECT_TRUE(GameplayManager::Class(game.engine).instance->gameObject().persistent());
    EXPECT_TRUE(LoadingScreen::Class(game.engine).instance->LoadScreenObject)
        << "the picture moves along";
    EXPECT_TRUE(CustomAdsScript::Class(game.engine).Instance->gameObject().persistent());
    EXPECT_EQ(game.engine.FindByPath("GameStarter"), nullptr) << "the starter stays behind";
}

TEST(StartupContent, DirectInGameOpensTheControllerAndTheAudioManagerChangesWithTheScene) {
    Game game;
    // Level 5 is the highest that still goes straight into the mission; with 6 the start routine
    // opens the main menu even when DIRECT_IN_GAME is set.
    game.engine.prefs().SetInt("SS_MN", 5);
    CustomAdsScript::Class(game.engine).Instance->DIRECT_IN_GAME = true;
    platform::LogCapture log(game.engine.log());
    ASSERT_TRUE(game.RunUntilScene(37));
    EXPECT_EQ(log.Count("LoadingControllerScene"), 1u);
    // Gives the new scene a frame to start, so that its audio manager is the current instance.
    game.engine.RunFrames(1);
    ASSERT_TRUE(Audio_Manager::Class(game.engine).instance);
    // This raw pointer is good only while the controller scene is loaded, so it is not used after
    // the switch below.
    Audio_Manager* controllerAudio = Audio_Manager::Class(game.engine).instance.get();
    EXPECT_NE(controllerAudio->FindEntry("GunFire"), nullptr);

    GameplayManager::Class(game.engine).instance->LoadMainMenu();
    ASSERT_TRUE(game.RunUntilScene(1));
    game.engine.RunFrames(1);
    ASSERT_TRUE(Audio_Manager::Class(game.engine).instance) << "the menu's manager takes over";
    EXPECT_NE(Audio_Manager::Class(game.engine).instance->FindEntry("BuyBtnSound"), nullptr);
    // The entries tell which manager is current. Finding BuyBtnSound but not MissionBG shows that
    // it is the menu's own.
    EXPECT_EQ(Audio_Manager::Class(game.engine).instance->FindEntry("MissionBG"), nullptr);
}

TEST(StartupContent, StoredProgressOutlivesTheRun) {
    testing_support::TempDir dir("startup-store");
    platform::EngineConfig config;
    config.dataDir = dir.path();
    config.logFile = false;
    {
        Game game(config);
        ASSERT_TRUE(game.RunUntilScene(1));
        // The menu writes the first-run values in this frame; without it there would be no level
        // to find later.
        game.engine.Tick(1.0 / 60);
    }
    // Opened after the first engine is destroyed. It loads no scene and runs no frame, so both
    // values can only come from the data directory.
    platform::Engine later(config);
    EXPECT_EQ(later.prefs().GetInt("SS_MN", 0), 1);
    EXPECT_EQ(later.prefs().GetInt("PrivacyPolicyAccept", 0), 1);
}

}  // namespace
