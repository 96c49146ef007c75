// The start routine of the first scene: which scene it opens, what it does to the chest-and-key
// object and the store, and that it waits for the kit and for the scene switcher.
//
// These runs use the real first scene with empty main-menu and controller scenes, so what the
// start routine itself writes is not mixed with what the next scene writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <tuple>

#include <unistd.h>

#include "fake_kit.h"
#include "game/core/game_starter_script.h"
#include "game/core/gameplay_manager.h"
#include "game/game_components.h"
#include "kit/facade/custom_ads_script.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_manager.h"

namespace {

namespace fs = std::filesystem;
using game::core::GameplayManager;
using KorvaneMediation::CustomAdsScript;
using KorvaneMediation::KitSeams;
using KorvaneMediation::SDKManagerPort;

/// content/ with the real first scene (and what it copies) and empty main-menu and controller
/// scenes.
const fs::path& StubContentDir() {
    static const fs::path dir = [] {
        fs::path d = fs::path(SNIPER_TEST_TMP) / ("startup-content-" + std::to_string(::getpid()));
        fs::create_directories(d / "scenes");
        fs::create_directories(d / "templates");
        fs::copy_file(fs::path(SNIPER_CONTENT_DIR) / "scenes" / "splash.json",
                      d / "scenes" / "splash.json", fs::copy_options::overwrite_existing);
        // The first scene's chest-and-key bonus is a template copy, with its animators and
        // prize tables.
        for (const char* t : {"ChestAndKeyManager", "ChestAndKeyButton"})
            fs::copy_file(fs::path(SNIPER_CONTENT_DIR) / "templates" / (std::string(t) + ".json"),
                          d / "templates" / (std::string(t) + ".json"),
                          fs::copy_options::overwrite_existing);
        for (const char* folder : {"animators", "animations", "rewards"})
            fs::copy(fs::path(SNIPER_CONTENT_DIR) / folder, d / folder,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        std::ofstream(d / "scenes" / "index.json")
            << R"({"scenes": [{"index": 0, "name": "Splash", "file": "splash.json"},
                              {"index": 1, "name": "MainMenu", "file": "empty.json"},
                              {"index": 37, "name": "Controller", "file": "empty.json"}]})";
        std::ofstream(d / "scenes" / "empty.json") << R"({"objects": []})";
        return d;
    }();
    return dir;
}

platform::EngineConfig StubConfig() {
    platform::EngineConfig config;
    config.contentDir = StubContentDir();
    return config;
}

/// One run of the first scene, built and awake (its Start has not run yet).
struct FirstScene {
    explicit FirstScene(platform::EngineConfig config = StubConfig(), int storedLevel = -1)
        : engine(std::move(config)) {
        game::RegisterGameComponents(engine.registry());
        if (storedLevel >= 0) engine.prefs().SetInt("SS_MN", storedLevel);
        engine.prefs().SetInt("MissionToMenu", 1);
        engine.scenes().LoadScene(0);
        engine.Tick(1.0 / 60);
    }
    CustomAdsScript& facade() { return *CustomAdsScript::Class(engine).Instance; }
    platform::GameObject& chest() { return *engine.FindByPath("ChestAndKeyManager"); }
    int activeScene() { return engine.scenes().GetActiveScene()->buildIndex; }
    /// Runs until a scene other than the first is active, at most `seconds` (the kit's start-up
    /// takes 6.5 to 8.5 s).
    int RunUntilSceneChanges(double seconds = 12) {
        engine.RunFor(seconds, 60, [&] { return activeScene() != 0; });
        return activeScene();
    }

    platform::Engine engine;
};

// DIRECT_IN_GAME × stored level × ChestAndKeyShow × chest-and-key object present.
using Branch = std::tuple<bool, int, bool, bool>;

class StartRoutineBranches : public ::testing::TestWithParam<Branch> {};

TEST_P(StartRoutineBranches, OpensTheRightSceneAndSwitchesTheChestObject) {
    auto [direct, level, chestShow, chestPresent] = GetParam();
    FirstScene run(StubConfig(), level);
    run.facade().DIRECT_IN_GAME = direct;
    run.facade().ChestAndKeyShow = chestShow;
    platform::GameObject& chest = run.chest();
    run.engine.DontDestroyOnLoad(chest);  // the real chest-and-key manager is persistent
    if (!chestPresent)
        run.engine.FindByPath("GameStarter")
            ->GetComponent<game::core::GameStarter_Script>()
            ->ChestAndKeyManagerObject.reset();

    const bool straightIntoMission = direct && level <= 5;
    EXPECT_EQ(run.RunUntilSceneChanges(), straightIntoMission ? 37 : 1);

    EXPECT_EQ(chest.activeSelf(), chestPresent ? chestShow : true);
    auto& prefs = run.engine.prefs();
    EXPECT_EQ(prefs.GetInt("MissionToMenu", -1), 0) << "a cold start resets it";
    // Only the direct path initialises; on the other the main menu does it.
    EXPECT_EQ(prefs.GetInt("PrivacyPolicyAccept", 0), straightIntoMission ? 1 : 0);
    EXPECT_EQ(prefs.GetInt("SS_MN", 0), straightIntoMission && level == 0 ? 1 : level);
}

std::string BranchName(const ::testing::TestParamInfo<Branch>& info) {
    auto [direct, level, show, present] = info.param;
    return std::string(direct ? "Direct" : "Menu") + "_Level" + std::to_string(level) +
           (show ? "_ChestOn" : "_ChestOff") + (present ? "_WithObject" : "_NoObject");
}

INSTANTIATE_TEST_SUITE_P(All, StartRoutineBranches,
                         ::testing::Combine(::testing::Bool(), ::testing::Values(0, 5, 6),
                                            ::testing::Bool(), ::testing::Bool()),
                         BranchName);

TEST(StartRoutine, WaitsForTheKitAndReadsTheFlagsOnlyOnceItIsReady) {
    FirstScene run;
    auto kit = game_test::AddFakeKit(run.engine);
    run.facade().sDKManager = platform::RefTo<SDKManagerPort>(*kit.sdk);
    std::vector<std::string> analytics;
    KitSeams::Of(run.engine).analytics = std::make_unique<game_test::FakeAnalytics>(analytics);
    int missionToMenuAtKitStart = -1;
    kit.sdk->onStart = [&] {
        missionToMenuAtKitStart = run.engine.prefs().GetInt("MissionToMenu", -1);
    };

    run.engine.RunFrames(300);
    EXPECT_EQ(run.activeScene(), 0);
    EXPECT_EQ(kit.sdk->starts, 1);
    EXPECT_EQ(missionToMenuAtKitStart, 0);
    EXPECT_EQ(kit.sdk->defaultsAtStart, 14u) << "defaults are published before the kit starts";
    EXPECT_EQ(kit.remote->listeners.size(), 1u);
    EXPECT_TRUE(analytics.empty());

    // Remote values arrive while the routine waits; then the plug-ins are up but the splash-ad
    // step still runs.
    run.facade().DIRECT_IN_GAME = true;
    kit.sdk->allInitialized = true;
    run.engine.RunFrames(60);
    EXPECT_EQ(run.activeScene(), 0);
    EXPECT_TRUE(analytics.empty());

    kit.ads->splashAdShown = true;
    EXPECT_EQ(run.RunUntilSceneChanges(), 37) << "the flag set during the wait applies";
    EXPECT_EQ(analytics, std::vector<std::string>{"GameStartEvent"});
    EXPECT_EQ(kit.sdk->starts, 1);
}

TEST(StartRoutine, WaitsForTheSceneSwitcher) {
    FirstScene run;
    run.engine.Destroy(*run.engine.FindByPath("GameplayManager"));
    run.engine.RunFrames(120);
    EXPECT_EQ(run.activeScene(), 0);
    EXPECT_FALSE(GameplayManager::Class(run.engine).instance);

    run.engine.CreateObject("LateSwitcher").AddComponent<GameplayManager>();
    EXPECT_EQ(run.RunUntilSceneChanges(), 1);
}

TEST(StartRoutine, WithoutAFacadeTheKitCountsAsAbsent) {
    FirstScene run;
    run.facade().ChestAndKeyShow = true;
    run.facade().DIRECT_IN_GAME = true;
    run.engine.DontDestroyOnLoad(run.chest());
    platform::GameObject& chest = run.chest();
    run.engine.Destroy(*run.engine.FindByPath("KorvaneMediation"));

    EXPECT_EQ(run.RunUntilSceneChanges(), 1) << "flags of an absent facade read false";
    EXPECT_FALSE(chest.activeSelf());
}

}  // namespace
