// impression_revenue_batch.h: the impression-revenue report: paid impressions are counted and
// their revenue summed in the store, and every CustomAdImpressionCountValue-th impression sends
// one "count_ad_impression" event with the sum.
//
// Design: paid events arrive on the ad networks' own threads, while the step reads and rewrites
// two stored values; run concurrently it would lose counts and revenue. So Post() only queues the
// revenue under a lock, and the step runs on the main thread, in the frame's AfterUpdate phase and
// once more at shutdown, oldest first. The class-wide values of the facade live here, one set per
// run (per engine). Get the batch with Of() on the main thread (it creates the module on first
// use); network callbacks keep that reference and Post() from any thread.
//
// The stored revenue is text in one culture-independent form (shortest round-trip decimal, '.'
// as the separator); a stored text that is not a finite number counts as 0.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine_module.h"

namespace platform {
class Engine;
}

namespace KorvaneMediation {

class ImpressionRevenueBatch : public platform::EngineModule {
public:
    explicit ImpressionRevenueBatch(platform::Engine& engine) : EngineModule(engine) {}
    /// The run's batch; main thread only.
    static ImpressionRevenueBatch& Of(platform::Engine& engine);

    /// Any thread: queues one paid impression's revenue (currency units) for the main thread.
    void Post(double revenue);
    /// Main thread: the step for one paid impression of `_rev` currency units.
    void CheckTheImpressionForRevenue(double _rev);
    /// Main thread: runs the step for every queued revenue, oldest first.
    void Drain();
    /// Revenues posted and not yet drained.
    size_t pendingCount() const;

    void OnPhase(platform::FramePhase phase) override;
    void OnShutdown() override { Drain(); }

    // The facade's class-wide values; main thread only.
    /// Paid impressions that make up one report; remote key "CustomAdImpressionCountValue".
    int CustomAdImpressionCountValue = 17;
    /// Scratch copy of the stored partial revenue, read at each paid impression.
    double custom_revenue_forImpressrion = 0;
    /// Revenue since the last report, the current impression included.
    double currentAccumulatedRevenue_OnImpression = 0;
    /// Impressions since the last report, the current one included.
    int impressionCount = 0;

private:
    mutable std::mutex mutex_;
    std::vector<double> pending_;
    std::vector<double> draining_;
};

/// `value` as stored: shortest text that parses back to the same double, '.' as separator.
std::string FormatRevenueText(double value);
/// A stored revenue text; nullopt when it is not a finite number in that form (surrounding
/// blanks and a leading '+' are accepted).
std::optional<double> ParseRevenueText(std::string_view text);

}  // namespace KorvaneMediation
