// LoadingScreen.SetActive: the picture changes after its delay in scaled time, so the delay
// stretches under slow motion and never ends at time scale 0; without a loading screen nothing
// happens.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "game/core/loading_screen.h"
#include "platform/engine/engine.h"

namespace {

using game::core::LoadingScreen;

// The timing cases give a loading screen a child picture, call the static SetActive and tick at
// 100 frames per real second until the picture has the requested state or 5 seconds have passed.
// The expected real time is the delay divided by the time scale, so 0.5 at scale 0.5 takes 1
// second. The two remaining tests leave out the screen or its picture and require that no warning
// is logged.
struct Case {
    const char* name;
    float timeScale;
    float delay;
    bool value;
    /// Real seconds until the picture changes; nullopt: it never does.
    std::optional<double> changesAfter;
};

class LoadingScreenTiming : public ::testing::TestWithParam<Case> {};

TEST_P(LoadingScreenTiming, ChangesAfterTheDelayInScaledTime) {
    const Case& c = GetParam();
    platform::Engine engine;
    auto& screen = engine.CreateObject("LoadingScreen").AddComponent<LoadingScreen>();
    auto& picture = engine.CreateObject("Picture", &screen.transform());
    // Starts in the opposite state, so that reaching c.value proves a change.
    picture.SetActive(!c.value);
    screen.LoadScreenObject = platform::RefTo(picture);
    engine.time().SetTimeScale(c.timeScale);

    LoadingScreen::SetActive(engine, c.value, c.delay);
    constexpr double kFps = 100;
    // Measured on the unscaled clock, which keeps running at time scale 0; on the scaled clock the
    // loop below would not end in the paused case.
    const double start = engine.time().unscaledTime();
    std::optional<double> changedAfter;
    while (engine.time().unscaledTime() - start < 5 && !changedAfter) {
        engine.Tick(1 / kFps);
        if (picture.activeSelf() == c.value) changedAfter = engine.time().unscaledTime() - start;
    }
    if (!c.changesAfter) {
        // The message is evaluated only when the check fails, and then changedAfter holds a value,
        // so dereferencing it is valid.
        EXPECT_FALSE(changedAfter) << "changed after " << *changedAfter << " s";
        return;
    }
    ASSERT_TRUE(changedAfter);
    // Allows one and a half frames, 0.015 s, because a change is only seen at the end of a tick. A
    // delay of 0 is therefore expected after one frame, 0.01 s.
    EXPECT_NEAR(*changedAfter, *c.changesAfter, 1.5 / kFps);
}

INSTANTIATE_TEST_SUITE_P(Delays, LoadingScreenTiming,
                         ::testing::Values(Case{"OnAtOnce", 1.f, 0.f, true, 0.01},
                                           Case{"OffAtOnce", 1.f, 0.f, false, 0.01},
                                           Case{"OnAfterHalfASecond", 1.f, 0.5f, true, 0.5},
                                           Case{"OffInSlowMotion", 0.5f, 0.5f, false, 1.0},
                                           Case{"OnInFastTime", 2.f, 1.f, true, 0.5},
                                           Case{"NeverWhilePaused", 0.f, 0.f, true, std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LoadingScreen, WithoutALoadingScreenNothingHappens) {
    platform::Engine engine;
    platform::LogCapture log(engine.log(), platform::LogLevel::Warning);
    ASSERT_FALSE(LoadingScreen::Class(engine).instance);
    LoadingScreen::SetActive(engine, true, 0);
    engine.RunFrames(3);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(LoadingScreen, AMissingPictureSkipsOnlyItsOwnStep) {
    platform::Engine engine;
    auto& screen = engine.CreateObject("LoadingScreen").AddComponent<LoadingScreen>();
    platform::LogCapture log(engine.log(), platform::LogLevel::Warning);
    // LoadScreenObject was not set on this screen, so the routine runs with an empty reference.
    LoadingScreen::SetActive(engine, true, 0);
    engine.RunFrames(3);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(screen.alive());
}

}  // namespace
