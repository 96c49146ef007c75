// second_analytics_service.h: the second analytics service.
//
// Activated once with an API key; then events whose parameters are one JSON text, ad-revenue
// records, and a request to send the buffered events now. Fire-and-forget; callable from any
// thread (ad revenue arrives from the ad networks' threads). Events before Activate are dropped,
// as the real client drops them. Everything goes to the outbox under "second-analytics".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct SecondAnalyticsConfig {
    /// The app's API key (a secret; recorded masked).
    std::string apiKey;
    /// Whether the first activation counts as an app update rather than an install.
    bool firstActivationAsUpdate = false;
};

/// The service's own ad types, values fixed.
enum class SecondAnalyticsAdType {
    Banner = 0,
    Interstitial = 1,
    Mrec = 2,
    Native = 3,
    Rewarded = 4,
    Other = 5
};

std::string_view SecondAnalyticsAdTypeName(SecondAnalyticsAdType type);

struct SecondAnalyticsAdRevenue {
    /// Currency units.
    double revenue = 0;
    std::string currency = "USD";
    SecondAnalyticsAdType adType = SecondAnalyticsAdType::Other;
    std::string adUnitId;
    std::string adNetwork;
    std::optional<std::string> placementName;
};

class SecondAnalyticsService {
public:
    virtual ~SecondAnalyticsService() = default;

    virtual void Activate(const SecondAnalyticsConfig& config) = 0;
    virtual bool IsActivated() const = 0;
    /// One event; `jsonParameters` is sent as it stands (the service parses it on its side).
    virtual void ReportEvent(std::string_view name, std::string_view jsonParameters) = 0;
    virtual void ReportAdRevenue(const SecondAnalyticsAdRevenue& revenue) = 0;
    /// Sends the buffered events now (the app goes to the background).
    virtual void SendEventsBuffer() = 0;
};

}  // namespace platform
