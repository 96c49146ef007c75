// scenario.h: a stand-in scenario: how every outside service behaves in one run (fill per
// network and format, latencies, failures, remote values, consent geography, reachability over
// time). `sniper sim --scenario FILE` picks one; content/scenarios/ ships the usual cases. A
// missing section or key keeps the stand-in's default, so `{}` is the default scenario: every
// service up with short latencies.
//
// The file (every key optional; unknown keys are errors, so a typo cannot silently do nothing):
//   {
//     "description": "text",
//     "reachability": [{"at": 0, "state": "wifi"}, {"at": 30, "state": "none"}],  // engine real s
//     "clock": {"start": "2026-05-01T10:00:00Z", "utc_offset_minutes": 120,
//               "changes": [{"at": 5, "set": "2026-05-01T23:50:00Z"},
//                           {"at": 10, "advance_seconds": 86400}]},  // the device's wall clock
//     "first_ad_network": {
//       "initialize": CALL,
//       "formats": {"all": AD, "banner": AD, "square_banner": AD, "interstitial": AD,
//                   "rewarded": AD, "rewarded_interstitial": AD, "app_open": AD},
//       "units": {"<ad-unit id>": AD}
//     },
//     "mediation_network": {
//       "initialize": CALL, "country_code": "DE", "test_mode": false,
//       "formats": {"all": AD, "banner": AD, "mrec": AD, "interstitial": AD, "rewarded": AD},
//       "units": {"<ad-unit id>": AD}
//     },
//     "consent": {"geography": "eea" | "not_eea", "form_available": true,
//                 "answer": "accept_all" | "reject_all" | "<one 0/1 per purpose>",
//                 "update": CALL, "load_form": CALL, "show_form": CALL},
//     "remote_config": {"dependencies": "Available" | "UnavailableMissing" | ...,
//                       "check_dependencies": CALL, "set_defaults": CALL, "fetch": CALL,
//                       "fetch_outcome": "success" | "throttled" | "pending" | "failed",
//                       "throttle_seconds": 3600, "activate": CALL,
//                       "values": {"AdTime": "30", "ShowVerbose": true}},
//     "remote_analytics" | "game_analytics" | "attribution" | "second_analytics":
//                      {"start": OUTCOME, "events": OUTCOME},
//     "review": {"request": CALL, "request_error": "ServiceNotAvailable", "launch": CALL,
//                "launch_error": "InternalError"}
//   }
//   OUTCOME: "succeed" | "fail" | "throw" | "never_answer"
//   CALL:    OUTCOME, or {"outcome": OUTCOME, "latency": SECONDS | {"seconds": s, "frames": n}}
//   AD:      {"fill": bool, "load": CALL, "show": CALL, "close": "with_reward" |
//             "without_reward" | "stay_open" | "user_closes", "reward_after": s,
//             "close_after": s, "close_button_after": s, "misbehave": ["reward_twice" |
//             "close_twice" | "reward_after_close" | "reward_never" | "show_before_load_answer"],
//             "late_callbacks": s, "click": bool,
//             "paid": bool, "revenue": currency units, "currency": "USD", "reward_type": "coins",
//             "reward_amount": 1, "load_error": ERROR, "show_error": ERROR,
//             mediation only: "network_name": "AppLovin"}
//   ERROR:   {"code": the network's code name ("NoFill", "NetworkError", ...), "message": "..."}
// "fill": false is "load": "fail" with the unit's no-fill error. Format "all" applies to every
// format before the format's own entry.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/device/wall_clock.h"
#include "platform/engine/content_error.h"
#include "platform/services/call_control.h"
#include "platform/services/consent_stand_in.h"
#include "platform/services/first_ad_network_stand_in.h"
#include "platform/services/mediation_network_stand_in.h"
#include "platform/services/reachability.h"
#include "platform/services/remote_config_stand_in.h"
#include "platform/services/review_stand_in.h"

namespace platform {

struct Scenario {
    /// The file it came from ("" when built in code).
    std::string file;
    std::string description;
    ReachabilityTimeline reachability;
    WallClockControls clock;
    FirstAdNetworkControls firstAdNetwork;
    MediationNetworkControls mediationNetwork;
    ConsentControls consent;
    RemoteConfigControls remoteConfig;
    AnalyticsControls remoteAnalytics;
    AnalyticsControls gameAnalytics;
    AnalyticsControls attribution;
    AnalyticsControls secondAnalytics;
    ReviewControls review;
};

/// Reads a scenario document; every problem goes to `issues`, naming `file` and the field
/// ("first_ad_network.formats.banner.fill"), and leaves that setting at its default.
Scenario ParseScenario(const nlohmann::json& document, std::string_view file,
                       std::vector<ContentIssue>& issues);
/// ParseScenario that throws ContentError listing every problem.
Scenario ParseScenario(const nlohmann::json& document, std::string_view file);
/// Reads a scenario file; nullopt when it has any problem (each one in `issues`).
std::optional<Scenario> LoadScenario(const std::filesystem::path& file,
                                     std::vector<ContentIssue>& issues);
/// LoadScenario that throws ContentError listing every problem.
Scenario LoadScenario(const std::filesystem::path& file);
/// `file` itself when it exists; else, for a relative name, `<contentDir>/scenarios/<file>`
/// (with ".json" added when missing). Returns `file` unchanged when nothing matches.
std::filesystem::path ResolveScenarioPath(const std::filesystem::path& file,
                                          const std::filesystem::path& contentDir);

}  // namespace platform
