// attribution_service.h: the attribution service.
//
// Started once with a configuration (app token, environment); then events by token, ad-revenue
// records and partner-sharing consent records. Fire-and-forget; callable from any thread (ad
// revenue arrives from the ad networks' threads). Records made before Start are kept and sent on
// Start, as the real client queues them. Everything goes to the outbox under "attribution".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

enum class AttributionEnvironment { Sandbox, Production };
enum class AttributionLogLevel { Verbose, Debug, Info, Warn, Error, Assert, Suppress };

/// "sandbox", "production".
std::string_view AttributionEnvironmentName(AttributionEnvironment environment);
std::string_view AttributionLogLevelName(AttributionLogLevel level);

struct AttributionConfig {
    /// The app's token with the service (a secret; recorded masked).
    std::string appToken;
    AttributionEnvironment environment = AttributionEnvironment::Production;
    AttributionLogLevel logLevel = AttributionLogLevel::Info;
};

struct AttributionEvent {
    /// The event's token (a secret; recorded masked).
    std::string token;
    std::optional<double> revenue;
    std::string currency;
    std::vector<std::pair<std::string, std::string>> callbackParameters;
};

struct AttributionAdRevenue {
    /// Where the revenue comes from ("admob_sdk", "applovin_max_sdk").
    std::string source;
    /// Currency units.
    double revenue = 0;
    std::string currency = "USD";
    std::string network;
    std::string unit;
    std::string placement;
};

/// A partner-sharing consent record.
struct ThirdPartySharing {
    struct Option {
        std::string partner;
        std::string key;
        std::string value;
    };
    /// Overall sharing on or off; none leaves it unchanged.
    std::optional<bool> enabled;
    std::vector<Option> granularOptions;

    void AddGranularOption(std::string partner, std::string key, std::string value) {
        granularOptions.push_back({std::move(partner), std::move(key), std::move(value)});
    }
};

class AttributionService {
public:
    virtual ~AttributionService() = default;

    virtual void Start(const AttributionConfig& config) = 0;
    virtual bool IsStarted() const = 0;
    virtual void TrackEvent(const AttributionEvent& event) = 0;
    virtual void TrackAdRevenue(const AttributionAdRevenue& revenue) = 0;
    virtual void TrackThirdPartySharing(const ThirdPartySharing& sharing) = 0;
};

}  // namespace platform
