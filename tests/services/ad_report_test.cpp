// `sniper ads`: the ad networks' calls reach their files run by run, and the report counts
// requests, fills, time-outs, shows, rewards and revenue per format and placement from them.
#include <fstream>
#include <sstream>

#include "platform/services/ad_report.h"
#include "services/services_test_support.h"

namespace platform::testing {
namespace {

using Json = nlohmann::ordered_json;

// Writes one JSON object per line and appends, so a second call for the same file adds to it
// instead of replacing it.
void Write(const std::filesystem::path& file, const std::vector<Json>& lines) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::app);
    for (const Json& line : lines)
        out << line.dump() << '\n';
}

// The service is "x" in each record, so the report can only tell the networks apart by the file a
// record is in.
Json Call(std::string call, double t, Json params = Json::object()) {
    return {{"service", "x"},
            {"call", std::move(call)},
            {"params", std::move(params)},
            {"game_time", t}};
}

// Without a placement the key is left out altogether, as in the load records below.
Json Unit(std::string format, std::string placement = "") {
    Json p = {{"format", std::move(format)}, {"ad_unit_id", "****1234"}};
    if (!placement.empty()) p["placement"] = std::move(placement);
    return p;
}

TEST(AdReport, CountsPerFormatAndPlacementWithTimeOutsPerRun) {
    TempDir dir;
    Json paid = Unit("REWARDED", "OnRevive");
    paid["revenue"] = 0.02;
    // The first run has a failed load, a late fill that is shown, paid and rewarded, and a load
    // left open. The second RunStarted sets the clock back to 0, and its only load is filled in
    // half a second.
    Write(CallLog::FileFor(dir.path(), service_names::kMediationNetwork),
          {Call("RunStarted", 0), Call("LoadAd", 1, Unit("REWARDED")),
           Call("Answer.LoadFailed", 1.5, Unit("REWARDED")), Call("LoadAd", 3.5, Unit("REWARDED")),
           Call("Answer.Loaded", 10, Unit("REWARDED")),  // 6.5 s late: a time-out
           Call("ShowAd", 12, Unit("REWARDED", "OnRevive")), Call("Answer.Paid", 12.1, paid),
           Call("Answer.Reward", 13.6, Unit("REWARDED", "OnRevive")),
           Call("LoadAd", 20, Unit("REWARDED")),  // never answered in its run
           Call("RunStarted", 0), Call("LoadAd", 1, Unit("REWARDED")),
           Call("Answer.Loaded", 1.5, Unit("REWARDED"))});
    // This file repeats the same two runs. The report must still say 2, not the 4 start records
    // found in both files.
    Write(CallLog::FileFor(dir.path(), service_names::kFirstAdNetwork),
          {Call("RunStarted", 0), Call("RunStarted", 0)});
    Write(Outbox::FileFor(dir.path(), service_names::kAttribution),
          {{{"kind", "ad_revenue"}, {"name", "applovin_max_sdk"}, {"params", {{"revenue", 0.02}}}},
           {{"kind", "event"}, {"name", "session"}}});

    // The 5 is the time-out limit in seconds that the fill after 6.5 s exceeds.
    const AdReport r = ReadAdReport(dir.path(), 5);
    EXPECT_EQ(r.runs, 2);
    const AdReport::Counts& c =
        r.formats.at({std::string(service_names::kMediationNetwork), "REWARDED"});
    // The loads at 1, 3.5 and 20 in the first run and at 1 in the second make four.
    EXPECT_EQ(c.requests, 4);
    // The late answer at 10 still counts as a fill, besides being a time-out.
    EXPECT_EQ(c.fills, 2);
    EXPECT_EQ(c.failed, 1);
    // One is the load answered after 6.5 s, the other the load at 20 that its run never answered.
    // The load that failed after 0.5 s is not among them.
    EXPECT_EQ(c.timeouts, 2);
    EXPECT_EQ(c.shows, 1);
    EXPECT_EQ(c.rewards, 1);
    EXPECT_EQ(c.paid, 1);
    EXPECT_DOUBLE_EQ(c.revenue, 0.02);
    const AdReport::Counts& p =
        r.placements.at({"OnRevive", std::string(service_names::kMediationNetwork)});
    EXPECT_EQ(p.shows, 1);
    EXPECT_EQ(p.rewards, 1);
    EXPECT_DOUBLE_EQ(p.revenue, 0.02);
    // Of the two outbox records only the ad_revenue one is counted; the session event is not.
    EXPECT_EQ(r.analytics.at(std::string(service_names::kAttribution)).records, 1);

    std::ostringstream out;
    PrintAdReport(r, 5, out);
    EXPECT_NE(out.str().find("OnRevive"), std::string::npos);
}

TEST(AdReport, AnEngineWithADataDirKeepsTheNetworksCallsRunByRun) {
    TempDir dir;
    // The engine is destroyed at the end of each pass, so the second one opens a directory that
    // already holds the first one's files.
    for (int run = 0; run < 2; ++run) {
        EngineConfig config;
        config.dataDir = dir.path();
        Engine engine(config);
        auto& services = engine.Module<Services>();
        services.firstAdNetwork().SetEventsOnMainThread(false);
        services.mediationNetwork().SetSdkKey("k");
    }
    const AdReport r = ReadAdReport(dir.path(), 5);
    // Two runs are found only if the second engine appended to the log instead of starting it
    // afresh.
    EXPECT_EQ(r.runs, 2);
    std::ifstream in(CallLog::FileFor(dir.path(), service_names::kMediationNetwork));
    std::string first;
    std::getline(in, first);
    // The start marker has to come before the calls made above, since the report splits runs at
    // it.
    EXPECT_EQ(nlohmann::json::parse(first).value("call", ""), CallLog::kRunStarted);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "calls" / "game-analytics.jsonl"))
        << "only the ad networks' calls are kept";
}

}  // namespace
}  // namespace platform::testing
