// analytics_context.h: what the analytics router and its per-service adapters share: the
// services, the kit's flags, the log and the store, plus the rule for a failing service call.
//
// Design: made once per run on the main thread and only read afterwards, so paid-impression
// reports may use it from the ad networks' threads. A service call that throws is written to the
// kit's log (when it is on) with the call's name and the failure goes on to the caller: only the
// caller knows whether it owns a failure path. The device report of the start-up turns it into
// its error report; the analytics router, whose reports are fire-and-forget, drops it there, so
// one broken service never stops the others from getting the same report, never reaches the
// game and never loops back into an error report of its own.
#pragma once

#include <exception>
#include <string_view>

#include "platform/core/guarded_call.h"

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

    /// Runs one service call `what`; a failure is logged and rethrown to the caller.
    template <class F>
    void Call(std::string_view what, F&& call) const {
        std::exception_ptr failure;
        platform::GuardedCall(call, [&](std::string_view text, const std::exception_ptr& error) {
            failure = error;
            LogFailure(what, text);
        });
        if (failure) std::rethrow_exception(failure);
    }

private:
    void LogFailure(std::string_view what, std::string_view message) const noexcept;
};

}  // namespace KorvaneMediation
