/*
 * Simulates an analytics client: calls are recorded, then checked against the controls and the
 * collection switch, and only then sent on through the service context. LogEvent, SetConsent and
 * SetUserProperty share that check in Accept, while SetAnalyticsCollectionEnabled sets the switch
 * under its own outcome. One non-recursive mutex guards controls, switch and consent, so no method
 * may hold it while calling controls() or Accept.
 */
#include "platform/services/remote_analytics_stand_in.h"

#include "platform/services/service_context.h"
#include "platform/services/service_names.h"

namespace platform {

namespace {

constexpr std::string_view kService = service_names::kRemoteAnalytics;

nlohmann::ordered_json ValueJson(const AnalyticsValue& v) {
    return std::visit([](const auto& x) { return nlohmann::ordered_json(x); }, v);
}

}  // namespace

// Recording comes first, so a call that then throws still shows in the record. The controls are
// copied once, so the throw and the result rest on the same outcome.
bool RemoteAnalyticsStandIn::Accept(std::string_view call, const nlohmann::ordered_json& params) {
    ctx_.Record(kService, call, params);
    AnalyticsControls c = controls();
    ServiceContext::ThrowIf(c.events, kService, call);
    std::lock_guard lock(mutex_);
    return c.events == Outcome::Succeed && collectionEnabled_;
}

void RemoteAnalyticsStandIn::SetAnalyticsCollectionEnabled(bool enabled) {
    ctx_.Record(kService, "SetAnalyticsCollectionEnabled", {{"enabled", enabled}});
    AnalyticsControls c = controls();
    ServiceContext::ThrowIf(c.start, kService, "SetAnalyticsCollectionEnabled");
    // Any other outcome leaves the switch as it was.
    if (c.start != Outcome::Succeed) return;
    std::lock_guard lock(mutex_);
    collectionEnabled_ = enabled;
}

void RemoteAnalyticsStandIn::LogEvent(std::string_view name,
                                      std::vector<AnalyticsParameter> parameters) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // A repeated parameter name overwrites the earlier value but keeps its first position.
    for (auto& p : parameters)
        params[p.name] = ValueJson(p.value);
    nlohmann::ordered_json call = {{"name", name}, {"params", params}};
    if (Accept("LogEvent", call)) ctx_.Send(kService, "event", name, params);
}

void RemoteAnalyticsStandIn::SetConsent(
    const std::map<AnalyticsConsentType, AnalyticsConsentStatus>& consent) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (auto& [type, status] : consent)
        params[AnalyticsConsentTypeName(type)] = AnalyticsConsentStatusName(status);
    {
        // Consent is stored before Accept, so consent() shows it even if the call throws or is not
        // sent. The block releases the mutex that Accept locks again. Types absent from the map
        // keep their earlier status.
        std::lock_guard lock(mutex_);
        for (auto& [type, status] : consent)
            consent_[type] = status;
    }
    if (Accept("SetConsent", params)) ctx_.Send(kService, "consent", "consent", params);
}

void RemoteAnalyticsStandIn::SetUserProperty(std::string_view name, std::string_view value) {
    nlohmann::ordered_json params = {{"value", value}};
    if (Accept("SetUserProperty", {{"name", name}, {"value", value}}))
        ctx_.Send(kService, "user_property", name, params);
}

void RemoteAnalyticsStandIn::SetControls(AnalyticsControls controls) {
    std::lock_guard lock(mutex_);
    controls_ = controls;
}

AnalyticsControls RemoteAnalyticsStandIn::controls() const {
    std::lock_guard lock(mutex_);
    return controls_;
}

std::map<AnalyticsConsentType, AnalyticsConsentStatus> RemoteAnalyticsStandIn::consent() const {
    std::lock_guard lock(mutex_);
    return consent_;
}

}  // namespace platform
