// ads_support.h: small pieces every ad format shares: the retry schedule, the reported step,
// the kit's log line and the placement snapshot handed to a network's paid callback.
#pragma once

#include <functional>
#include <initializer_list>
#include <mutex>
#include <string>
#include <string_view>

namespace platform {
class Engine;
}

namespace KorvaneMediation {

/// Seconds before retry number `attempt` (1, 2, ...): 2 to the power min(6, attempt), so 2, 4,
/// 8, 16, 32, 64 and then 64 for every later one.
double RetryDelaySeconds(int attempt);

/// Runs `body`; a failure is reported once through AnalyticsManager::SendErrorsEvent as `prefix`
/// followed by its text, and the caller goes on. False when `body` failed (main thread).
bool ReportedStep(platform::Engine& engine, std::string_view prefix,
                  const std::function<void()>& body);

/// Writes one kit log line when the kit's log is on (main thread).
void AdsLog(platform::Engine& engine, std::initializer_list<std::string_view> parts);

/// "True" or "False", as the kit's log writes booleans.
std::string_view BoolText(bool value);

/// The placement of the show on screen, copied when the show starts, so a paid callback on a
/// network thread reads a consistent text while the main thread starts the next show.
class PlacementSnapshot {
public:
    void Set(std::string placement) {
        std::lock_guard lock(mutex_);
        placement_ = std::move(placement);
    }
    std::string Get() const {
        std::lock_guard lock(mutex_);
        return placement_;
    }

private:
    mutable std::mutex mutex_;
    std::string placement_;
};

}  // namespace KorvaneMediation
