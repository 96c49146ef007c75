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

/// The error reports of a run: the texts of the second analytics service's "Extras" events,
/// from its call records (a call is recorded even when the service then throws).
std::vector<std::string> ErrorReports(platform::Engine& engine) {
    std::vector<std::string> reports;
    for (const auto& r : engine.Module<platform::Services>().calls().Records())
        if (r.service == "second-analytics" && r.call == "ReportEvent" &&
            r.params.value("name", "") == "Extras")
            reports.push_back(r.params.value("json", ""));
    return reports;
}

struct InjectedFailure {
    std::string what;
    std::function<void(platform::ServiceStandIns&)> inject;
    /// The report's text starts with this, after the error prefix every report carries.
    std::string prefix;
};

TEST(StartupScene, EveryInjectedServiceFailureGivesExactlyOneErrorReportWithItsPrefix) {
    using platform::Outcome;
    platform::AnalyticsControls throwingStart;
    throwingStart.start = Outcome::Throw;
    platform::AnalyticsControls throwingEvents;
    throwingEvents.events = Outcome::Throw;
    auto remote = [](auto change) {
        return [change](platform::ServiceStandIns& s) {
            platform::RemoteConfigControls c = s.remoteConfig.controls();
            change(c);
            s.remoteConfig.SetControls(c);
        };
    };
    auto consent = [](auto change) {
        return [change](platform::ServiceStandIns& s) {
            platform::ConsentControls c = s.consent.controls();
            c.geography = platform::ConsentGeography::EEA;
            change(c);
            s.consent.SetControls(c);
        };
    };
    const std::vector<InjectedFailure> cases = {
        {"game-analytics start throws",
         [&](auto& s) { s.gameAnalytics.SetControls(throwingStart); },
         "Error On InitialzeGameAnalytics: "},
        {"attribution start throws", [&](auto& s) { s.attribution.SetControls(throwingStart); },
         "Error On InitialzeAdjust: "},
        // The remote values report their own failures: no "Error On InitialzeFirebase: " on top.
        {"remote-config dependency check throws",
         remote([](auto& c) { c.checkDependencies.outcome = Outcome::Throw; }),
         "ConfigFireBase : remote-config: CheckAndFixDependencies failed"},
        {"remote-config dependencies missing",
         remote([](auto& c) { c.dependencies = platform::DependencyStatus::UnavailableMissing; }),
         "ConfigFireBase : Could not resolve all Firebase dependencies: "},
        {"remote-config defaults throw",
         remote([](auto& c) { c.setDefaults.outcome = Outcome::Throw; }),
         "ConfigFireBase : remote-config: SetDefaults failed"},
        {"consent update throws", consent([](auto& c) { c.update.outcome = Outcome::Throw; }),
         "Error On InitializeGDPR: "},
        // The consent answers run through the main-thread dispatcher, which reports the text.
        {"consent form load throws", consent([](auto& c) { c.loadForm.outcome = Outcome::Throw; }),
         "consent: LoadConsentForm failed"},
        {"consent form show throws", consent([](auto& c) { c.showForm.outcome = Outcome::Throw; }),
         "consent: ConsentForm.Show failed"},
        // Every report row fails; the device report is the caller that owns the failure path.
        {"second-analytics events throw",
         [&](auto& s) { s.secondAnalytics.SetControls(throwingEvents); },
         "Erron_In_PluginConfigsSendEvent_second-analytics: ReportEvent failed"},
    };
    for (const InjectedFailure& c : cases) {
        testing_support::TempDir dir("kit-failure");
        GameRun run(dir.path(), [&](platform::Engine& engine) {
            c.inject(engine.Module<platform::Services>().standIns());
        });
        EXPECT_GT(run.RunToMainMenu(), 0) << c.what << ": the game goes on";
        run.engine->RunFor(2);  // the device report follows the splash step
        const std::vector<std::string> reports = ErrorReports(*run.engine);
        ASSERT_EQ(reports.size(), 1u) << c.what << (reports.empty() ? "" : ": " + reports[0]);
        const std::string expected = std::string(R"({"all_try_catch_erros":")") + c.prefix;
        EXPECT_EQ(reports[0].rfind(expected, 0), 0u) << c.what << ": " << reports[0];
    }
}

}  // namespace
