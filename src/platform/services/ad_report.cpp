/*
 * Builds a summary of ad traffic from files on disk and prints it as tables. Each ad network's
 * call log is replayed line by line, pairing requests with answers to find timeouts and adding up
 * counts per format and per placement. The outboxes of the analytics services are then scanned for
 * paid-impression records, so the revenue the networks paid can be compared with what each service
 * was sent. Missing files and unparsable lines are skipped, so a partial data folder still yields
 * a report.
 */
#include "platform/services/ad_report.h"

#include <deque>
#include <fstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/services/call_log.h"
#include "platform/services/outbox.h"
#include "platform/services/service_names.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

using Json = nlohmann::json;

// The networks log the same step under different call names; these two helpers fold them together
// so that one reader serves both.
bool IsRequest(std::string_view call) {
    return call == "LoadAd" || call == "BannerView.LoadAd" || call == "CreateView";
}
bool IsShow(std::string_view call) {
    return call == "FullScreenAd.Show" || call == "ShowAd" || call == "BannerView.Show" ||
           call == "ShowView";
}

/// Reads one network's call file, run by run.
void ReadCalls(const fs::path& file, std::string_view network, double timeout, bool countRuns,
               AdReport& report) {
    std::ifstream in(file);
    // A network that was not used has no file and adds no rows.
    if (!in) return;
    struct Pending {
        double at;
    };
    // Requests still waiting for their first answer, per (format, unit), oldest first.
    std::map<std::pair<std::string, std::string>, std::deque<Pending>> waiting;
    // Ends a run: requests still unanswered become timeouts of their format, and the list is
    // emptied so that an answer in the next run can't be paired with a request from this one.
    auto closeRun = [&] {
        for (auto& [key, list] : waiting)
            report.formats[{std::string(network), key.first}].timeouts +=
                static_cast<int>(list.size());
        waiting.clear();
    };
    std::string text;
    while (std::getline(in, text)) {
        // With exceptions turned off a bad line comes back as discarded, so a line cut short costs
        // only itself.
        Json line = Json::parse(text, nullptr, false);
        if (line.is_discarded() || !line.is_object()) continue;
        const std::string call = line.value("call", "");
        if (call == CallLog::kRunStarted) {
            // The marker opens a new run, so the previous one is settled here; before the first
            // run there is nothing waiting.
            closeRun();
            if (countRuns) ++report.runs;
            continue;
        }
        const Json params = line.value("params", Json::object());
        if (!params.is_object()) continue;
        const std::string format = params.value("format", "");
        // Counts are kept per format, so calls that don't name one are left out.
        if (format.empty()) continue;
        const std::string unit = params.value("ad_unit_id", "");
        const double at = line.value("game_time", 0.0);
        // Looking up the entry creates it, so a format gets a row as soon as any call names it.
        AdReport::Counts& counts = report.formats[{std::string(network), format}];
        // Null when the call carries no placement; such calls count towards the format alone.
        auto placementCounts = [&]() -> AdReport::Counts* {
            const std::string placement = params.value("placement", "");
            if (placement.empty()) return nullptr;
            return &report.placements[{placement, std::string(network)}];
        };
        if (IsRequest(call)) {
            ++counts.requests;
            // Queued by format and unit, because several requests for the same unit may be open at
            // once.
            waiting[{format, unit}].push_back({at});
        } else if (call == "Answer.Loaded" || call == "Answer.LoadFailed") {
            (call == "Answer.Loaded" ? counts.fills : counts.failed)++;
            auto& list = waiting[{format, unit}];
            // Answers are matched to the oldest request. With a timeout of 10, requests at 5 and 8
            // and an answer at 16, the first waited 11 and counts as timed out, though the answer
            // also counts as a fill or a failure; the request from 8 stays queued. An answer with
            // no open request changes only the fill or failure count.
            if (!list.empty()) {
                if (at - list.front().at > timeout) ++counts.timeouts;
                list.pop_front();
            }
        } else if (IsShow(call)) {
            ++counts.shows;
            if (AdReport::Counts* p = placementCounts()) ++p->shows;
        } else if (call == "Answer.ShowFailed") {
            ++counts.showFailures;
        } else if (call == "Answer.Reward") {
            ++counts.rewards;
            if (AdReport::Counts* p = placementCounts()) ++p->rewards;
        } else if (call == "Answer.Paid") {
            // Read once and added to both the format and the placement, so the two tables agree
            // for impressions that name a placement.
            const double revenue = params.value("revenue", 0.0);
            ++counts.paid;
            counts.revenue += revenue;
            if (AdReport::Counts* p = placementCounts()) {
                ++p->paid;
                p->revenue += revenue;
            }
        }
    }
    // The last run has no marker after it, so its open requests are settled at the end of the
    // file.
    closeRun();
}

/// Counts the paid-impression records one outbox file holds.
void ReadOutbox(const fs::path& dataDir, std::string_view service, AdReport& report) {
    // The services record a paid impression in three ways, told apart by kind and name below;
    // other records are ignored.
    std::ifstream in(Outbox::FileFor(dataDir, service));
    if (!in) return;
    std::string text;
    while (std::getline(in, text)) {
        Json line = Json::parse(text, nullptr, false);
        if (line.is_discarded() || !line.is_object()) continue;
        const std::string kind = line.value("kind", "");
        const std::string name = line.value("name", "");
        const Json params = line.value("params", Json::object());
        double revenue = 0;
        bool paid = false;
        if (kind == "ad_revenue") {
            paid = true;
            revenue = params.value("revenue", 0.0);
        } else if (kind == "event" && name == "ad_impression") {
            paid = true;
            // The impression event carries its revenue under "value", not "revenue".
            revenue = params.value("value", 0.0);
        } else if (kind == "ad") {
            // This kind is counted as a record but adds no revenue, so a service can show records
            // with a revenue of zero.
            paid = true;
        }
        if (!paid) continue;
        // The entry is created only for a paid record, so a service without any has no row in the
        // table.
        AdReport::Received& r = report.analytics[std::string(service)];
        ++r.records;
        r.revenue += revenue;
    }
}

}  // namespace

AdReport ReadAdReport(const fs::path& dataDir, double timeoutSeconds) {
    AdReport report;
    // Runs are counted in the first network's file: every run with the kit calls it first.
    ReadCalls(CallLog::FileFor(dataDir, service_names::kFirstAdNetwork),
              service_names::kFirstAdNetwork, timeoutSeconds, true, report);
    // Passes false for counting runs, as counting the markers of both files would double the
    // total.
    ReadCalls(CallLog::FileFor(dataDir, service_names::kMediationNetwork),
              service_names::kMediationNetwork, timeoutSeconds, false, report);
    for (std::string_view service : {service_names::kRemoteAnalytics, service_names::kGameAnalytics,
                                     service_names::kAttribution, service_names::kSecondAnalytics})
        ReadOutbox(dataDir, service, report);
    return report;
}

// Writes three tables: by network and format, by placement and network, and by analytics service.
// The timeout is only quoted in the heading, so it must be the value the report was read with.
void PrintAdReport(const AdReport& report, double timeoutSeconds, std::ostream& out) {
    out << fmt::format(
        "Ad traffic of {} run(s); a request without an answer within {} s counts "
        "as timed out.\n\n",
        report.runs, timeoutSeconds);
    out << fmt::format("{:<18} {:<21} {:>8} {:>6} {:>7} {:>9} {:>6} {:>11} {:>8} {:>5} {:>9}\n",
                       "network", "format", "requests", "fills", "failed", "timeouts", "shows",
                       "show-failed", "rewards", "paid", "revenue");
    // Header and rows share the same column widths; change them together or the columns no longer
    // line up.
    for (const auto& [key, c] : report.formats)
        out << fmt::format(
            "{:<18} {:<21} {:>8} {:>6} {:>7} {:>9} {:>6} {:>11} {:>8} {:>5} {:>9.4f}\n", key.first,
            key.second, c.requests, c.fills, c.failed, c.timeouts, c.shows, c.showFailures,
            c.rewards, c.paid, c.revenue);
    out << fmt::format("\n{:<28} {:<18} {:>6} {:>8} {:>5} {:>9}\n", "placement", "network", "shows",
                       "rewards", "paid", "revenue");
    for (const auto& [key, c] : report.placements)
        out << fmt::format("{:<28} {:<18} {:>6} {:>8} {:>5} {:>9.4f}\n", key.first, key.second,
                           c.shows, c.rewards, c.paid, c.revenue);
    out << fmt::format("\n{:<18} {:>12} {:>9}\n", "paid records at", "records", "revenue");
    for (const auto& [service, r] : report.analytics)
        out << fmt::format("{:<18} {:>12} {:>9.4f}\n", service, r.records, r.revenue);
}

}  // namespace platform
