// analytics_context.h: what the analytics router and its per-service adapters share: the
// services, the kit's flags, the log and the store, plus the rule for a failing service call.
//
// Design: made once per run on the main thread and only read afterwards, so paid-impression
// reports may use it from the ad networks' threads. Reports are fire-and-forget: a service call
// that throws is caught here, written to the kit's log (when it is on) and dropped, so one broken
// service never stops the others from getting the same report, never reaches the caller and
// never loops back into an error report of its own.
#pragma once

#include <exception>
#include <string_view>

namespace platform {
class Engine;
class KeyValueStore;
class Services;
}  // namespace platform

namespace KorvaneMediation {

class KitFlags;
class Print;

class AnalyticsContext {
public:
    /// Main thread.
    explicit AnalyticsContext(platform::Engine& engine);

    platform::Services& services;
    const KitFlags& flags;
    const Print& print;
    platform::KeyValueStore& prefs;

    /// Runs one service call `what`; a failure is logged and dropped.
    template <class F>
    void Call(std::string_view what, F&& call) const noexcept {
        try {
            call();
        } catch (const std::exception& e) {
            LogFailure(what, e.what());
        } catch (...) {
            LogFailure(what, "unknown failure");
        }
    }

private:
    void LogFailure(std::string_view what, std::string_view message) const noexcept;
};

}  // namespace KorvaneMediation
