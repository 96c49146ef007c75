// attribution_stand_in.h: our stand-in for the attribution service.
//
// Records every call (app and event tokens masked) and appends every record it would send to the
// "attribution" outbox, stamped with the game time and the calling thread. Records made before
// Start are kept and sent when it starts, as the real client queues them. Steered by
// AnalyticsControls (call_control.h). Thread-safe.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/attribution_service.h"
#include "platform/services/call_control.h"

namespace platform {

class ServiceContext;

class AttributionStandIn : public AttributionService {
public:
    explicit AttributionStandIn(ServiceContext& context) : ctx_(context) {}

    void Start(const AttributionConfig& config) override;
    bool IsStarted() const override;
    void TrackEvent(const AttributionEvent& event) override;
    void TrackAdRevenue(const AttributionAdRevenue& revenue) override;
    void TrackThirdPartySharing(const ThirdPartySharing& sharing) override;

    void SetControls(AnalyticsControls controls);
    AnalyticsControls controls() const;
    /// The environment it was started in (none before Start).
    std::optional<AttributionEnvironment> environment() const;

private:
    struct Pending {
        std::string kind, name;
        nlohmann::ordered_json params;
    };
    /// Records the call; throws per the controls; sends now, keeps for Start, or drops.
    void Submit(std::string_view call, nlohmann::ordered_json callParams, Pending line);

    ServiceContext& ctx_;
    mutable std::mutex mutex_;
    AnalyticsControls controls_;
    bool started_ = false;
    std::optional<AttributionEnvironment> environment_;
    std::vector<Pending> queued_;
};

}  // namespace platform
