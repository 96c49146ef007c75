// remote_analytics_stand_in.h: our stand-in for the analytics service that comes with the remote
// configuration.
//
// Records every call and appends every event it would send to the "remote-analytics" outbox,
// stamped with the game time and the calling thread. Events logged while collection is switched
// off are dropped, as the real client drops them; consent settings go to the outbox as "consent"
// lines. Steered by AnalyticsControls (call_control.h; its start outcome applies to
// SetAnalyticsCollectionEnabled). Thread-safe.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/call_control.h"
#include "platform/services/remote_analytics_service.h"

namespace platform {

class ServiceContext;

class RemoteAnalyticsStandIn : public RemoteAnalyticsService {
public:
    explicit RemoteAnalyticsStandIn(ServiceContext& context) : ctx_(context) {}

    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters) override;
    void SetConsent(const std::map<AnalyticsConsentType, AnalyticsConsentStatus>& consent) override;
    void SetUserProperty(std::string_view name, std::string_view value) override;

    void SetControls(AnalyticsControls controls);
    AnalyticsControls controls() const;
    /// The consent as last set, per type.
    std::map<AnalyticsConsentType, AnalyticsConsentStatus> consent() const;

private:
    /// Records the call; throws per the controls; true when the event goes out.
    bool Accept(std::string_view call, const nlohmann::ordered_json& params);

    ServiceContext& ctx_;
    mutable std::mutex mutex_;
    AnalyticsControls controls_;
    bool collectionEnabled_ = true;
    std::map<AnalyticsConsentType, AnalyticsConsentStatus> consent_;
};

}  // namespace platform
