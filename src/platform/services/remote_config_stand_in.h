// remote_config_stand_in.h: our stand-in for the remote-configuration service.
//
// Holds the published defaults, the remote side's values, the fetched values and the active
// ones, as the real service does: a fetch brings the remote values in, only Activate makes them
// readable, and a key without a remote value reads its default. Every continuation runs on the
// main thread at a later frame. Offline a fetch fails (an error, not throttling).
//
// Controls: the dependency status; for each step (dependency check, defaults, fetch, activate)
// succeed / throw / never answer and the latency; the fetch's outcome (success, throttled,
// pending, failed); the remote values per key.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/services/call_control.h"
#include "platform/services/remote_config_service.h"

namespace platform {

class ServiceContext;

enum class FetchOutcome {
    Success,    // the task completes; the last fetch succeeded
    Throttled,  // the task faults; the last fetch failed, throttled
    Pending,    // the task completes; the last fetch is still pending
    Failed,     // the task faults; the last fetch failed with an error
};

/// "success", "throttled", "pending", "failed".
std::string_view FetchOutcomeName(FetchOutcome outcome);
bool ParseFetchOutcome(std::string_view text, FetchOutcome& out);

struct RemoteConfigControls {
    DependencyStatus dependencies = DependencyStatus::Available;
    CallControl checkDependencies{Outcome::Succeed, Latency::Seconds(0.1)};
    CallControl setDefaults{Outcome::Succeed, Latency::Frames(1)};
    /// Throw, NeverAnswer and latency apply as usual; Fail forces a failed fetch; on Succeed the
    /// answer follows `fetchOutcome`.
    CallControl fetch{Outcome::Succeed, Latency::Seconds(0.3)};
    FetchOutcome fetchOutcome = FetchOutcome::Success;
    /// How long a throttled fetch stays throttled, seconds.
    double throttleSeconds = 3600;
    CallControl activate{Outcome::Succeed, Latency::Frames(1)};
    /// The remote side's values, as texts.
    std::map<std::string, std::string> values;
};

class RemoteConfigStandIn : public RemoteConfigService {
public:
    explicit RemoteConfigStandIn(ServiceContext& context);
    ~RemoteConfigStandIn() override;

    void CheckAndFixDependencies(std::function<void(DependencyStatus)> then) override;
    std::string DefaultAppName() const override;
    void SetLogLevel(RemoteConfigLogLevel level) override;
    void SetDefaults(std::vector<std::pair<std::string, RemoteDefault>> defaults,
                     std::function<void(const TaskOutcome&)> then) override;
    void Fetch(double cacheExpirationSeconds,
               std::function<void(const TaskOutcome&)> then) override;
    void Activate(std::function<void(const TaskOutcome&, bool activated)> then) override;
    ConfigInfo info() const override;
    ConfigValue GetValue(std::string_view key) const override;
    std::vector<std::string> Keys() const override;

    void SetControls(RemoteConfigControls controls);
    RemoteConfigControls controls() const;
    /// Sets one remote value (seen by the next fetch).
    void SetRemoteValue(const std::string& key, std::string value);

    struct Core;

private:
    std::shared_ptr<Core> core_;
};

}  // namespace platform
