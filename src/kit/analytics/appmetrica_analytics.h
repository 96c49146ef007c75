// appmetrica_analytics.h: the encoder that turns custom events and ad-revenue reports into calls
// of the second analytics service, with its small nested-JSON parameter format.
//
// An action list e1 ... en becomes nested one-key objects: {"e1":{"e2":"e3"}}; a single entry is
// just "e1". Every entry is escaped as a JSON string (quotes, backslashes, control characters,
// and invalid UTF-8 replaced), so a remote value or an error text can never break or change the
// structure; ordinary text comes out byte for byte as written.
//
// Design: one encoder per run, owned by the analytics router. It keeps no shared text builder:
// each JSON text is built in a local string, so error reports may come from any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/analytics/analytics_types.h"
#include "kit/analytics/paid_ad_records.h"
#include "platform/services/second_analytics_service.h"

namespace platform {
class Engine;
}

namespace KorvaneMediation {

class AnalyticsContext;

class AppmetricaAnalytics {
public:
    /// Format of a second-analytics-service revenue report.
    enum class AdFormat : int {
        Banner = 0,
        MREC = 1,
        Interstitial = 2,
        Rewarded = 3,
        AppOpen = 4,
        NativeAd = 5,
        RewardedInterstitial = 6,
    };

    explicit AppmetricaAnalytics(const AnalyticsContext& context) : context_(context) {}

    /// A first-network paid impression (`admobAd` null: nothing). Any thread.
    void ReportRevenue_Admob(const AdmobPaidValue* admobAd, AdFormat format,
                             std::string_view adUnit, std::string_view PlacementName) const;
    /// A second-network paid impression (`maxAd` null: nothing). Any thread.
    void ReportRevenue_Applovin(const MaxAdInfo* maxAd, AdFormat format,
                                std::string_view PlacementName) const;
    /// The event named after `type` with the nested JSON of `data`; nothing for an empty list.
    /// Any thread.
    void ReportCustomEvent(AnalyticsType type, const std::vector<std::string>& data) const;

    /// The service's ad type of a format.
    static platform::SecondAnalyticsAdType GetAdType(AdFormat format);
    /// Whether revenue reports of the format carry a placement (interstitial and rewarded).
    static bool isValidPlacementName(AdFormat format);
    /// The nested JSON text of a list of at least one entry ("" for an empty list).
    static std::string GetJsonFromParams(const std::vector<std::string>& data);
    /// True for a missing or empty list.
    static bool IsNullOrEmpty(const std::vector<std::string>* value) {
        return value == nullptr || value->empty();
    }
    /// `text` as a JSON string literal, quotes included.
    static std::string QuotedJson(std::string_view text);

private:
    /// The placement a revenue report carries: lower case, or none.
    static std::optional<std::string> Placement(AdFormat format, std::string_view placement);

    const AnalyticsContext& context_;
};

/// Starts the second analytics service once per launch, before the first scene loads.
class AppMetricaActivator {
public:
    /// Activates the service with the API key of the settings (main thread). A failure is
    /// written to the engine's log; the run goes on without the service.
    static void Activate(platform::Engine& engine);
    /// Always true: every activation counts as the first launch, not as an update.
    static bool IsFirstLaunch() { return true; }
};

}  // namespace KorvaneMediation
