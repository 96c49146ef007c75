// second_analytics_stand_in.h: our stand-in for the second analytics service.
//
// Records every call (the API key masked; events with their exact JSON text) and appends every
// event it would send to the "second-analytics" outbox, stamped with the game time and the calling
// thread; a JSON text that parses to an object becomes the line's params, anything else is kept
// as {"raw": text}. Events before a successful Activate are dropped. Steered by AnalyticsControls
// (call_control.h). Thread-safe.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/call_control.h"
#include "platform/services/second_analytics_service.h"

namespace platform {

class ServiceContext;

class SecondAnalyticsStandIn : public SecondAnalyticsService {
public:
    explicit SecondAnalyticsStandIn(ServiceContext& context) : ctx_(context) {}

    void Activate(const SecondAnalyticsConfig& config) override;
    bool IsActivated() const override;
    void ReportEvent(std::string_view name, std::string_view jsonParameters) override;
    void ReportAdRevenue(const SecondAnalyticsAdRevenue& revenue) override;
    void SendEventsBuffer() override;

    void SetControls(AnalyticsControls controls);
    AnalyticsControls controls() const;

private:
    bool Accept(std::string_view call, const nlohmann::ordered_json& params);

    ServiceContext& ctx_;
    mutable std::mutex mutex_;
    AnalyticsControls controls_;
    bool activated_ = false;
};

}  // namespace platform
