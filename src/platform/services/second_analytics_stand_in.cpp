/*
 * Records each call in the context's call log, then lets the controls and the activation flag
 * decide whether it also reaches the outbox. Events and ad revenue share one gate, Accept, which
 * lets nothing through until Activate has succeeded. One mutex guards both the controls and the
 * flag, and it is never held across a call into the context.
 */
#include "platform/services/second_analytics_stand_in.h"

#include "platform/engine/content_reader.h"
#include "platform/services/outbox.h"
#include "platform/services/secret.h"
#include "platform/services/service_context.h"
#include "platform/services/service_names.h"

namespace platform {

namespace {
constexpr std::string_view kService = service_names::kSecondAnalytics;
}  // namespace

// Recording comes before ThrowIf, so a call that throws or is dropped still shows in the call log.
// controls() locks the same non-recursive mutex, so it must run before the lock below.
bool SecondAnalyticsStandIn::Accept(std::string_view call, const nlohmann::ordered_json& params) {
    ctx_.Record(kService, call, params);
    AnalyticsControls c = controls();
    ServiceContext::ThrowIf(c.events, kService, call);
    std::lock_guard lock(mutex_);
    return activated_ && c.events == Outcome::Succeed;
}

void SecondAnalyticsStandIn::Activate(const SecondAnalyticsConfig& config) {
    ctx_.Record(kService, "Activate",
                {{"api_key", MaskSecretText(config.apiKey)},
                 {"first_activation_as_update", config.firstActivationAsUpdate}});
    AnalyticsControls c = controls();
    ServiceContext::ThrowIf(c.start, kService, "Activate");
    if (c.start != Outcome::Succeed) return;
    {
        std::lock_guard lock(mutex_);
        // A repeated activation is recorded but sends no second start line. Testing and setting
        // the flag under one lock lets only one of two racing callers go on.
        if (activated_) return;
        activated_ = true;
    }
    ctx_.Send(kService, "start", "activate",
              {{"first_activation_as_update", config.firstActivationAsUpdate}});
}

bool SecondAnalyticsStandIn::IsActivated() const {
    std::lock_guard lock(mutex_);
    return activated_;
}

void SecondAnalyticsStandIn::ReportEvent(std::string_view name, std::string_view jsonParameters) {
    if (!Accept("ReportEvent", {{"name", name}, {"json", jsonParameters}})) return;
    // The game's text: parameters nested beyond what an outbox line may hold are kept as text.
    std::vector<ContentIssue> problems;
    auto parsed = ParseOrderedJson(jsonParameters, "event parameters", problems, kOutboxMaxDepth);
    // {"level": 3} is sent as level = 3, while [1, 2] parses but is no object, so its text goes
    // under "raw".
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    if (parsed && parsed->is_object())
        params = std::move(*parsed);
    else
        params["raw"] = jsonParameters;
    ctx_.Send(kService, "event", name, params);
}

void SecondAnalyticsStandIn::ReportAdRevenue(const SecondAnalyticsAdRevenue& revenue) {
    nlohmann::ordered_json params = {{"revenue", revenue.revenue},
                                     {"currency", revenue.currency},
                                     {"ad_type", SecondAnalyticsAdTypeName(revenue.adType)},
                                     {"ad_unit_id", MaskSecretText(revenue.adUnitId)},
                                     {"ad_network", revenue.adNetwork}};
    if (revenue.placementName) params["placement_name"] = *revenue.placementName;
    if (Accept("ReportAdRevenue", params))
        ctx_.Send(kService, "ad_revenue", SecondAnalyticsAdTypeName(revenue.adType), params);
}

// Events reach the outbox as they are reported, so there is nothing to flush here.
void SecondAnalyticsStandIn::SendEventsBuffer() {
    ctx_.Record(kService, "SendEventsBuffer");
}

void SecondAnalyticsStandIn::SetControls(AnalyticsControls controls) {
    std::lock_guard lock(mutex_);
    controls_ = controls;
}

AnalyticsControls SecondAnalyticsStandIn::controls() const {
    std::lock_guard lock(mutex_);
    return controls_;
}

}  // namespace platform
