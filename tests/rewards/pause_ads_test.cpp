// The pause screen's interstitials in the whole game, headless, with the stand-in ad networks
// answering: the pause button's ad comes up over the paused screen and leaves it paused; the app
// going to the background pauses without one; the home button's ad comes up as the mission leaves
// for the main menu.
#include <gtest/gtest.h>

#include "game/core/gameplay_scenes.h"
#include "platform/device/device.h"
#include "platform/engine/scene_manager.h"
#include "platform/input/input.h"
#include "platform/services/services.h"
#include "player/game_run.h"
#include "support/temp_dir.h"

namespace reward_test {
namespace {

using platform::UiDriver;

const std::string kPauseButton = "MissionCanvas/PauseButton";
const std::string kPause = "MissionCanvas/MainPanalSettings";
const std::string kPanel = kPause + "/Panel";

/// The first network has nothing to serve: no resume ad comes back from the background (the
/// splash interstitial and the app-open ad are its), while the second network's interstitials
/// stay loaded.
struct FirstNetworkEmpty {
    testing_support::TempDir dir{"pause-ads"};
    std::filesystem::path file = dir.Write(
        "first_empty.json", R"({"first_ad_network": {"formats": {"all": {"fill": false}}}})");
};

struct PausingRun : player_test::GameRun {
    explicit PausingRun(const std::filesystem::path& scenario = {}) : GameRun(1) {
        if (!scenario.empty()) platform::ApplyScenario(engine, scenario);
        // Past the start-up, the rig on its way: the interstitials have loaded.
        EXPECT_TRUE(RunUntil([&] { return UiDriver::IsShown(engine, kPauseButton); }, 30));
        engine.RunFor(2);
    }
    std::optional<platform::ShownFullScreenAd> ad() {
        return engine.Module<platform::Services>().adSurface().fullScreen();
    }
};

TEST(PauseAds, ThePauseButtonsAdComesUpOverThePausedScreenAndLeavesItPaused) {
    PausingRun run;
    ASSERT_FALSE(run.ad());
    ASSERT_TRUE(UiDriver::Click(run.engine, kPauseButton));
    EXPECT_TRUE(UiDriver::IsShown(run.engine, kPause));
    const double frozen = run.engine.time().time();
    run.engine.RunFor(0.5);
    auto ad = run.ad();
    ASSERT_TRUE(ad) << "the pause interstitial is up";
    EXPECT_EQ(ad->kind, platform::FullScreenAdKind::Interstitial);
    EXPECT_EQ(ad->placement, "PauseBtn_Call_ShowAds");
    EXPECT_TRUE(UiDriver::IsShown(run.engine, kPause)) << "the pause screen is under it";
    // The stand-in's ad closes after its time.
    ASSERT_TRUE(run.RunUntil([&] { return !run.ad(); }, 10));
    run.engine.RunFor(1);
    EXPECT_TRUE(UiDriver::IsShown(run.engine, kPause));
    EXPECT_EQ(run.engine.time().timeScale(), 0.f);
    EXPECT_EQ(run.engine.time().time(), frozen) << "no game time passed under the ad or after";

    ASSERT_TRUE(UiDriver::Click(run.engine, kPanel + "/ResumeButton"));
    EXPECT_EQ(run.engine.time().timeScale(), 1.f);
    run.engine.RunFor(0.5);
    EXPECT_GT(run.engine.time().time(), frozen + 0.4);
}

TEST(PauseAds, BackIsAPressOfThePauseButtonAndTheBackgroundOnlyPauses) {
    {
        FirstNetworkEmpty scenario;
        PausingRun run(scenario.file);
        auto& device = run.engine.Module<platform::Device>();
        device.SetPaused(true);
        device.SetPaused(false);
        run.engine.RunFor(1.5);
        EXPECT_TRUE(UiDriver::IsShown(run.engine, kPause));
        EXPECT_EQ(run.engine.time().timeScale(), 0.f);
        EXPECT_FALSE(run.ad()) << "the player pressed nothing: no pause interstitial";
    }
    {
        PausingRun run;
        run.engine.Module<platform::Input>().scripted().HoldButton("Escape", 1);
        run.engine.RunFor(0.5);
        EXPECT_TRUE(UiDriver::IsShown(run.engine, kPause));
        auto ad = run.ad();
        ASSERT_TRUE(ad);
        EXPECT_EQ(ad->placement, "PauseBtn_Call_ShowAds");
    }
}

TEST(PauseAds, TheHomeButtonsAdComesUpAsTheMissionLeavesForTheMenu) {
    FirstNetworkEmpty scenario;
    PausingRun run(scenario.file);
    // Paused from the background, so no ad is up or has just closed (one that closed while the
    // game is paused still counts as showing: the kit clears that a second of game time later).
    auto& device = run.engine.Module<platform::Device>();
    device.SetPaused(true);
    device.SetPaused(false);
    run.engine.RunFrames(2);
    ASSERT_TRUE(UiDriver::IsShown(run.engine, kPause));
    ASSERT_TRUE(UiDriver::Click(run.engine, kPanel + "/HomeButton"));
    run.engine.RunFor(0.5);
    auto ad = run.ad();
    ASSERT_TRUE(ad) << "the home interstitial is up";
    EXPECT_EQ(ad->placement, "PauseHome_Call_ShowAds");
    ASSERT_TRUE(run.RunUntil(
        [&] {
            const platform::Scene* s = run.engine.scenes().GetActiveScene();
            return s && s->buildIndex == static_cast<int>(game::core::GameplayScenes::MainMenu) &&
                   !run.ad();
        },
        20));
    EXPECT_EQ(run.engine.time().timeScale(), 1.f);
}

}  // namespace
}  // namespace reward_test
