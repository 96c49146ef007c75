// The serial task thread behind the host's UI thread and the service workers: order, tasks
// posted by tasks, failures, stop, and the held and inline modes of headless runs. The cases
// that hold for both kinds of thread run for each.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/task_thread.h"

namespace {

using platform::TaskThread;
using ::testing::ElementsAre;

constexpr TaskThread::Mode kModes[] = {TaskThread::Mode::Real, TaskThread::Mode::Inline};

const char* ModeName(TaskThread::Mode mode) {
    return mode == TaskThread::Mode::Real ? "real" : "inline";
}

TEST(TaskThread, RunsTasksInOrderAndWaitIdleCoversTasksPostedByTasks) {
    TaskThread thread("t");
    std::vector<int> order;  // touched only on the thread until WaitIdle returns
    // Hold the thread until the three first tasks are queued, so the order does not depend on
    // how fast it picks up the first one.
    std::promise<void> go;
    std::shared_future<void> queued = go.get_future().share();
    thread.Post([queued] { queued.wait(); });
    for (int i = 0; i < 3; ++i)
        thread.Post([&, i] {
            order.push_back(i);
            thread.Post([&, i] {
                order.push_back(10 + i);
                thread.Post([&, i] { order.push_back(100 + i); });
            });
        });
    go.set_value();
    thread.WaitIdle();
    EXPECT_THAT(order, ElementsAre(0, 1, 2, 10, 11, 12, 100, 101, 102));
    EXPECT_EQ(thread.tasksRun(), 10);  // the holding task and nine more
}

TEST(TaskThread, AThrowingTaskIsReportedOnceAndLaterTasksStillRun) {
    struct Thrown {
        const char* name;
        std::function<void()> raise;
        const char* text;
    };
    const std::vector<Thrown> throws = {
        {"standard", [] { throw std::runtime_error("boom"); }, "boom"},
        {"int", [] { throw 42; }, "unknown exception"},
    };
    for (TaskThread::Mode mode : kModes)
        for (const Thrown& t : throws) {
            SCOPED_TRACE(ModeName(mode));
            std::vector<std::string> reports;  // written on the thread, read after WaitIdle
            TaskThread thread(
                "worker",
                [&](const std::string& name, std::string_view what) {
                    reports.push_back(name + ": " + std::string(what));
                },
                mode);
            auto failed = thread.PostWithCompletion(t.raise);
            bool later = false;
            thread.Post([&] { later = true; });
            thread.WaitIdle();
            EXPECT_ANY_THROW(failed.get()) << t.name << ": the future carries the failure";
            EXPECT_TRUE(later) << t.name;
            EXPECT_EQ(reports, std::vector<std::string>{"worker: " + std::string(t.text)})
                << t.name;
        }
}

TEST(TaskThread, AfterStopPostsAreDroppedAndWaitingReturns) {
    for (TaskThread::Mode mode : kModes) {
        SCOPED_TRACE(ModeName(mode));
        TaskThread thread("t", {}, mode);
        thread.Stop();
        auto dropped = thread.PostWithCompletion([] {});
        EXPECT_THROW(dropped.get(), std::future_error);
        thread.WaitIdle();
        EXPECT_EQ(thread.tasksRun(), 0);
    }
}

TEST(TaskThread, WaitingOnTheThreadItselfIsRefusedInsteadOfDeadlocking) {
    for (TaskThread::Mode mode : kModes) {
        SCOPED_TRACE(ModeName(mode));
        TaskThread thread("t", {}, mode);
        auto waited = thread.PostWithCompletion([&] { thread.WaitIdle(); });
        EXPECT_THROW(waited.get(), std::logic_error);
        auto ran = thread.PostWithCompletion([&] { thread.RunHeld(); });
        EXPECT_THROW(ran.get(), std::logic_error);
    }
}

TEST(TaskThread, HeldTasksRunOnlyInsideRunHeldAndTheirOwnPostsWaitForTheNext) {
    for (TaskThread::Mode mode : kModes) {
        SCOPED_TRACE(ModeName(mode));
        TaskThread thread("t", {}, mode);
        thread.SetHeld(true);
        std::vector<int> order;  // touched on the thread only inside RunHeld
        thread.Post([&] {
            order.push_back(1);
            thread.Post([&] { order.push_back(3); });
        });
        thread.Post([&] { order.push_back(2); });
        thread.WaitIdle();  // nothing was handed over: returns at once
        EXPECT_TRUE(order.empty());
        EXPECT_EQ(thread.tasksRun(), 0);
        thread.RunHeld();
        EXPECT_THAT(order, ElementsAre(1, 2));
        thread.RunHeld();
        EXPECT_THAT(order, ElementsAre(1, 2, 3));
        thread.SetHeld(false);
        auto free = thread.PostWithCompletion([&] { order.push_back(4); });
        free.get();
        EXPECT_THAT(order, ElementsAre(1, 2, 3, 4));
    }
}

TEST(TaskThread, AnInlineThreadRunsEachTaskOnTheCallerAsItselfAndTheirPostsAfterThem) {
    TaskThread thread("inline", {}, TaskThread::Mode::Inline);
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<int> order;
    bool onCaller = true, asItself = true;
    auto check = [&] {
        onCaller = onCaller && std::this_thread::get_id() == caller;
        asItself = asItself && thread.IsCurrent() && TaskThread::RunningInline() == &thread;
    };
    for (int i = 0; i < 2; ++i) {
        thread.Post([&, i] {
            check();
            order.push_back(i);
            // Posted by a running task: runs after it, as on a real thread, not inside it.
            thread.Post([&, i] {
                check();
                order.push_back(10 + i);
            });
            order.push_back(20 + i);
        });
        EXPECT_EQ(order.size(), 3u * (i + 1)) << "handed over: ran before Post returned";
    }
    EXPECT_THAT(order, ElementsAre(0, 20, 10, 1, 21, 11));
    EXPECT_TRUE(onCaller);
    EXPECT_TRUE(asItself);
    EXPECT_FALSE(thread.IsCurrent()) << "outside its tasks";
    EXPECT_EQ(TaskThread::RunningInline(), nullptr);
    EXPECT_EQ(thread.tasksRun(), 4);
}

TEST(TaskThread, InlineThreadsNestAndWaitingOnOneFurtherUpTheStackIsRefused) {
    TaskThread outer("outer", {}, TaskThread::Mode::Inline);
    TaskThread inner("inner", {}, TaskThread::Mode::Inline);
    std::vector<std::string> seen;
    std::future<void> waitedOnOuter;
    outer.Post([&] {
        inner.Post([&] {
            seen.push_back(std::string(TaskThread::RunningInline()->name()) +
                           (outer.IsCurrent() ? " +outer" : ""));
            // A real outer thread would finish its task meanwhile; an inline one cannot.
            EXPECT_THROW(outer.WaitIdle(), std::logic_error);
        });
        seen.push_back(TaskThread::RunningInline()->name());
    });
    EXPECT_THAT(seen, ElementsAre("inner", "outer"));
}

TEST(TaskThread, AThreadNeverUsedStartsNoThreadAndStopsAtOnce) {
    TaskThread thread("unused");
    EXPECT_FALSE(thread.IsCurrent());
    thread.Stop();
    thread.Stop();
    SUCCEED();
}

}  // namespace
