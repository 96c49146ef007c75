// advertising_id.h: the device's advertising identifier as the kit reads it (the second
// network registers it as a test device in testing mode).
//
// The identifier tracks a person across apps, so it never reaches a log in clear: the kit's log
// line carries it redacted to its last four characters, and the identifier is registered with
// the services' masker so a later line, call record or outbox entry that contains it is masked
// too.
#pragma once

#include <string>

namespace platform {
class Engine;
}

namespace KorvaneMediation {

/// The advertising identifier from the host, or "" when the host's service fails (main thread).
/// Logs "Analytics Call" / "gadId" / the redacted identifier when the kit's log is on.
std::string GetAndroidAdvertiserId(platform::Engine& engine);

}  // namespace KorvaneMediation
