// remote_config_service.h: the remote-configuration service.
//
// The kit checks the service's dependencies, publishes its defaults, fetches (cache lifetime 0),
// activates, and reads values by key with typed readings. Every asynchronous call answers through
// a continuation that runs on the engine's main thread (at a later frame, never inside the call),
// as the real client's continuations are posted back to the main thread.
//
// Values are texts on the service side. A default published as a bool reads "true"/"false",
// integers in decimal, doubles in their shortest round-trip form ("20", "0.5").
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther,
};

/// The status's name ("Available", "UnavailableMissing", ...).
std::string_view DependencyStatusName(DependencyStatus status);
bool ParseDependencyStatus(std::string_view text, DependencyStatus& out);

/// A default as the kit boxes it.
using RemoteDefault = std::variant<bool, int32_t, int64_t, double, std::string>;

/// The service's text of a default (see the banner).
std::string RemoteDefaultText(const RemoteDefault& value);

enum class ValueSource { StaticValue, DefaultValue, RemoteValue };

std::string_view ValueSourceName(ValueSource source);

/// One value as read by key.
class ConfigValue {
public:
    ConfigValue() = default;
    ConfigValue(std::string text, ValueSource source) : text_(std::move(text)), source_(source) {}

    ValueSource source() const { return source_; }
    /// The text ("" for a key nobody set).
    const std::string& StringValue() const { return text_; }
    /// True for "1", "true", "t", "yes", "y", "on" (any case); false for anything else.
    bool BooleanValue() const;
    /// The text as a whole number; 0 when it is not one (a decimal text is truncated).
    int64_t LongValue() const;
    /// The text as a number; 0 when it is not one.
    double DoubleValue() const;

private:
    std::string text_;
    ValueSource source_ = ValueSource::StaticValue;
};

/// The end of an asynchronous call, as a task: completed, or faulted with a message.
struct TaskOutcome {
    bool completed = true;
    std::string failureMessage;
};

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };

std::string_view LastFetchStatusName(LastFetchStatus status);
std::string_view FetchFailureReasonName(FetchFailureReason reason);

/// What the service knows of the last fetch.
struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    /// Milliseconds since the Unix epoch until which fetches are throttled (0 when not).
    int64_t throttledEndTimeMs = 0;
    /// Milliseconds since the Unix epoch of the last successful fetch (0 when none).
    int64_t fetchTimeMs = 0;
};

enum class RemoteConfigLogLevel { Verbose, Debug, Info, Warning, Error, Assert };

class RemoteConfigService {
public:
    virtual ~RemoteConfigService() = default;

    /// Checks and fixes the client's dependencies; the continuation gets the status.
    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> then) = 0;
    /// The name of the default app ("[DEFAULT]"); valid once the dependencies are available.
    virtual std::string DefaultAppName() const = 0;
    virtual void SetLogLevel(RemoteConfigLogLevel level) = 0;
    /// Publishes defaults, replacing earlier ones of the same keys; keeps their order.
    virtual void SetDefaults(std::vector<std::pair<std::string, RemoteDefault>> defaults,
                             std::function<void(const TaskOutcome&)> then) = 0;
    /// Fetches the remote values (not active until Activate).
    virtual void Fetch(double cacheExpirationSeconds,
                       std::function<void(const TaskOutcome&)> then) = 0;
    /// Makes the fetched values active; `activated` is false when there was nothing new.
    virtual void Activate(std::function<void(const TaskOutcome&, bool activated)> then) = 0;
    /// The last fetch's status, failure reason, throttle end and time.
    virtual ConfigInfo info() const = 0;
    /// The active value for `key`: remote, else default, else an empty static value.
    virtual ConfigValue GetValue(std::string_view key) const = 0;
    /// Every key that has a default or an active remote value.
    virtual std::vector<std::string> Keys() const = 0;
};

}  // namespace platform
