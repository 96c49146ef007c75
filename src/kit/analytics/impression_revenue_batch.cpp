/*
 * Collects ad revenue from any thread and turns it into one summed event per full batch of
 * impressions. Post() appends under the lock; Drain() takes the whole queue and runs the step for
 * each amount on the main thread. Count and partial sum live in the key-value store, so an
 * unfinished batch carries on in the next run, while the public fields only mirror the latest
 * step.
 */
#include "kit/analytics/impression_revenue_batch.h"

#include <charconv>
#include <cmath>
#include <exception>

#include <fmt/format.h>

#include "kit/facade/kit_ports.h"
#include "platform/core/guarded_call.h"
#include "platform/engine/engine.h"

namespace KorvaneMediation {

namespace {
// Both keys name values kept between runs; renaming one would lose its half of a batch in
// progress.
constexpr std::string_view kImpressionCountKey = "ImpressionCount";
constexpr std::string_view kRevenueKey = "revenue_add_OnImpression";
}  // namespace

ImpressionRevenueBatch& ImpressionRevenueBatch::Of(platform::Engine& engine) {
    return engine.Module<ImpressionRevenueBatch>();
}

void ImpressionRevenueBatch::Post(double revenue) {
    std::lock_guard lock(mutex_);
    pending_.push_back(revenue);
}

size_t ImpressionRevenueBatch::pendingCount() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

void ImpressionRevenueBatch::OnPhase(platform::FramePhase phase) {
    if (phase == platform::FramePhase::AfterUpdate) Drain();
}

void ImpressionRevenueBatch::Drain() {
    {
        std::lock_guard lock(mutex_);
        // Only the swap happens under the lock, so a posting thread never waits for the store or
        // the event. draining_ was cleared after the last round, so pending_ becomes empty and
        // reuses its memory.
        draining_.swap(pending_);
    }
    for (double revenue : draining_)
        CheckTheImpressionForRevenue(revenue);
    draining_.clear();
}

void ImpressionRevenueBatch::CheckTheImpressionForRevenue(double _rev) {
    platform::KeyValueStore& prefs = engine().prefs();
    // The addition stops at the largest int instead of overflowing to a negative count, which
    // would hold back the report.
    impressionCount = platform::SaturatingAdd(prefs.GetInt(kImpressionCountKey, 0), 1);
    custom_revenue_forImpressrion =
        ParseRevenueText(prefs.GetString(kRevenueKey, "0")).value_or(0.0);
    currentAccumulatedRevenue_OnImpression = custom_revenue_forImpressrion + _rev;
    // With the default of 17, a stored count of 15 becomes 16 and is saved; a stored 16 becomes
    // 17, fails this test and sends the event.
    if (impressionCount < CustomAdImpressionCountValue) {
        prefs.SetString(kRevenueKey, FormatRevenueText(currentAccumulatedRevenue_OnImpression));
        prefs.SetInt(kImpressionCountKey, impressionCount);
        return;
    }
    // The event goes to the first analytics service without waiting for it to be initialised.
    if (AnalyticsPort* analytics = KitSeams::Of(engine()).analytics.get()) {
        engine().Guarded(nullptr, [&] {
            analytics->LogValueEvent("count_ad_impression", currentAccumulatedRevenue_OnImpression,
                                     "USD");
        });
    }
    // The reset also runs when there is no analytics port, so the next impression starts a new
    // batch either way.
    prefs.SetString(kRevenueKey, "0");
    impressionCount = 0;
    prefs.SetInt(kImpressionCountKey, 0);
}

std::string FormatRevenueText(double value) {
    // fmt's default floating-point form ignores the locale and round-trips exactly.
    return fmt::format("{}", value);
}

std::optional<double> ParseRevenueText(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // from_chars takes no leading plus, hence the removal above; without this test "+-5" would
        // then pass as -5.
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    double value = 0;
    auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // All three tests are needed: "1e999" is out of range, "1.5x" stops before the end, and "inf"
    // parses without error but is not finite.
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

}  // namespace KorvaneMediation
