// When and where the stand-ins' answers arrive: latency in engine real time and frames, the
// service thread, the main thread for continuations, never answering, and shutting down with
// answers still pending.
#include <atomic>
#include <thread>

#include "services/services_test_support.h"

namespace platform::testing {
namespace {

/// Frames run until `done` holds (at most `limit`); the frame count when it first held.
template <class F>
int FramesUntil(Engine& engine, F done, int limit = 600) {
    // Counts from 1, so a result of 1 means the condition held after the first frame, the earliest
    // answer a test can see.
    for (int i = 1; i <= limit; ++i) {
        engine.RunFrames(1);
        if (done()) return i;
    }
    // No case expects -1, so running out of frames fails the comparison instead of passing for a
    // late answer.
    return -1;
}

struct LatencyCase {
    const char* name;
    Latency latency;
    int expectedFrame;  // the frame (of 60 fps) in which the answer runs
};

// The fixture makes each frame wait for the answers it released. Without that an answer could
// finish on its thread a frame or more later, and exact frame numbers could not be checked.
class LatencyTest : public ServicesTest, public ::testing::WithParamInterface<LatencyCase> {};

TEST_P(LatencyTest, AnswerArrivesInTheFrameItFallsDue) {
    stand.firstAdNetwork.SetInitialize({Outcome::Succeed, GetParam().latency});
    std::atomic<bool> done{false};
    services.firstAdNetwork().Initialize([&](const FirstAdInitStatus&) { done = true; });
    // Holds for the zero-latency case too: its answer waits for the next frame, so a caller can
    // finish its own setup first.
    EXPECT_FALSE(done.load()) << "answered inside the call";
    EXPECT_EQ(FramesUntil(engine, [&] { return done.load(); }), GetParam().expectedFrame);
}

// An answer needs both its seconds and its frames to pass. In both_must_pass 0.05 s is over after
// 3 frames, so the 10 frames decide.
INSTANTIATE_TEST_SUITE_P(
    Latencies, LatencyTest,
    ::testing::Values(LatencyCase{"zero", Latency{}, 1},
                      // 30 frames of 1/60 s sum to a hair under 0.5; still due in frame 30.
                      LatencyCase{"half_second", Latency::Seconds(0.5), 30},
                      LatencyCase{"three_frames", Latency::Frames(3), 3},
                      LatencyCase{"both_must_pass", Latency{0.05, 10}, 10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServicesTest, LatencyCountsRealTimeSoAPausedGameStillGetsAnswers) {
    stand.firstAdNetwork.SetInitialize({Outcome::Succeed, Latency::Seconds(0.5)});
    engine.time().SetTimeScale(0);
    std::atomic<bool> done{false};
    services.firstAdNetwork().Initialize([&](const FirstAdInitStatus&) { done = true; });
    // 29 frames come to about 0.483 s, just short of the 0.5 s latency; the thirtieth makes the
    // answer due although scaled time stands still.
    Frames(29);
    EXPECT_FALSE(done.load());
    Frames(1);
    EXPECT_TRUE(done.load());
}

TEST_F(ServicesTest, NetworkAnswersRunOnAServiceThreadAndContinuationsOnTheMain) {
    services.firstAdNetwork().Initialize(
        [&](const FirstAdInitStatus&) { heard.Add("first network"); });
    services.remoteConfig().CheckAndFixDependencies(
        [&](DependencyStatus) { heard.Add("remote config"); });
    Seconds(1);
    ASSERT_EQ(heard.size(), 2u);
    // Matched by label and not by position, since nothing here fixes the order of two answers from
    // different threads.
    for (auto& h : heard.heard())
        EXPECT_EQ(h.thread, h.what == "remote config" ? ThreadKind::Main : ThreadKind::Service)
            << h.what;
}

TEST_F(ServicesTest, AnswersDueInTheSameFrameRunInCallOrder) {
    stand.firstAdNetwork.SetFormat(FirstAdFormat::Interstitial,
                                   {AdBehaviour{{Outcome::Succeed, Latency{}}}});
    services.firstAdNetwork().Initialize([](const FirstAdInitStatus&) {});
    // Lets the initialize answer, which has its default latency, arrive before the loads, so that
    // the single frame below has only them to deliver.
    Frames(30);
    // The callback copies `i`, because it runs after the loop has moved on.
    for (int i = 0; i < 5; ++i)
        services.firstAdNetwork().LoadAd(
            FirstAdFormat::Interstitial, "unit-" + std::to_string(i), {},
            [&, i](std::shared_ptr<FullScreenAd>, std::optional<FirstAdError>) {
                heard.Add(std::to_string(i));
            });
    Frames(1);
    EXPECT_EQ(heard.labels(), (std::vector<std::string>{"0", "1", "2", "3", "4"}));
}

TEST_F(ServicesTest, NeverAnswerLeavesNothingPending) {
    stand.firstAdNetwork.SetInitialize({Outcome::NeverAnswer, Latency{}});
    std::atomic<bool> done{false};
    services.firstAdNetwork().Initialize([&](const FirstAdInitStatus&) { done = true; });
    Seconds(10);
    EXPECT_FALSE(done.load());
    // Tells a request that will never be answered from one that is merely slow: the latter would
    // still count as pending.
    EXPECT_EQ(services.pendingAnswers(), 0u);
}

TEST_F(ServicesTest, AContinuationStartedFromAContinuationRunsAFrameLater) {
    // Both latencies are zero, so the one-frame gap between the answers comes only from how
    // continuations are queued.
    stand.remoteConfig.SetControls({.checkDependencies = {Outcome::Succeed, Latency{}},
                                    .setDefaults = {Outcome::Succeed, Latency{}}});
    // Plain integers are enough because continuations run on the main thread, the one that reads
    // them; -1 marks a continuation that has not run.
    int64_t first = -1, second = -1;
    services.remoteConfig().CheckAndFixDependencies([&](DependencyStatus) {
        first = engine.time().frameCount();
        services.remoteConfig().SetDefaults(
            {}, [&](const TaskOutcome&) { second = engine.time().frameCount(); });
    });
    Frames(3);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
}

TEST_F(ServicesTest, WithoutSettlingQuiesceWaitsForReleasedAnswers) {
    services.SetSettleEachFrame(false);
    stand.firstAdNetwork.SetInitialize({Outcome::Succeed, Latency{}});
    std::atomic<bool> done{false};
    services.firstAdNetwork().Initialize([&](const FirstAdInitStatus&) { done = true; });
    // The frame releases the answer but, with settling off, may end before the service thread has
    // run it. Quiesce then waits for it, which makes the check below certain.
    Frames(1);
    services.Quiesce();
    EXPECT_TRUE(done.load());
}

TEST_F(ServicesTest, UiThreadActionsRunOnTheUiThread) {
    services.RunOnUiThread([&] { heard.Add("button"); }, Latency::Frames(2));
    Frames(1);
    EXPECT_EQ(heard.size(), 0u);
    Frames(1);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard.heard()[0].thread, ThreadKind::Ui);
}

TEST(ServicesInline, HeadlessRunsAnswerOnTheEngineThreadAsTheServicesThreads) {
    EngineConfig config;
    config.logFile = false;
    // Makes the callbacks run on the engine's own thread, while Recorder still notes the kind of
    // thread each stands for. The test checks both: the kinds reported and the real thread ids.
    config.settleThreads = true;
    Engine engine(config);
    Services& services = engine.Module<Services>();
    Recorder heard(services);
    const std::thread::id engineThread = std::this_thread::get_id();
    std::atomic<int> elsewhere{0};
    auto add = [&](const char* what) {
        if (std::this_thread::get_id() != engineThread) ++elsewhere;
        heard.Add(what);
    };
    services.firstAdNetwork().Initialize([&](const FirstAdInitStatus&) { add("first network"); });
    services.remoteConfig().CheckAndFixDependencies(
        [&](DependencyStatus) { add("remote config"); });
    services.RunOnUiThread([&] { add("ui"); });
    engine.RunFor(1);
    ASSERT_EQ(heard.size(), 3u);
    for (auto& h : heard.heard())
        EXPECT_EQ(h.thread, h.what == "remote config" ? ThreadKind::Main
                            : h.what == "ui"          ? ThreadKind::Ui
                                                      : ThreadKind::Service)
            << h.what;
    EXPECT_EQ(elsewhere.load(), 0);
}

TEST(ServicesShutdown, PendingAnswersAreDroppedWhenTheEngineGoes) {
    // Declared outside the block so that it outlives the engine; the callback holds a reference to
    // it.
    std::atomic<int> initialized{0};
    {
        Engine engine;
        auto& services = engine.Module<Services>();
        // Five seconds against the single frame run below, so this answer is certain to be pending
        // when the engine is destroyed.
        services.standIns().firstAdNetwork.SetInitialize({Outcome::Succeed, Latency::Seconds(5)});
        services.firstAdNetwork().Initialize([&](const FirstAdInitStatus&) { ++initialized; });
        // Released and perhaps still queued on its thread as the engine goes.
        services.RunOnUiThread([] {});
        engine.RunFrames(1);
    }
    EXPECT_EQ(initialized.load(), 0);
}

TEST_F(ServicesTest, AnAnswerThatThrowsIsLoggedAndTheWorkerGoesOn) {
    LogCapture log(engine.log());
    // An exception leaving a std::thread's function ends the process through std::terminate, so
    // the worker has to catch it around the callback. The second Initialize then shows that the
    // same service still answers.
    services.firstAdNetwork().Initialize(
        [](const FirstAdInitStatus&) { throw std::runtime_error("listener broke"); });
    Seconds(1);
    EXPECT_TRUE(log.Contains("listener broke"));
    std::atomic<bool> done{false};
    services.firstAdNetwork().Initialize([&](const FirstAdInitStatus&) { done = true; });
    Seconds(1);
    EXPECT_TRUE(done.load());
}

}  // namespace
}  // namespace platform::testing
