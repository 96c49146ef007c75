// The host's UI thread under several posting threads: every task runs exactly once, on the UI
// thread, in each poster's own order. Built under ThreadSanitizer as well.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "platform/host/ui_thread.h"

namespace {

TEST(HostUiThread, TasksFromManyThreadsRunOnceEachInPerThreadOrder) {
    platform::Log log;
    platform::UiThread ui(log);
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
    ui.DrainForTests();
    EXPECT_EQ(offThread, 0);
    EXPECT_EQ(ui.tasksRun(), kPosters * kTasks);
    for (int p = 0; p < kPosters; ++p) {
        ASSERT_EQ(seen[p].size(), static_cast<size_t>(kTasks)) << "poster " << p;
        for (int i = 0; i < kTasks; ++i)
            ASSERT_EQ(seen[p][i], i) << "poster " << p;
    }
}

}  // namespace
