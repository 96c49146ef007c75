/*
 * Reads the advertising identifier from the Android host and has it masked before anything is
 * logged.
 */
#include "kit/startup/advertising_id.h"

#include <exception>

#include "kit/utilities/print.h"
#include "platform/core/guarded_call.h"
#include "platform/engine/engine.h"
#include "platform/host/advertising_id.h"
#include "platform/host/android_host.h"
#include "platform/services/service_context.h"
#include "platform/services/services.h"

namespace KorvaneMediation {

std::string GetAndroidAdvertiserId(platform::Engine& engine) {
    const Print& print = Print::Of(engine);
    std::string id;
    // The guard turns a host failure into a log line and an empty result, so callers must accept
    // "" as no identifier.
    if (!platform::GuardedCall(
            [&] { id = engine.Module<platform::AndroidHost>().GetAdvertisingIdInfo().id; },
            [&](std::string_view error) {
                if (print.IsEnabled())
                    print.Message({Print::error, "GetAndroidAdvertiserId", error});
            }))
        return {};
    // Must come before the log call, so that the masker already knows the identifier.
    engine.Module<platform::Services>().context().masker().Add(id);
    if (print.IsEnabled())
        print.Message({Print::analytics, "gadId", platform::RedactIdentifier(id)});
    return id;
}

}  // namespace KorvaneMediation
