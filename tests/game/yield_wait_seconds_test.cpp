// The shared waits: each lasts its own duration, scaled ones in game time and real-time ones in
// wall-clock time, and one wait object serves several routines at once.
#include <gtest/gtest.h>

#include <variant>

#include "game/core/yield_wait_seconds_script.h"
#include "platform/engine/engine.h"

namespace {

using game::core::YieldWaitSecondsScript;
// Pointers, so every routine waits on the shared object itself.
using Wait = std::variant<const platform::WaitForSeconds*, const platform::WaitForSecondsRealtime*>;

// A Waiter awaits one shared wait object and notes the unscaled time at which it resumes; -1 means
// it is still waiting. The first test runs at half speed and starts two routines on the same
// object one frame apart, then compares both finishing times with the expected real seconds. The
// second stops game time altogether, to separate the scaled waits from the real-time ones.
struct Waiter : platform::Component {
    double finishedAt = -1;
    // The wait is taken by value, so the coroutine keeps its own copy of the pointer while
    // suspended; the object it points to is still the shared one.
    platform::Routine Run(Wait wait) {
        // get_if returns a pointer to the stored pointer, hence the two stars in the await below.
        if (auto* scaled = std::get_if<const platform::WaitForSeconds*>(&wait))
            co_await **scaled;
        else
            co_await *std::get<const platform::WaitForSecondsRealtime*>(wait);
        // Both kinds are timed on the unscaled clock, so the results compare directly with real
        // seconds.
        finishedAt = engine().time().unscaledTime();
    }
};

struct Case {
    const char* name;
    Wait wait;
    /// Real seconds it lasts at time scale 0.5.
    double realSecondsAtHalfSpeed;
};

using Y = YieldWaitSecondsScript;

class SharedWaits : public ::testing::TestWithParam<Case> {};

TEST_P(SharedWaits, LastTheirDurationOnTheirClock) {
    const Case& c = GetParam();
    platform::Engine engine;
    // Half speed tells the clocks apart: a scaled 0.5 takes 1 real second, a real-time 0.5 still
    // takes 0.5.
    engine.time().SetTimeScale(0.5f);
    auto& a = engine.CreateObject("a").AddComponent<Waiter>();
    auto& b = engine.CreateObject("b").AddComponent<Waiter>();
    // Frames of 1 ms are needed to resolve the shortest non-zero case, which lasts only 0.002 real
    // seconds.
    constexpr double kFps = 1000;
    engine.Tick(1 / kFps);
    const double start = engine.time().unscaledTime();
    a.StartCoroutine(a.Run(c.wait));
    engine.Tick(1 / kFps);
    // If the progress of a wait were kept in the shared object, b would finish together with a or
    // disturb it.
    b.StartCoroutine(b.Run(c.wait));  // the same object, one frame later
    engine.RunFor(c.realSecondsAtHalfSpeed + 0.1, kFps, [&] { return b.finishedAt >= 0; });
    // An unfinished routine still holds -1, which would make the differences below meaningless.
    ASSERT_GE(a.finishedAt, 0);
    ASSERT_GE(b.finishedAt, 0);
    // Resuming waits for the frame after the duration is reached.
    EXPECT_NEAR(a.finishedAt - start, c.realSecondsAtHalfSpeed, 2.5 / kFps);
    EXPECT_NEAR(b.finishedAt - start, c.realSecondsAtHalfSpeed + 1 / kFps, 2.5 / kFps);
}

// The scaled cases list twice their duration, as 0.7 / 0.5 = 1.4, and the real-time cases list it
// unchanged.
INSTANTIATE_TEST_SUITE_P(All, SharedWaits,
                         ::testing::Values(Case{"Scaled0", &Y::waitForSeconds0, 0.0},
                                           Case{"Scaled2", &Y::waitForSeconds2, 4.0},
                                           Case{"Scaled0_001", &Y::waitForSeconds0_001, 0.002},
                                           Case{"Scaled0_008", &Y::waitForSeconds0_008, 0.016},
                                           Case{"Scaled0_5", &Y::waitForSeconds0_5, 1.0},
                                           Case{"Scaled0_7", &Y::waitForSeconds0_7, 1.4},
                                           Case{"Scaled1_2", &Y::waitForSeconds1_2, 2.4},
                                           Case{"Scaled1_5", &Y::waitForSeconds1_5, 3.0},
                                           Case{"Scaled0_01", &Y::waitForSeconds0_01, 0.02},
                                           Case{"Real0_1", &Y::waitForSecondsRealtime0_1, 0.1},
                                           Case{"Real0_25", &Y::waitForSecondsRealtime0_25, 0.25},
                                           Case{"Real0_5", &Y::waitForSecondsRealtime0_5, 0.5},
                                           Case{"Real0_6", &Y::waitForSecondsRealtime0_6, 0.6},
                                           Case{"Real0_8", &Y::waitForSecondsRealtime0_8, 0.8},
                                           Case{"Real1", &Y::waitForSecondsRealtime1, 1.0},
                                           Case{"Real2", &Y::waitForSecondsRealtime2, 2.0},
                                           Case{"Real2_5", &Y::waitForSecondsRealtime2_5, 2.5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SharedWaits, AScaledWaitDoesNotEndWhilePausedButARealTimeWaitDoes) {
    platform::Engine engine;
    auto& scaled = engine.CreateObject("scaled").AddComponent<Waiter>();
    auto& real = engine.CreateObject("real").AddComponent<Waiter>();
    engine.RunFrames(1);
    engine.time().SetTimeScale(0);
    scaled.StartCoroutine(scaled.Run(&Y::waitForSeconds0_5));
    real.StartCoroutine(real.Run(&Y::waitForSecondsRealtime0_5));
    engine.RunFor(3);
    // Still -1 after 3 real seconds, six times the wait's length, because no game time has passed.
    EXPECT_LT(scaled.finishedAt, 0);
    EXPECT_GE(real.finishedAt, 0);
    engine.time().SetTimeScale(1);
    // None of the paused time counted, so the full 0.5 s remains, and 0.6 s at normal speed covers
    // it.
    engine.RunFor(0.6);
    EXPECT_GE(scaled.finishedAt, 0);
}

}  // namespace
