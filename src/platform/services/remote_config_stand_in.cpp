/*
 * Imitates a remote-configuration client in memory, steered by a controls struct. A steered call
 * records itself, copies the controls, throws or stays silent if told to, and otherwise hands the
 * context a callback with the chosen latency. Remote values move from the controls into `fetched`
 * when a fetch answers and into `active` on activation; defaults serve the keys that have no
 * active value. One mutex guards this state and is released before a continuation runs, so a
 * continuation may call back into the service.
 */
#include "platform/services/remote_config_stand_in.h"

#include <mutex>
#include <optional>

#include "platform/core/enum_names.h"
#include "platform/services/service_context.h"
#include "platform/services/service_names.h"

namespace platform {

namespace {

constexpr std::string_view kService = service_names::kRemoteConfig;

namespace {

constexpr EnumNames<RemoteConfigLogLevel, 6> kLogLevelNames = {{
    {RemoteConfigLogLevel::Verbose, "Verbose"},
    {RemoteConfigLogLevel::Debug, "Debug"},
    {RemoteConfigLogLevel::Info, "Info"},
    {RemoteConfigLogLevel::Warning, "Warning"},
    {RemoteConfigLogLevel::Error, "Error"},
    {RemoteConfigLogLevel::Assert, "Assert"},
}};

// Naming and parsing both read this table, so a new outcome needs one more row and a larger count.
constexpr EnumNames<FetchOutcome, 4> kFetchOutcomeNames = {{
    {FetchOutcome::Success, "success"},
    {FetchOutcome::Throttled, "throttled"},
    {FetchOutcome::Pending, "pending"},
    {FetchOutcome::Failed, "failed"},
}};

}  // namespace

std::string_view LogLevelName(RemoteConfigLogLevel level) {
    return NameIn(kLogLevelNames, level);
}

}  // namespace

std::string_view FetchOutcomeName(FetchOutcome outcome) {
    return NameIn(kFetchOutcomeNames, outcome);
}

bool ParseFetchOutcome(std::string_view text, FetchOutcome& out) {
    return ParseIn(kFetchOutcomeNames, text, out);
}

struct RemoteConfigStandIn::Core {
    explicit Core(ServiceContext& c) : ctx(c) {}

    ServiceContext& ctx;
    mutable std::mutex mutex;
    RemoteConfigControls controls;
    // Keys are unique, which SetDefaults upholds.
    std::vector<std::pair<std::string, std::string>> defaults;  // in publication order
    // No value means nothing waits for activation. That differs from a fetched empty map, which
    // clears `active` when activated.
    std::optional<std::map<std::string, std::string>> fetched;  // not yet active
    std::map<std::string, std::string> active;
    ConfigInfo info;
    RemoteConfigLogLevel logLevel = RemoteConfigLogLevel::Info;
};

RemoteConfigStandIn::RemoteConfigStandIn(ServiceContext& context)
    : core_(std::make_shared<Core>(context)) {}

RemoteConfigStandIn::~RemoteConfigStandIn() = default;

void RemoteConfigStandIn::CheckAndFixDependencies(std::function<void(DependencyStatus)> then) {
    core_->ctx.Record(kService, "CheckAndFixDependencies");
    // controls() takes the mutex itself, so it must be called while this thread does not hold it.
    // The copy fixes the answer at call time: a later SetControls does not alter a call under way.
    RemoteConfigControls c = controls();
    ServiceContext::ThrowIf(c.checkDependencies.outcome, kService, "CheckAndFixDependencies");
    if (c.checkDependencies.outcome == Outcome::NeverAnswer) return;
    // A steered Fail wins over the configured status: with `dependencies` at Available the
    // continuation still gets UnavailableOther.
    DependencyStatus status = c.checkDependencies.outcome == Outcome::Fail
                                  ? DependencyStatus::UnavailableOther
                                  : c.dependencies;
    core_->ctx.Deliver(nullptr, c.checkDependencies.latency, [status, then = std::move(then)] {
        if (then) then(status);
    });
}

std::string RemoteConfigStandIn::DefaultAppName() const {
    return "[DEFAULT]";
}

void RemoteConfigStandIn::SetLogLevel(RemoteConfigLogLevel level) {
    core_->ctx.Record(kService, "SetLogLevel", {{"level", LogLevelName(level)}});
    std::lock_guard lock(core_->mutex);
    core_->logLevel = level;
}

void RemoteConfigStandIn::SetDefaults(std::vector<std::pair<std::string, RemoteDefault>> defaults,
                                      std::function<void(const TaskOutcome&)> then) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (auto& [key, value] : defaults)
        params[key] = RemoteDefaultText(value);
    core_->ctx.Record(kService, "SetDefaults", params);
    RemoteConfigControls c = controls();
    ServiceContext::ThrowIf(c.setDefaults.outcome, kService, "SetDefaults");
    if (c.setDefaults.outcome == Outcome::NeverAnswer) return;
    const bool ok = c.setDefaults.outcome == Outcome::Succeed;
    // Defaults become readable before the continuation reports them; a failed publication leaves
    // the earlier ones untouched.
    if (ok) {
        std::lock_guard lock(core_->mutex);
        // A known key keeps its place and takes the new text, also within one list: {"a", 1},
        // {"a", 2} ends as a single "a" reading "2".
        for (auto& [key, value] : defaults) {
            std::string text = RemoteDefaultText(value);
            bool replaced = false;
            for (auto& d : core_->defaults)
                if (d.first == key) {
                    d.second = text;
                    replaced = true;
                }
            if (!replaced) core_->defaults.emplace_back(key, std::move(text));
        }
    }
    core_->ctx.Deliver(nullptr, c.setDefaults.latency, [ok, then = std::move(then)] {
        if (then) then(TaskOutcome{ok, ok ? "" : "Setting the defaults failed."});
    });
}

void RemoteConfigStandIn::Fetch(double cacheExpirationSeconds,
                                std::function<void(const TaskOutcome&)> then) {
    core_->ctx.Record(kService, "Fetch", {{"cache_expiration_seconds", cacheExpirationSeconds}});
    RemoteConfigControls c = controls();
    ServiceContext::ThrowIf(c.fetch.outcome, kService, "Fetch");
    // info() shows this fetch as pending, while the fetch time and failure reason keep their
    // earlier values.
    if (c.fetch.outcome == Outcome::NeverAnswer) {
        std::lock_guard lock(core_->mutex);
        core_->info.lastFetchStatus = LastFetchStatus::Pending;
        return;
    }
    // The values come from the copy made at call time, so one set during the latency waits for the
    // next fetch. online() is asked only when the answer is due, so losing the connection
    // meanwhile fails this fetch.
    core_->ctx.Deliver(nullptr, c.fetch.latency, [core = core_, c, then = std::move(then)] {
        FetchOutcome outcome = c.fetchOutcome;
        if (c.fetch.outcome == Outcome::Fail || !core->ctx.online()) outcome = FetchOutcome::Failed;
        TaskOutcome task;
        {
            std::lock_guard lock(core->mutex);
            ConfigInfo& info = core->info;
            switch (outcome) {
                case FetchOutcome::Success:
                    // Replaces an earlier fetch that was not activated; the two are not merged.
                    core->fetched = c.values;
                    info.lastFetchStatus = LastFetchStatus::Success;
                    info.fetchTimeMs = core->ctx.EpochMilliseconds();
                    break;
                case FetchOutcome::Pending:
                    // `task` stays completed here, so only info() tells this case from a success.
                    info.lastFetchStatus = LastFetchStatus::Pending;
                    break;
                case FetchOutcome::Throttled:
                    info.lastFetchStatus = LastFetchStatus::Failure;
                    info.lastFetchFailureReason = FetchFailureReason::Throttled;
                    // Seconds to milliseconds: the default 3600 puts the end 3,600,000 ms after
                    // now.
                    info.throttledEndTimeMs = core->ctx.EpochMilliseconds() +
                                              static_cast<int64_t>(c.throttleSeconds * 1000);
                    task = {false, "Fetch throttled."};
                    break;
                case FetchOutcome::Failed:
                    info.lastFetchStatus = LastFetchStatus::Failure;
                    info.lastFetchFailureReason = FetchFailureReason::Error;
                    task = {false, core->ctx.online() ? "Fetch failed."
                                                      : "Fetch failed: the device is offline."};
                    break;
            }
        }
        if (then) then(task);
    });
}

void RemoteConfigStandIn::Activate(std::function<void(const TaskOutcome&, bool activated)> then) {
    core_->ctx.Record(kService, "Activate");
    RemoteConfigControls c = controls();
    ServiceContext::ThrowIf(c.activate.outcome, kService, "Activate");
    if (c.activate.outcome == Outcome::NeverAnswer) return;
    const bool ok = c.activate.outcome == Outcome::Succeed;
    core_->ctx.Deliver(nullptr, c.activate.latency, [core = core_, ok, then = std::move(then)] {
        bool activated = false;
        // A failed activation keeps `fetched`, so a later Activate can still use it.
        if (ok) {
            std::lock_guard lock(core->mutex);
            if (core->fetched) {
                // Compared before the move empties the source. Fetching {"a": "1"} over an equal
                // active map gives false, yet the fetched values are used up all the same.
                activated = *core->fetched != core->active;
                // The whole map is replaced, so a key absent from the fetch falls back to its
                // default.
                core->active = std::move(*core->fetched);
                // Moving from the map leaves the optional engaged; without the reset the next
                // Activate would install the moved-from remains.
                core->fetched.reset();
            }
        }
        if (then) then(TaskOutcome{ok, ok ? "" : "Activation failed."}, activated);
    });
}

ConfigInfo RemoteConfigStandIn::info() const {
    std::lock_guard lock(core_->mutex);
    return core_->info;
}

ConfigValue RemoteConfigStandIn::GetValue(std::string_view key) const {
    std::lock_guard lock(core_->mutex);
    // The map's default comparison cannot look up a string_view, hence the temporary string.
    if (auto it = core_->active.find(std::string(key)); it != core_->active.end())
        return ConfigValue(it->second, ValueSource::RemoteValue);
    for (auto& [k, v] : core_->defaults)
        if (k == key) return ConfigValue(v, ValueSource::DefaultValue);
    return ConfigValue("", ValueSource::StaticValue);
}

// Defaults come first in publication order, then active keys without a default in map order:
// defaults "b", "a" and active "a", "c" give "b", "a", "c".
std::vector<std::string> RemoteConfigStandIn::Keys() const {
    std::lock_guard lock(core_->mutex);
    std::vector<std::string> keys;
    for (auto& [k, v] : core_->defaults)
        keys.push_back(k);
    for (auto& [k, v] : core_->active) {
        bool known = false;
        for (auto& d : core_->defaults)
            known = known || d.first == k;
        if (!known) keys.push_back(k);
    }
    return keys;
}

void RemoteConfigStandIn::SetControls(RemoteConfigControls controls) {
    std::lock_guard lock(core_->mutex);
    core_->controls = std::move(controls);
}

RemoteConfigControls RemoteConfigStandIn::controls() const {
    std::lock_guard lock(core_->mutex);
    return core_->controls;
}

// Touches the controls only: the value becomes readable after a later Fetch has answered and
// Activate has run.
void RemoteConfigStandIn::SetRemoteValue(const std::string& key, std::string value) {
    std::lock_guard lock(core_->mutex);
    core_->controls.values[key] = std::move(value);
}

}  // namespace platform
