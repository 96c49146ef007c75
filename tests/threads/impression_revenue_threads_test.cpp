// Paid impressions arrive on the ad networks' own threads while the main thread runs frames:
// every impression must be counted and every revenue summed exactly once.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "kit/analytics/impression_revenue_batch.h"
#include "kit/facade/custom_ads_script.h"
#include "kit/facade/kit_ports.h"
#include "platform/engine/engine.h"

namespace {

using namespace KorvaneMediation;

// Keeps the values of the impression reports and drops every other event. The vector has no lock,
// so reports must not arrive on several threads at once. It belongs to the test, which can still
// read it after handing the recorder over.
class ReportRecorder : public AnalyticsPort {
public:
    explicit ReportRecorder(std::vector<double>& reports) : reports_(reports) {}
    void GameStartEvent() override {}
    void SendLevelStart(int, std::string_view) override {}
    void SendLevelEnd(MissionOverValue, std::string_view) override {}
    void SendActions(std::string_view, std::string_view, const std::vector<std::string>&) override {
    }
    void SendActions(const std::vector<std::string>&) override {}
    void TrackAdjustEvents(std::string_view) override {}
    void LogValueEvent(std::string_view name, double value, std::string_view) override {
        if (name == "count_ad_impression") reports_.push_back(value);
    }

private:
    std::vector<double>& reports_;
};

TEST(ImpressionRevenueThreads, PaidEventsFromEightThreadsLoseNothing) {
    platform::Engine engine;
    std::vector<double> reports;
    // The recorder is in place before the first impression is sent, so no report can go elsewhere.
    KitSeams::Of(engine).analytics = std::make_unique<ReportRecorder>(reports);
    ImpressionRevenueBatch& batch = ImpressionRevenueBatch::Of(engine);

    constexpr int kThreads = 8;
    constexpr int kPerThread = 250;  // half from each network
    // Counts the producers still at work, which lets the main thread tick alongside them instead
    // of blocking in join.
    std::atomic<int> running{kThreads};
    std::vector<std::thread> networks;
    for (int t = 0; t < kThreads; ++t) {
        networks.emplace_back([&] {
            for (int i = 0; i < kPerThread; ++i) {
                // 250000 counts as 0.25 in the expected total, so this value is in millionths,
                // while the other network's 0.125 is taken as it is.
                if (i % 2 == 0)
                    CustomAdsScript::TaichiFirebaseAdmobEvent(batch, AdmobPaidValue{250000});
                else
                    CustomAdsScript::TaichiFirebaseMaxEvent(batch, MaxAdInfo{0.125, "n", "u", "f"});
            }
            running.fetch_sub(1);
        });
    }
    while (running.load() > 0)
        engine.Tick(1.0 / 60);
    for (auto& t : networks)
        t.join();
    // Takes in impressions that arrived after the loop's last tick.
    engine.Tick(1.0 / 60);

    // 8 * 250 gives 2000 impressions, or 1000 from each network, and 1000 * 0.375 makes a revenue
    // of 375.
    constexpr int kTotal = kThreads * kPerThread;
    // Quarters and eighths add up exactly, whatever order the impressions came in.
    constexpr double kRevenue = kTotal / 2 * (0.25 + 0.125);
    const int threshold = batch.CustomAdImpressionCountValue;
    // Each full batch gives one report and the rest stays stored. With a threshold of 30, for
    // example, 2000 impressions would give 66 reports and leave 20.
    EXPECT_EQ(reports.size(), static_cast<size_t>(kTotal / threshold));
    // The default of -1 makes a missing key fail, where 0 could pass for an even division.
    EXPECT_EQ(engine.prefs().GetInt("ImpressionCount", -1), kTotal % threshold);
    double reported = 0;
    for (double r : reports)
        reported += r;
    // Revenue of the unfinished batch is still in the preferences, so only reports and stored rest
    // together make the total.
    auto stored = ParseRevenueText(engine.prefs().GetString("revenue_add_OnImpression", "0"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(reported + *stored, kRevenue);
}

}  // namespace
