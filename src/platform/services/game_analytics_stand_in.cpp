/*
 * Records analytics calls in the service context and sends on those that may go out. Event methods
 * build their parameters and pass them to Core::Accept, which logs the call, applies the steering
 * controls and checks for a successful Initialize; only when it returns true do they call Send.
 * Controls, settings and the initialised flag sit in Core under one mutex, which is released
 * before any call into the context. The revenue-feed listeners share Core and take the same path.
 */
#include "platform/services/game_analytics_stand_in.h"

#include <array>

#include "platform/services/mediation_network.h"
#include "platform/services/service_context.h"
#include "platform/services/service_names.h"

namespace platform {

namespace {
constexpr std::string_view kService = service_names::kGameAnalytics;
}  // namespace

struct GameAnalyticsStandIn::Core {
    // The settings are copied, so the SetEnabled switches change this copy and not the context's
    // own settings. The context is held by reference and must outlive every holder of Core, feed
    // listeners included.
    explicit Core(ServiceContext& c) : ctx(c), settings(c.settings().gameAnalytics) {}

    ServiceContext& ctx;
    mutable std::mutex mutex;
    AnalyticsControls controls;
    GameAnalyticsSettings settings;
    bool initialized = false;

    /// Records the call; throws per the controls; true when the event goes out.
    bool Accept(std::string_view call, const nlohmann::ordered_json& params) {
        // Logging comes first, so a call that is then dropped or made to throw still shows in the
        // record.
        ctx.Record(kService, call, params);
        AnalyticsControls c;
        bool ready;
        {
            // Both values are copied under one lock, so the decision rests on a matching pair even
            // if another thread changes the controls meanwhile.
            std::lock_guard lock(mutex);
            c = controls;
            ready = initialized;
        }
        // This runs before the readiness test, so steering events to throw also takes effect
        // before Initialize.
        ServiceContext::ThrowIf(c.events, kService, call);
        // With events set to Succeed but no successful start yet, this gives false and the caller
        // sends nothing; after the start the same call gives true.
        return ready && c.events == Outcome::Succeed;
    }
};

GameAnalyticsStandIn::GameAnalyticsStandIn(ServiceContext& context)
    : core_(std::make_shared<Core>(context)) {}

// Gives up only this object's share of Core; listeners subscribed to the revenue feed keep theirs.
GameAnalyticsStandIn::~GameAnalyticsStandIn() = default;

GameAnalyticsSettings GameAnalyticsStandIn::settings() const {
    std::lock_guard lock(core_->mutex);
    return core_->settings;
}

void GameAnalyticsStandIn::Initialize() {
    // settings() and controls() each lock the mutex themselves. It is not recursive, so neither
    // may be called while this method holds the lock further down.
    GameAnalyticsSettings s = settings();
    core_->ctx.Record(kService, "Initialize",
                      {{"game_key", s.gameKey.ToString()}, {"secret_key", s.secretKey.ToString()}});
    AnalyticsControls c = controls();
    ServiceContext::ThrowIf(c.start, kService, "Initialize");
    // Any outcome but Succeed ends here, leaving the flag as it was and sending no start event.
    if (c.start != Outcome::Succeed) return;
    {
        std::lock_guard lock(core_->mutex);
        core_->initialized = true;
    }
    // Only the first platform and build are reported. The empty checks are needed because front()
    // on an empty vector is undefined.
    core_->ctx.Send(kService, "start", "Initialize",
                    {{"platform", s.platforms.empty() ? "" : s.platforms.front()},
                     {"build", s.builds.empty() ? "" : s.builds.front()}});
}

bool GameAnalyticsStandIn::IsInitialized() const {
    std::lock_guard lock(core_->mutex);
    return core_->initialized;
}

// The switches don't go through Accept, so they work before Initialize and ignore the event
// controls; settings() reads the new value back.
void GameAnalyticsStandIn::SetEnabledInfoLog(bool enabled) {
    core_->ctx.Record(kService, "SetEnabledInfoLog", {{"enabled", enabled}});
    std::lock_guard lock(core_->mutex);
    core_->settings.infoLog = enabled;
}

void GameAnalyticsStandIn::SetEnabledVerboseLog(bool enabled) {
    core_->ctx.Record(kService, "SetEnabledVerboseLog", {{"enabled", enabled}});
    std::lock_guard lock(core_->mutex);
    core_->settings.verboseLog = enabled;
}

void GameAnalyticsStandIn::SetEnabledManualSessionHandling(bool enabled) {
    core_->ctx.Record(kService, "SetEnabledManualSessionHandling", {{"enabled", enabled}});
    std::lock_guard lock(core_->mutex);
    core_->settings.manualSessionHandling = enabled;
}

void GameAnalyticsStandIn::StartSession() {
    if (core_->Accept("StartSession", nlohmann::ordered_json::object()))
        core_->ctx.Send(kService, "session", "session_start");
}

void GameAnalyticsStandIn::EndSession() {
    if (core_->Accept("EndSession", nlohmann::ordered_json::object()))
        core_->ctx.Send(kService, "session", "session_end");
}

void GameAnalyticsStandIn::AddProgressionEvent(GAProgressionStatus status,
                                               std::string_view progression01,
                                               std::string_view progression02,
                                               std::string_view progression03) {
    nlohmann::ordered_json params = {{"status", GAProgressionStatusName(status)},
                                     {"progression01", progression01}};
    // The service's event id: the status and the progression parts joined by ':'.
    std::string id =
        std::string(GAProgressionStatusName(status)) + ":" + std::string(progression01);
    // Empty optional parts are left out of both the id and the parameters. Complete, "World1",
    // "Level2" gives "Complete:World1:Level2". With only the first and third parts the id has no
    // gap, and the "progression03" key tells which part it was.
    if (!progression02.empty()) {
        params["progression02"] = progression02;
        id += ":" + std::string(progression02);
    }
    if (!progression03.empty()) {
        params["progression03"] = progression03;
        id += ":" + std::string(progression03);
    }
    if (core_->Accept("AddProgressionEvent", params))
        core_->ctx.Send(kService, "progression", id, params);
}

void GameAnalyticsStandIn::AddDesignEvent(std::string_view eventId, std::optional<double> value) {
    // Starts as an explicit empty object, since a default-constructed JSON value is null and an
    // event without a value would go out as null.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    if (value) params["value"] = *value;
    // The call log needs the event id among its parameters, while the outbox gets it as the event
    // name, hence the separate copy.
    nlohmann::ordered_json call = params;
    call["event_id"] = eventId;
    if (core_->Accept("AddDesignEvent", call)) core_->ctx.Send(kService, "design", eventId, params);
}

void GameAnalyticsStandIn::AddAdEvent(GAAdAction action, GAAdType type, std::string_view sdkName,
                                      std::string_view placement) {
    nlohmann::ordered_json params = {{"action", GAAdActionName(action)},
                                     {"ad_type", GAAdTypeName(type)},
                                     {"ad_sdk_name", sdkName},
                                     {"ad_placement", placement}};
    if (core_->Accept("AddAdEvent", params))
        core_->ctx.Send(kService, "ad", GAAdActionName(action), params);
}

void GameAnalyticsStandIn::AddErrorEvent(GAErrorSeverity severity, std::string_view message) {
    nlohmann::ordered_json params = {{"severity", GAErrorSeverityName(severity)},
                                     {"message", message}};
    if (core_->Accept("AddErrorEvent", params))
        core_->ctx.Send(kService, "error", GAErrorSeverityName(severity), params);
}

void GameAnalyticsStandIn::SubscribeToImpressionFeed(MediationNetwork& network) {
    core_->ctx.Record(kService, "SubscribeToImpressionFeed");
    for (MediationFormat f : {MediationFormat::Banner, MediationFormat::MRec,
                              MediationFormat::Interstitial, MediationFormat::Rewarded})
        network.events(f).revenuePaid.Subscribe(
            [core = core_](const std::string& adUnitId, const MediationAdInfo& info) {
                nlohmann::ordered_json params = {
                    {"ad_format", info.adFormat},       {"ad_unit_id", MaskSecretText(adUnitId)},
                    {"network_name", info.networkName}, {"placement", info.placement},
                    {"revenue", info.revenue},          {"precision", info.revenuePrecision}};
                // Impressions obey the same rules as direct calls: those before a successful
                // Initialize are recorded but not sent, and a steered throw leaves from inside the
                // listener.
                if (core->Accept("ImpressionFeed", params))
                    core->ctx.Send(kService, "impression", "max", params);
            });
}

// Replaces the whole set at once; a call that has already copied the old controls in Accept
// finishes with those.
void GameAnalyticsStandIn::SetControls(AnalyticsControls controls) {
    std::lock_guard lock(core_->mutex);
    core_->controls = controls;
}

AnalyticsControls GameAnalyticsStandIn::controls() const {
    std::lock_guard lock(core_->mutex);
    return core_->controls;
}

}  // namespace platform
