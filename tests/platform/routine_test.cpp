/*
 * Runs coroutines on a real engine at fixed frame steps and checks when each one resumes, stops or
 * fails. Each test builds its own Fixture, starts routines on the one Host component and drives
 * them with Tick, RunFrames or RunFor. The routines report back through pointers and references to
 * the test's locals, so those locals must outlive the frames that are run. Starting a routine runs
 * it at once to its first wait, and later steps need a frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/engine.h"

using namespace platform;

namespace {

struct Host : Component {};

struct Fixture {
    Engine engine;
    Host* host = &engine.CreateObject("host").AddComponent<Host>();
};

// The wait is a by-value parameter, so the coroutine frame holds its own copy while suspended. The
// mark is written only after the resume, which lets a caller's negative start value mean "still
// waiting".
template <class Wait>
Routine WaitThenMark(Wait wait, double* resumedAtUnscaled, const Engine* engine) {
    co_await wait;
    *resumedAtUnscaled = engine->time().unscaledTime();
}

struct WaitCase {
    const char* name;
    float timeScale;
    bool realTime;
    float seconds;
    double expectedUnscaled;  // < 0: never resumes within 10 s
    friend void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }
};

class WaitTable : public ::testing::TestWithParam<WaitCase> {};

TEST_P(WaitTable, ResumesAfterTheRightAmountOfRealTime) {
    const WaitCase& c = GetParam();
    Fixture f;
    f.engine.time().SetTimeScale(c.timeScale);
    double resumed = -1;
    if (c.realTime)
        f.host->StartCoroutine(
            WaitThenMark(WaitForSecondsRealtime{c.seconds}, &resumed, &f.engine));
    else
        f.host->StartCoroutine(WaitThenMark(WaitForSeconds{c.seconds}, &resumed, &f.engine));
    // 10 frames per second makes the expected instants exact frame boundaries.
    f.engine.RunFor(10.0, 10.0, [&] { return resumed >= 0; });
    if (c.expectedUnscaled < 0)
        EXPECT_LT(resumed, 0) << c.name;
    else
        EXPECT_NEAR(resumed, c.expectedUnscaled, 1e-6) << c.name;
}

// At scale 0.5 each 0.1 s frame adds 0.05 scaled seconds, so a scaled second takes 20 frames, or
// 2.0 real seconds. At scale 0 scaled time stands still and that wait never ends, while a zero
// wait still costs one frame, 0.1 s.
INSTANTIATE_TEST_SUITE_P(
    Routines, WaitTable,
    ::testing::Values(WaitCase{"scaled 1s at scale 1", 1.f, false, 1.f, 1.0},
                      WaitCase{"scaled 1s at scale 0.5", 0.5f, false, 1.f, 2.0},
                      WaitCase{"scaled 1s at scale 0", 0.f, false, 1.f, -1},
                      WaitCase{"scaled 0s resumes next frame even at scale 0", 0.f, false, 0.f,
                               0.1},
                      WaitCase{"real 1s at scale 0", 0.f, true, 1.f, 1.0},
                      WaitCase{"real 0.5s at scale 0.5", 0.5f, true, 0.5f, 0.5}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(Routines, SharedWaitObjectCountsFromEachAwait) {
    Fixture f;
    static const WaitForSeconds shared{1.f};
    double a = -1, b = -1;
    f.host->StartCoroutine(WaitThenMark(shared, &a, &f.engine));
    f.engine.RunFor(0.5, 10.0);
    // The second await begins at 0.5 s, so it ends at 0.5 + 1.0 = 1.5. A start time kept in the
    // shared object would end both at 1.0.
    f.host->StartCoroutine(WaitThenMark(shared, &b, &f.engine));
    f.engine.RunFor(3.0, 10.0);
    EXPECT_NEAR(a, 1.0, 1e-6);
    EXPECT_NEAR(b, 1.5, 1e-6);
}

// Each entry carries routine and step: id 2 at step 1 logs 201. The last step also waits, so the
// routine finishes one frame after its last entry.
Routine Steps(std::vector<int>& log, int id, int count) {
    for (int i = 0; i < count; ++i) {
        log.push_back(id * 100 + i);
        co_await NextFrame{};
    }
}

TEST(Routines, RunAtOnceToFirstWaitThenOncePerFrameInStartOrder) {
    Fixture f;
    std::vector<int> log;
    f.host->StartCoroutine(Steps(log, 1, 3));
    f.host->StartCoroutine(Steps(log, 2, 3));
    EXPECT_EQ(log, (std::vector<int>{100, 200}));
    f.engine.Tick(0.1);
    f.engine.Tick(0.1);
    EXPECT_EQ(log, (std::vector<int>{100, 200, 101, 201, 102, 202}));
}

Routine Outer(std::vector<int>& log) {
    log.push_back(1);
    co_await Steps(log, 5, 2);
    log.push_back(2);
}

TEST(Routines, AwaitingARoutineRunsItToItsEnd) {
    Fixture f;
    std::vector<int> log;
    f.host->StartCoroutine(Outer(log));
    // Steps contributes 500 and 501 with a wait after each, so five frames are more than enough
    // for Outer to reach its 2.
    f.engine.RunFrames(5);
    EXPECT_EQ(log, (std::vector<int>{1, 500, 501, 2}));
}

struct Tracked {
    int* destroyed;
    ~Tracked() { ++*destroyed; }
};

Routine Forever(int* destroyed, int* steps) {
    // This local lives in the coroutine frame, so its destructor counts how often a frame has been
    // destroyed, even though the loop never exits.
    Tracked t{destroyed};
    for (;;) {
        ++*steps;
        co_await NextFrame{};
    }
}

TEST(Routines, StopDestroysTheFrameAndObjectDestructionEndsRoutines) {
    Fixture f;
    int destroyed = 0, steps = 0;
    RoutineId id = f.host->StartCoroutine(Forever(&destroyed, &steps));
    f.host->StartCoroutine(Forever(&destroyed, &steps));
    f.engine.RunFrames(2);
    f.host->StopCoroutine(id);
    // No frame runs between the stop and this check: stopping from outside destroys the coroutine
    // frame immediately.
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(f.engine.routines().IsRunning(id));
    f.engine.Destroy(f.host->gameObject());
    f.engine.Tick(0.1);
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(f.engine.routines().size(), 0u);
}

Routine StopSelf(Host* host, int* after) {
    co_await NextFrame{};
    // The routine is executing here, so its frame has to survive until the next wait. That is why
    // the count reaches 1 and not 2.
    host->StopAllCoroutines();
    ++*after;  // still runs up to the next wait
    co_await NextFrame{};
    ++*after;
}

TEST(Routines, ARoutineCanStopItself) {
    Fixture f;
    int after = 0;
    f.host->StartCoroutine(StopSelf(f.host, &after));
    f.engine.RunFrames(4);
    EXPECT_EQ(after, 1);
}

Routine Throws() {
    co_await NextFrame{};
    throw std::runtime_error("routine broke");
}

TEST(Routines, AFailingRoutineIsReportedAndEndsAlone) {
    Fixture f;
    std::vector<int> log;
    LogCapture capture(f.engine.log());
    f.host->StartCoroutine(Throws());
    f.host->StartCoroutine(Steps(log, 1, 3));
    f.engine.RunFrames(3);
    EXPECT_TRUE(capture.Contains("routine broke"));
    // Three entries need the start and two more frames, so the neighbour kept running after the
    // throw.
    EXPECT_EQ(log.size(), 3u);
}

TEST(Routines, WaitUntilIsTestedOncePerFrame) {
    Fixture f;
    int tests = 0;
    bool flag = false, done = false;
    // The lambda captures nothing and takes pointers as parameters, because parameters are copied
    // into the coroutine frame while captures would stay in the closure object.
    auto r = [](int* tests, bool* flag, bool* done) -> Routine {
        co_await WaitUntil{[=] {
            ++*tests;
            return *flag;
        }};
        *done = true;
    };
    f.host->StartCoroutine(r(&tests, &flag, &done));
    f.engine.RunFrames(3);
    // Three frames give three tests, so starting the routine does not count as one.
    EXPECT_EQ(tests, 3);
    flag = true;
    f.engine.Tick(0.1);
    EXPECT_TRUE(done);
    EXPECT_EQ(tests, 4);
}

}  // namespace
