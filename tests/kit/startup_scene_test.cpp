// The game's first scene with the whole kit, as `sniper sim` runs it: from a fresh data
// directory to the main menu within the start-up window, what reaches the outbox, the session
// count across runs, and a service that throws at start-up.
#include <gtest/gtest.h>

#include "game/game_components.h"
#include "game/game_start.h"
#include "kit/facade/kit_flags.h"
#include "kit/startup/sdk_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_manager.h"
#include "platform/services/service_stand_ins.h"
#include "platform/services/services.h"
#include "support/temp_dir.h"

namespace {

using KorvaneMediation::SDKManager;

struct GameRun {
    explicit GameRun(const std::filesystem::path& dataDir,
                     std::function<void(platform::Engine&)> steer = {}) {
        platform::EngineConfig config;
        config.dataDir = dataDir;
        config.logFile = false;
        engine = std::make_unique<platform::Engine>(config);
        game::RegisterGameComponents(engine->registry());
        if (steer) steer(*engine);
        EXPECT_TRUE(game::StartGame(*engine).empty());
    }
    /// Game time when the main menu became the active scene, or -1.
    double RunToMainMenu(double seconds = 12) {
        const double frame = 1.0 / 60;
        for (double t = 0; t < seconds; t += frame) {
            engine->Tick(frame);
            const platform::Scene* active = engine->scenes().GetActiveScene();
            if (active && active->buildIndex == 1) return engine->time().time();
        }
        return -1;
    }
    std::vector<nlohmann::ordered_json> Outbox(std::string_view service) {
        return engine->Module<platform::Services>().outbox().Lines(service);
    }
    size_t Count(std::string_view service, std::string_view name) {
        size_t n = 0;
        for (const auto& line : Outbox(service))
            n += line.value("name", "") == name;
        return n;
    }
    std::unique_ptr<platform::Engine> engine;
};

TEST(StartupScene, AFreshRunReachesTheMainMenuInTheStartUpWindow) {
    testing_support::TempDir dir("kit-startup");
    GameRun run(dir.path());
    const double menuAt = run.RunToMainMenu();
    ASSERT_GT(menuAt, 0) << "the main menu never opened";
    EXPECT_GE(menuAt, 6.5);
    EXPECT_LE(menuAt, 8.5);
    EXPECT_EQ(run.Count("game-analytics", "Game_Started"), 1u);
    EXPECT_EQ(run.Count("second-analytics", "PluginConfigurations"), 16u);
    EXPECT_EQ(run.Count("second-analytics", "Extras"), 0u) << "no errors on a clean run";
    EXPECT_TRUE(KorvaneMediation::KitFlags::Of(*run.engine).AllSDKInitialized);
}

TEST(StartupScene, TheGamesStartUpActivatesTheSecondAnalyticsServiceBeforeTheFirstScene) {
    testing_support::TempDir dir("kit-activate");
    GameRun run(dir.path());
    const auto before = run.engine->Module<platform::Services>().calls().Records();
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(before.front().service, "second-analytics");
    EXPECT_EQ(before.front().call, "Activate");
    EXPECT_EQ(before.size(), 1u) << "nothing else runs before the first frame";
    ASSERT_GT(run.RunToMainMenu(), 0);
    size_t activations = 0;
    for (const auto& r : run.engine->Module<platform::Services>().calls().Records())
        activations += r.service == "second-analytics" && r.call == "Activate";
    EXPECT_EQ(activations, 1u);
}

TEST(StartupScene, TheSessionCountRisesOnEachRun) {
    testing_support::TempDir dir("kit-sessions");
    for (int session = 1; session <= 3; ++session) {
        GameRun run(dir.path());
        ASSERT_GT(run.RunToMainMenu(), 0);
        EXPECT_EQ(SDKManager::SeassionNumber(run.engine->prefs()), session);
    }
}

TEST(StartupScene, AServiceThatThrowsAtStartUpGivesOneErrorEventAndTheGameGoesOn) {
    struct Case {
        std::string service;
        std::function<void(platform::ServiceStandIns&)> steer;
    };
    platform::AnalyticsControls throwingStart;
    throwingStart.start = platform::Outcome::Throw;
    const std::vector<Case> cases = {
        {"game-analytics", [&](auto& s) { s.gameAnalytics.SetControls(throwingStart); }},
        {"attribution", [&](auto& s) { s.attribution.SetControls(throwingStart); }},
    };
    for (const Case& c : cases) {
        testing_support::TempDir dir("kit-throw");
        GameRun run(dir.path(), [&](platform::Engine& engine) {
            c.steer(engine.Module<platform::Services>().standIns());
        });
        EXPECT_GT(run.RunToMainMenu(), 0) << c.service;
        EXPECT_EQ(run.Count("second-analytics", "Extras"), 1u) << c.service;
        EXPECT_EQ(run.Count("second-analytics", "PluginConfigurations"), 16u) << c.service;
    }
}

}  // namespace
