// events_command.cpp: `sniper events [--service NAME]`: the outbox of the analytics, attribution
// and second analytics stand-ins, one readable line per event.
#include <iostream>

#include "app/commands.h"
#include "platform/services/outbox.h"

namespace app {

int RunEvents(const GlobalOptions& global, const std::optional<std::string>& service) {
    return platform::PrintEvents(global.dataDir, service, std::cout, std::cerr);
}

}  // namespace app
