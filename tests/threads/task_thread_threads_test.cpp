// The serial task thread (the host's UI thread, each service worker) under several posting
// threads: every task runs exactly once, on that thread, in each poster's own order; and the held
// and inline modes of headless runs under the same load. Built under ThreadSanitizer as well.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/core/task_thread.h"

namespace {

// Each poster's tasks all ran, in the order it posted them (`seen[p]`: poster p's task numbers).
void ExpectEveryPosterInOrder(const std::vector<std::vector<int>>& seen, int tasks) {
    for (size_t p = 0; p < seen.size(); ++p) {
        ASSERT_EQ(seen[p].size(), static_cast<size_t>(tasks)) << "poster " << p;
        for (int i = 0; i < tasks; ++i)
            ASSERT_EQ(seen[p][i], i) << "poster " << p;
    }
}

TEST(TaskThreadThreads, TasksFromManyThreadsRunOnceEachInPerThreadOrder) {
    platform::TaskThread ui("host-ui");
    constexpr int kPosters = 4;
    constexpr int kTasks = 500;
    // Written only on the UI thread; read after the drain.
    std::vector<std::vector<int>> seen(kPosters);
    int offThread = 0;
    std::vector<std::thread> posters;
    for (int p = 0; p < kPosters; ++p)
        posters.emplace_back([&, p] {
            for (int i = 0; i < kTasks; ++i)
                ui.Post([&, p, i] {
                    if (!ui.IsCurrent()) ++offThread;
                    seen[p].push_back(i);
                });
        });
    for (auto& t : posters)
        t.join();
    ui.WaitIdle();
    EXPECT_EQ(offThread, 0);
    EXPECT_EQ(ui.tasksRun(), kPosters * kTasks);
    ExpectEveryPosterInOrder(seen, kTasks);
}

TEST(TaskThreadThreads, HeldTasksFromManyThreadsRunOnlyWhenHandedOver) {
    platform::TaskThread thread("held");
    thread.SetHeld(true);
    constexpr int kPosters = 4;
    constexpr int kTasks = 200;
    std::atomic<int> ran{0};
    std::vector<std::thread> posters;
    for (int p = 0; p < kPosters; ++p)
        posters.emplace_back([&] {
            for (int i = 0; i < kTasks; ++i)
                thread.Post([&] { ++ran; });
        });
    for (auto& t : posters)
        t.join();
    EXPECT_EQ(ran.load(), 0);
    thread.RunHeld();
    EXPECT_EQ(ran.load(), kPosters * kTasks);
}

TEST(TaskThreadThreads, AnInlineThreadPostedToFromManyThreadsRunsOneTaskAtATime) {
    platform::TaskThread thread("inline", {}, platform::TaskThread::Mode::Inline);
    constexpr int kPosters = 4;
    constexpr int kTasks = 300;
    // Written only inside the thread's tasks, which never overlap; read after the joins.
    std::vector<std::vector<int>> seen(kPosters);
    std::atomic<int> running{0};
    int overlaps = 0, notCurrent = 0;
    std::vector<std::thread> posters;
    for (int p = 0; p < kPosters; ++p)
        posters.emplace_back([&, p] {
            for (int i = 0; i < kTasks; ++i)
                thread.Post([&, p, i] {
                    if (running.fetch_add(1) != 0) ++overlaps;
                    if (!thread.IsCurrent()) ++notCurrent;
                    seen[p].push_back(i);
                    running.fetch_sub(1);
                });
            thread.WaitIdle();
        });
    for (auto& t : posters)
        t.join();
    EXPECT_EQ(overlaps, 0);
    EXPECT_EQ(notCurrent, 0);
    EXPECT_EQ(thread.tasksRun(), kPosters * kTasks);
    ExpectEveryPosterInOrder(seen, kTasks);
}

}  // namespace
