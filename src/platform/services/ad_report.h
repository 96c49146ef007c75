// ad_report.h: `sniper ads`, the inspector of a data directory's ad traffic: per network and
// format the requests, fills, failed loads, time-outs, shows, failed shows, rewards, paid
// impressions and revenue; the same per placement; and what the analytics and attribution
// services received of the paid impressions.
//
// It reads the ad networks' call files (`<dataDir>/calls/`, every call and answer of the stand-in
// networks, run by run) and the outbox (`<dataDir>/outbox/`). A request counts as timed out when
// its first answer took longer than the request time-out, or never came within its run.
#pragma once

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct AdReport {
    struct Counts {
        int requests = 0;
        int fills = 0;
        int failed = 0;
        int timeouts = 0;
        int shows = 0;
        int showFailures = 0;
        int rewards = 0;
        int paid = 0;
        double revenue = 0;
    };
    struct Received {
        int records = 0;
        double revenue = 0;
    };
    /// Runs found in the call files.
    int runs = 0;
    /// (network, format) in the networks' own format names.
    std::map<std::pair<std::string, std::string>, Counts> formats;
    /// (placement, network); shows, rewards, paid and revenue only.
    std::map<std::pair<std::string, std::string>, Counts> placements;
    /// Paid-impression records per analytics or attribution service.
    std::map<std::string, Received> analytics;
};

/// Reads `dataDir`; a request whose first answer comes later than `timeoutSeconds` (game time)
/// counts as timed out.
AdReport ReadAdReport(const std::filesystem::path& dataDir, double timeoutSeconds);
/// Prints the report's three tables.
void PrintAdReport(const AdReport& report, double timeoutSeconds, std::ostream& out);

}  // namespace platform
