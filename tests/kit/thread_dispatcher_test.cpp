// The main-thread dispatcher: when queued work runs, in which order, what a failing action does,
// and the single dispatcher object.
#include <gtest/gtest.h>

#include <thread>

#include "kit/analytics/analytics_manager.h"
#include "kit/recording_services.h"
#include "kit/utilities/thread_dispatcher.h"
#include "platform/core/task_thread.h"
#include "platform/engine/engine.h"

namespace {

using namespace KorvaneMediation;

// Queues actions on the dispatcher's queue, steps the engine by hand with `RunFrames`, and
// compares what was written to `ran` with the expected order. `SetUp` installs the recording
// services, then gets the analytics manager and the queue, so a failing action's report can be
// read back from `services.recorder`. Nothing drains the queue between frames, so a test decides
// when work runs.
class Dispatcher : public ::testing::Test {
protected:
    // Declared before `engine`, so it is destroyed after it.
    kit_test::RecordingServices services;
    platform::Engine engine;
    DispatchQueue* queue = nullptr;
    std::vector<std::string> ran;

    void SetUp() override {
        services.Install(engine);
        AnalyticsManager::Of(engine);
        queue = &ThreadDispatcher::Initialize(engine);
    }
    /// Queues from a thread of its own, as a service callback does.
    void EnqueueFromThread(std::function<void()> action) {
        // The join means the action is already queued on return, so successive calls queue in call
        // order and the captured reference to `action` stays valid.
        std::thread([&] { queue->Enqueue(std::move(action)); }).join();
    }
};

TEST_F(Dispatcher, ActionsFromServiceThreadsRunInOrderInTheNextLateUpdate) {
    for (const char* name : {"first", "second", "third"})
        EnqueueFromThread([this, name] { ran.push_back(name); });
    EXPECT_TRUE(ran.empty()) << "nothing runs on the producers' threads";
    // An update of the same frame already sees nothing; the late update runs all three.
    struct Probe : platform::Component {
        std::vector<std::string>* ran = nullptr;
        // At most three entries can be in `ran`, so 99 surviving to the check would mean `Update`
        // never ran.
        size_t seenInUpdate = 99;
        void Update() override { seenInUpdate = ran->size(); }
    };
    auto& probe = engine.CreateObject("probe").AddComponent<Probe>();
    probe.ran = &ran;
    engine.RunFrames(1);
    EXPECT_EQ(probe.seenInUpdate, 0u);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "third"}));
}

TEST_F(Dispatcher, AFailingActionIsReportedOnceAndTheOthersStillRun) {
    EnqueueFromThread([this] { ran.push_back("first"); });
    EnqueueFromThread([] { throw std::runtime_error("boom"); });
    EnqueueFromThread([this] { ran.push_back("third"); });
    engine.RunFrames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "third"}));
    // Comparing the whole list also fails on a second report; the exception's text becomes the
    // JSON value.
    EXPECT_EQ(services.recorder.Starting("second Event Extras"),
              std::vector<std::string>{R"(second Event Extras {"all_try_catch_erros":"boom"})"});
}

TEST_F(Dispatcher, AnActionQueuedByARunningActionRunsInTheSamePass) {
    queue->Enqueue([this] {
        ran.push_back("outer");
        // Goes behind "after", which is already waiting: the queue holds outer, after, then after,
        // inner.
        queue->Enqueue([this] { ran.push_back("inner"); });
    });
    queue->Enqueue([this] { ran.push_back("after"); });
    engine.RunFrames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"outer", "after", "inner"}));
}

TEST_F(Dispatcher, AnActionQueuedFromAnotherThreadDuringThePassWaitsForTheNextFrame) {
    queue->Enqueue([this] {
        ran.push_back("running");
        // The join happens inside the running action, so a pass that held a lock needed by
        // `Enqueue` while running actions would hang here.
        EnqueueFromThread([this] { ran.push_back("from another thread"); });
    });
    engine.RunFrames(1);
    EXPECT_EQ(ran, std::vector<std::string>{"running"});
    engine.RunFrames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"running", "from another thread"}));
}

TEST_F(Dispatcher, AnInlineServiceThreadsActionDuringThePassWaitsForTheNextFrameToo) {
    // Headless runs' service threads run their tasks on the engine's thread, as themselves.
    platform::TaskThread worker("worker", {}, platform::TaskThread::Mode::Inline);
    queue->Enqueue([&] {
        ran.push_back("running");
        worker.Post([&] {
            queue->Enqueue([this] { ran.push_back("from the worker"); });
            ran.push_back("worker");
        });
        queue->Enqueue([this] { ran.push_back("from the running action"); });
    });
    engine.RunFrames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"running", "worker", "from the running action"}));
    engine.RunFrames(1);
    EXPECT_EQ(ran.back(), "from the worker");
}

TEST_F(Dispatcher, AMissingActionIsSkipped) {
    // An empty `std::function` throws `std::bad_function_call` if called, so the pass has to test
    // for it.
    queue->Enqueue({});
    queue->Enqueue([this] { ran.push_back("ok"); });
    engine.RunFrames(1);
    EXPECT_EQ(ran, std::vector<std::string>{"ok"});
    EXPECT_TRUE(queue->adEventsQueueEmpty());
}

TEST_F(Dispatcher, InitializeMakesOneHiddenPersistentObject) {
    // `SetUp` has already made the first call, so these are the second and third.
    ThreadDispatcher::Initialize(engine);
    ThreadDispatcher::Initialize(engine);
    EXPECT_EQ(engine.FindObjectsOfType<ThreadDispatcher>().size(), 1u);
    platform::GameObject* object = engine.Find("Thread Dispatcher");
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->persistent());
}

TEST_F(Dispatcher, ADisabledDispatcherIsMadeAgainAndKeepsTheQueuedWork) {
    engine.FindObjectOfType<ThreadDispatcher>()->SetEnabled(false);
    EXPECT_FALSE(queue->isInitialized);
    queue->Enqueue([this] { ran.push_back("kept"); });
    engine.RunFrames(1);
    EXPECT_TRUE(ran.empty()) << "no dispatcher is draining";
    // `queue` is not fetched again: the same queue object outlasts the disabling, with "kept"
    // still in it.
    ThreadDispatcher::Initialize(engine);
    engine.RunFrames(1);
    EXPECT_EQ(ran, std::vector<std::string>{"kept"});
}

}  // namespace
