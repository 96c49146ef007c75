// The main-thread dispatcher under eight producer threads: nothing lost, each producer's actions
// in its own order, work queued by running actions, failing actions reported. Run under
// ThreadSanitizer in `make test`.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "kit/analytics/analytics_manager.h"
#include "kit/recording_services.h"
#include "kit/utilities/thread_dispatcher.h"
#include "platform/engine/engine.h"

namespace {

using namespace KorvaneMediation;

constexpr int kProducers = 8;
constexpr int kPerProducer = 2000;
/// Every this many actions of a producer, the action throws.
constexpr int kFailEvery = 500;

TEST(KitDispatcherThreads, EightProducersLoseNothingAndKeepTheirOrder) {
    kit_test::RecordingServices services;
    platform::Engine engine;
    services.Install(engine);
    AnalyticsManager::Of(engine);
    DispatchQueue& queue = ThreadDispatcher::Initialize(engine);

    // Touched only by actions, which run on the main thread.
    std::vector<std::vector<int>> seen(kProducers);
    int reentrantRan = 0;
    const std::thread::id mainThread = std::this_thread::get_id();
    std::atomic<int> offMain{0};

    std::atomic<int> finished{0};
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
        producers.emplace_back([&, p] {
            for (int i = 0; i < kPerProducer; ++i) {
                queue.Enqueue([&, p, i] {
                    if (std::this_thread::get_id() != mainThread) ++offMain;
                    seen[p].push_back(i);
                    if (i % kFailEvery == kFailEvery - 1) throw std::runtime_error("action broke");
                    // Some actions queue more work, which joins the running pass.
                    if (i % 100 == 0) queue.Enqueue([&] { ++reentrantRan; });
                });
            }
            ++finished;
        });
    }
    // Frames run while the producers work; no waiting on them except the final join.
    while (finished.load() < kProducers)
        engine.RunFrames(1);
    for (auto& t : producers)
        t.join();
    engine.RunFrames(1);

    EXPECT_EQ(offMain.load(), 0);
    for (int p = 0; p < kProducers; ++p) {
        ASSERT_EQ(seen[p].size(), static_cast<size_t>(kPerProducer)) << "producer " << p;
        for (int i = 0; i < kPerProducer; ++i)
            ASSERT_EQ(seen[p][i], i) << "producer " << p << " out of order";
    }
    EXPECT_EQ(reentrantRan, kProducers * (kPerProducer / 100));
    EXPECT_EQ(services.recorder.Count("second Event Extras"),
              static_cast<size_t>(kProducers * (kPerProducer / kFailEvery)));
    EXPECT_TRUE(queue.adEventsQueueEmpty());
}

}  // namespace
