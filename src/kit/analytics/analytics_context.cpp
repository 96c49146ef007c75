/*
 * Binds the engine's services, flags, log and preference store as references once, so later
 * reports need no engine lookup, and writes the log line for a failed service call.
 */
#include "kit/analytics/analytics_context.h"

#include "kit/facade/kit_flags.h"
#include "kit/utilities/print.h"
#include "platform/engine/engine.h"
#include "platform/services/services.h"

namespace KorvaneMediation {

AnalyticsContext::AnalyticsContext(platform::Engine& engine)
    : services(engine.Module<platform::Services>()),
      flags(KitFlags::Of(engine)),
      print(Print::Of(engine)),
      prefs(engine.prefs()) {}

void AnalyticsContext::LogFailure(std::string_view what, std::string_view message) const noexcept {
    // A throw out of this noexcept method would end the program, so it stops here and Call can
    // still rethrow the service's own failure.
    try {
        if (print.IsEnabled()) print.Message({Print::error, what, message});
    } catch (...) {
        // The log itself failed; there is nowhere left to report to.
    }
}

}  // namespace KorvaneMediation
