/*
 * Encodes a list of strings as nested JSON for an AppMetrica event and builds ad-revenue records
 * from the paid values of the two ad networks. These sends go through the context's Call, so a
 * failure is logged and then thrown on to the caller. A null paid value or an empty list ends the
 * report without a service call. Activation stands apart: it takes its key from the settings and
 * turns a failure into an engine warning.
 */
#include "kit/analytics/appmetrica_analytics.h"

#include <nlohmann/json.hpp>

#include "kit/analytics/analytics_context.h"
#include "kit/utilities/print.h"
#include "platform/core/guarded_call.h"
#include "platform/engine/engine.h"
#include "platform/services/services.h"

namespace KorvaneMediation {

namespace {

// Changes only A to Z, whatever the locale, so the bytes of non-ASCII UTF-8 letters pass through
// untouched: Main_Menu gives main_menu.
std::string AsciiLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

}  // namespace

platform::SecondAnalyticsAdType AppmetricaAnalytics::GetAdType(AdFormat format) {
    using T = platform::SecondAnalyticsAdType;
    switch (format) {
        case AdFormat::Banner:
            return T::Banner;
        case AdFormat::MREC:
            return T::Mrec;
        case AdFormat::Interstitial:
            return T::Interstitial;
        case AdFormat::Rewarded:
            return T::Rewarded;
        case AdFormat::AppOpen:
            return T::Other;
        case AdFormat::NativeAd:
            return T::Native;
        // Takes the formats without a case of their own, such as RewardedInterstitial.
        default:
            return T::Other;
    }
}

bool AppmetricaAnalytics::isValidPlacementName(AdFormat format) {
    return format == AdFormat::Interstitial || format == AdFormat::Rewarded;
}

std::optional<std::string> AppmetricaAnalytics::Placement(AdFormat format,
                                                          std::string_view placement) {
    // Formats other than interstitial and rewarded get no placement even when the caller gives
    // one. An empty name counts as none, so the record's field stays unset instead of holding an
    // empty string.
    if (!isValidPlacementName(format) || placement.empty()) return std::nullopt;
    return AsciiLower(placement);
}

std::string AppmetricaAnalytics::QuotedJson(std::string_view text) {
    // The library's string dump escapes exactly what JSON needs and leaves everything else
    // (non-ASCII letters included) as it is; broken UTF-8 becomes U+FFFD instead of failing.
    return nlohmann::json(std::string(text))
        .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string AppmetricaAnalytics::GetJsonFromParams(const std::vector<std::string>& data) {
    // Also guards the subtraction below: size() - 1 on an empty list would wrap round to a huge
    // count.
    if (data.empty()) return {};
    std::string json;
    const size_t keys = data.size() - 1;
    // Each element but the last opens an object with itself as the key, and the last one is the
    // innermost value. Easy, Level_3, Start has two keys and gives {"Easy":{"Level_3":"Start"}},
    // closed by two braces. A single element has no keys and gives just a quoted string.
    for (size_t i = 0; i < keys; ++i) {
        json += '{';
        json += QuotedJson(data[i]);
        json += ':';
    }
    json += QuotedJson(data.back());
    json.append(keys, '}');
    return json;
}

void AppmetricaAnalytics::ReportCustomEvent(AnalyticsType type,
                                            const std::vector<std::string>& data) const {
    if (IsNullOrEmpty(&data)) return;
    const std::string json = GetJsonFromParams(data);
    context_.Call("AppMetrica ReportEvent", [&] {
        context_.services.secondAnalytics().ReportEvent(AnalyticsTypeName(type), json);
    });
    if (context_.print.IsEnabled())
        context_.print.Message({Print::analytics, "AppMetrica Call", json});
}

void AppmetricaAnalytics::ReportRevenue_Admob(const AdmobPaidValue* admobAd, AdFormat format,
                                              std::string_view adUnit,
                                              std::string_view PlacementName) const {
    if (!admobAd) return;
    platform::SecondAnalyticsAdRevenue record;
    // Single precision on purpose: the first network's micro-units are converted this way.
    const float revenue = static_cast<float>(admobAd->Value) / 1000000.f;
    // Widened only after the division, so this equals the amount the router gives Adjust for the
    // same Value; 2500000 becomes 2.5.
    record.revenue = static_cast<double>(revenue);
    record.currency = "USD";
    record.adType = GetAdType(format);
    record.adUnitId = std::string(adUnit);
    record.adNetwork = "Admob_Native";
    record.placementName = Placement(format, PlacementName);
    context_.Call("AppMetrica ReportAdRevenue",
                  [&] { context_.services.secondAnalytics().ReportAdRevenue(record); });
}

void AppmetricaAnalytics::ReportRevenue_Applovin(const MaxAdInfo* maxAd, AdFormat format,
                                                 std::string_view PlacementName) const {
    if (!maxAd) return;
    platform::SecondAnalyticsAdRevenue record;
    // This network's revenue is taken as it comes, without the micro-unit division.
    record.revenue = maxAd->Revenue;
    record.currency = "USD";
    record.adType = GetAdType(format);
    record.adNetwork = maxAd->NetworkName;
    record.adUnitId = maxAd->AdUnitIdentifier;
    record.placementName = Placement(format, PlacementName);
    context_.Call("AppMetrica ReportAdRevenue",
                  [&] { context_.services.secondAnalytics().ReportAdRevenue(record); });
}

void AppMetricaActivator::Activate(platform::Engine& engine) {
    platform::Services& services = engine.Module<platform::Services>();
    platform::SecondAnalyticsConfig config;
    // reveal() yields the key as plain text, so config must stay out of the log; the warning below
    // prints only the error.
    config.apiKey = services.settings().secondAnalytics.apiKey.reveal();
    // A first launch gives false and counts as a new install; a later launch gives true, so the
    // service treats its first activation as an update of the app.
    config.firstActivationAsUpdate = !IsFirstLaunch();
    // A failure ends here as a warning in the engine's log, and the caller goes on. Only the
    // engine is passed in, so there is no AnalyticsContext whose Call could be used.
    platform::GuardedCall([&] { services.secondAnalytics().Activate(config); },
                          [&](std::string_view error) {
                              engine.log().Warningf("second analytics service did not activate: {}",
                                                    error);
                          });
}

}  // namespace KorvaneMediation
