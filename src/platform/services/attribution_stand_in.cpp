/*
 * Imitates an attribution client by logging each call and sending the resulting records to the
 * outbox through the shared context. The Track methods build JSON and hand it to Submit, which
 * sends it, queues it until Start has succeeded, or drops it as the controls say. The mutex guards
 * the controls, the started state and the queue, and is released before anything is recorded or
 * sent.
 */
#include "platform/services/attribution_stand_in.h"

#include "platform/services/secret.h"
#include "platform/services/service_context.h"
#include "platform/services/service_names.h"

namespace platform {

namespace {
constexpr std::string_view kService = service_names::kAttribution;
}  // namespace

void AttributionStandIn::Start(const AttributionConfig& config) {
    // Recorded before the controls are consulted, so a Start that throws or fails still shows in
    // the call log.
    ctx_.Record(kService, "Start",
                {{"app_token", MaskSecretText(config.appToken)},
                 {"environment", AttributionEnvironmentName(config.environment)},
                 {"log_level", AttributionLogLevelName(config.logLevel)}});
    AnalyticsControls c = controls();
    ServiceContext::ThrowIf(c.start, kService, "Start");
    // Fail and NeverAnswer both end here, leaving started_ false and the queue untouched.
    if (c.start != Outcome::Succeed) return;
    std::vector<Pending> queued;
    {
        std::lock_guard lock(mutex_);
        // A repeated Start is recorded as a call but sends no second session and keeps the first
        // environment.
        if (started_) return;
        started_ = true;
        environment_ = config.environment;
        // Taking the queue in the same locked step that sets started_ means no record can be
        // queued after the flush has taken its list.
        queued.swap(queued_);
    }
    ctx_.Send(kService, "start", "session",
              {{"environment", AttributionEnvironmentName(config.environment)}});
    // Goes out after the session record, in the order the calls were made.
    for (auto& p : queued)
        ctx_.Send(kService, p.kind, p.name, p.params);
}

bool AttributionStandIn::IsStarted() const {
    std::lock_guard lock(mutex_);
    return started_;
}

void AttributionStandIn::Submit(std::string_view call, nlohmann::ordered_json callParams,
                                Pending line) {
    ctx_.Record(kService, call, callParams);
    // Copies the controls through the locking getter, so it must run before the lock below:
    // std::mutex cannot be taken twice by one thread.
    AnalyticsControls c = controls();
    ServiceContext::ThrowIf(c.events, kService, call);
    if (c.events != Outcome::Succeed) return;
    {
        std::lock_guard lock(mutex_);
        if (!started_) {
            queued_.push_back(std::move(line));
            return;
        }
    }
    ctx_.Send(kService, line.kind, line.name, line.params);
}

void AttributionStandIn::TrackEvent(const AttributionEvent& event) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // Currency is written only along with a revenue; an event without one carries neither field.
    if (event.revenue) {
        params["revenue"] = *event.revenue;
        params["currency"] = event.currency;
    }
    if (!event.callbackParameters.empty()) {
        nlohmann::ordered_json cb = nlohmann::ordered_json::object();
        for (auto& [k, v] : event.callbackParameters)
            cb[k] = v;
        params["callback_parameters"] = cb;
    }
    const std::string token = MaskSecretText(event.token);
    // The logged call carries the masked token as a field, while the outbox record has it as its
    // name and leaves it out of params.
    nlohmann::ordered_json call = params;
    call["token"] = token;
    Submit("TrackEvent", call, {"event", token, params});
}

void AttributionStandIn::TrackAdRevenue(const AttributionAdRevenue& revenue) {
    nlohmann::ordered_json params = {
        {"source", revenue.source},     {"revenue", revenue.revenue},
        {"currency", revenue.currency}, {"network", revenue.network},
        {"unit", revenue.unit},         {"placement", revenue.placement}};
    Submit("TrackAdRevenue", params, {"ad_revenue", revenue.source, params});
}

void AttributionStandIn::TrackThirdPartySharing(const ThirdPartySharing& sharing) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // An unset switch is omitted, which keeps "unchanged" distinct from false.
    if (sharing.enabled) params["enabled"] = *sharing.enabled;
    nlohmann::ordered_json options = nlohmann::ordered_json::object();
    for (auto& o : sharing.granularOptions)
        options[o.partner][o.key] = o.value;
    params["granular_options"] = options;
    Submit("TrackThirdPartySharing", params,
           {"third_party_sharing", "third_party_sharing", params});
}

void AttributionStandIn::SetControls(AnalyticsControls controls) {
    std::lock_guard lock(mutex_);
    controls_ = controls;
}

AnalyticsControls AttributionStandIn::controls() const {
    std::lock_guard lock(mutex_);
    return controls_;
}

std::optional<AttributionEnvironment> AttributionStandIn::environment() const {
    std::lock_guard lock(mutex_);
    return environment_;
}

}  // namespace platform
