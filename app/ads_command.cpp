// ads_command.cpp: `sniper ads [--timeout S]`: the ad traffic recorded in the data directory (the
// ad networks' call files and the outbox), per network and format, per placement, and as the
// analytics services received it.
#include <iostream>

#include "app/commands.h"
#include "platform/services/ad_report.h"

namespace app {

int RunAds(const GlobalOptions& global, double timeoutSeconds) {
    const platform::AdReport report = platform::ReadAdReport(global.dataDir, timeoutSeconds);
    platform::PrintAdReport(report, timeoutSeconds, std::cout);
    return 0;
}

}  // namespace app
