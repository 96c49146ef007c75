// remote_analytics_service.h: the analytics service that comes with the remote configuration.
//
// Events with named parameters (text, integer or double), consent per consent type, user
// properties. Fire-and-forget; callable from any thread (paid impressions arrive from the ad
// networks' threads). Every event goes to the outbox under "remote-analytics".
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

/// The service's standard parameter and event names.
inline constexpr std::string_view kAnalyticsParameterValue = "value";
inline constexpr std::string_view kAnalyticsParameterCurrency = "currency";
inline constexpr std::string_view kAnalyticsEventAdImpression = "ad_impression";

using AnalyticsValue = std::variant<std::string, int64_t, double>;

struct AnalyticsParameter {
    std::string name;
    AnalyticsValue value;
};

enum class AnalyticsConsentType { AdStorage, AnalyticsStorage, AdUserData, AdPersonalization };
enum class AnalyticsConsentStatus { Granted, Denied };

std::string_view AnalyticsConsentTypeName(AnalyticsConsentType type);
std::string_view AnalyticsConsentStatusName(AnalyticsConsentStatus status);

class RemoteAnalyticsService {
public:
    virtual ~RemoteAnalyticsService() = default;

    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    /// Logs one event; parameters keep their order.
    virtual void LogEvent(std::string_view name,
                          std::vector<AnalyticsParameter> parameters = {}) = 0;
    virtual void SetConsent(
        const std::map<AnalyticsConsentType, AnalyticsConsentStatus>& consent) = 0;
    virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
};

}  // namespace platform
