#include "platform/services/scenario.h"

#include <fstream>
#include <functional>
#include <initializer_list>
#include <vector>

#include "platform/engine/content_reader.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

using Json = nlohmann::json;
using Node = ContentNode;

// Only the wording handed to Enum beside the parser; ParseOutcome decides what is accepted, so the
// two must be kept in step.
constexpr std::string_view kOutcomes = "\"succeed\", \"fail\", \"throw\", \"never_answer\"";
/// Longest latency, game seconds (a day: anything longer never answers in a run).
constexpr double kMaxSeconds = 86400;

void ReadOutcome(const Node& r, std::string_view key, Outcome& out) {
    r.Enum(key, out, ParseOutcome, kOutcomes);
}

// Accepts a bare number of seconds or an object with "seconds" and "frames". An absent key leaves
// the caller's default latency alone.
void ReadLatency(const Node& r, std::string_view key, Latency& out) {
    auto l = r.Child(key);
    if (!l) return;
    if (l->value().is_number()) {
        // Frames are cleared so that the number replaces a default given in frames: 0.5 over
        // Latency::Frames(1) becomes half a second and no frames.
        if (l->AsNumber(out.seconds, 0, kMaxSeconds)) out.frames = 0;
        return;
    }
    if (!l->Object({"seconds", "frames"})) return;
    // Starts from a fresh Latency, so the object form replaces the old one as a whole: {"frames":
    // 3} does not keep the seconds that `out` held before.
    Latency read;
    l->Number("seconds", read.seconds, 0, kMaxSeconds);
    l->Int("frames", read.frames, 0, 1'000'000'000);
    out = read;
}

// A string is short for the outcome and keeps the default latency: "fetch": "throw" changes
// nothing else. The object form may give either part, so {"latency": 2} keeps the outcome.
void ReadCall(const Node& r, std::string_view key, CallControl& out) {
    auto c = r.Child(key);
    if (!c) return;
    if (c->value().is_string()) {
        // Reads through the parent and the key, since ReadOutcome looks its value up by key.
        ReadOutcome(r, key, out.outcome);
        return;
    }
    if (!c->Object({"outcome", "latency"})) return;
    ReadOutcome(*c, "outcome", out.outcome);
    ReadLatency(*c, "latency", out.latency);
}

// Overlays the keys present on `ad`, which may already carry settings from an "all" entry. The
// callers check the node against AdKeys first.
void ReadAdBehaviour(const Node& r, AdBehaviour& ad) {
    auto load = r.Child("load");
    // Only a "load" that states an outcome clashes with "fill"; one with just a latency may stand
    // beside it.
    if (r.Has("fill") && load && (load->value().is_string() || load->Has("outcome")))
        r.Issue("fill", "give either \"fill\" or a \"load\" outcome, not both");
    ReadCall(r, "load", ad.load);
    bool fill = true;
    // Must follow the reading of "load", because it overrides the outcome only: "fill": false with
    // "load": {"latency": 2} gives a Fail after two seconds.
    if (r.Bool("fill", fill)) ad.load.outcome = fill ? Outcome::Succeed : Outcome::Fail;
    ReadCall(r, "show", ad.show);
    r.Enum("close", ad.close, ParseAdCloseMode,
           "\"with_reward\", \"without_reward\", \"stay_open\", \"user_closes\"");
    r.Number("reward_after", ad.rewardAfterSeconds, 0, kMaxSeconds);
    r.Number("close_after", ad.closeAfterSeconds, 0, kMaxSeconds);
    r.Number("close_button_after", ad.closeButtonAfterSeconds, 0, kMaxSeconds);
    if (r.Has("misbehave"))
        for (const Node& item : r.List("misbehave")) {
            std::string name;
            if (item.AsString(name) && !SetAdMisbehaviour(name, ad.misbehaviour))
                item.Issue(
                    "expected one of \"reward_twice\", \"close_twice\", \"reward_after_close\", "
                    "\"reward_never\", \"show_before_load_answer\"");
        }
    r.Number("late_callbacks", ad.misbehaviour.lateSeconds, 0, kMaxSeconds);
    r.Bool("click", ad.click);
    r.Bool("paid", ad.paid);
    r.Number("revenue", ad.revenue, 0);
    r.String("currency", ad.currency);
    r.String("reward_type", ad.rewardType);
    r.Number("reward_amount", ad.rewardAmount, 0);
}

// The key list that the unit readers pass to Object. It also holds "load_error" and "show_error",
// which those readers handle themselves as the error type differs per network. A key added to
// ReadAdBehaviour belongs here too. It is returned as a vector so that the mediation reader can
// append its own key.
std::vector<std::string_view> AdKeys() {
    return {"fill",
            "load",
            "show",
            "close",
            "reward_after",
            "close_after",
            "close_button_after",
            "misbehave",
            "late_callbacks",
            "click",
            "paid",
            "revenue",
            "currency",
            "reward_type",
            "reward_amount",
            "load_error",
            "show_error"};
}

// Fills only the parts of the error that are given, so a lone "message" keeps the default code.
void ReadFirstError(const Node& r, std::string_view key, FirstAdError& out) {
    auto e = r.Child(key);
    if (!e || !e->Object({"code", "message", "response_info"})) return;
    e->Enum("code", out.code, ParseFirstAdErrorCode,
            "\"InternalError\", \"InvalidRequest\", \"NetworkError\", \"NoFill\", "
            "\"AdAlreadyUsed\"");
    e->String("message", out.message);
    e->String("response_info", out.responseInfo);
}

void ReadMediationError(const Node& r, std::string_view key, MediationErrorInfo& out) {
    auto e = r.Child(key);
    if (!e || !e->Object({"code", "message"})) return;
    e->Enum("code", out.code, ParseMediationErrorCode,
            "\"NoFill\", \"NetworkError\", \"NoNetwork\", \"AdLoadFailed\", ...");
    e->String("message", out.message);
}

void ReadFirstUnit(const Node& r, FirstAdUnitControls& u) {
    if (!r.Object(AdKeys())) return;
    ReadAdBehaviour(r, u.ad);
    ReadFirstError(r, "load_error", u.loadError);
    ReadFirstError(r, "show_error", u.showError);
}

void ReadMediationUnit(const Node& r, MediationUnitControls& u) {
    std::vector<std::string_view> keys = AdKeys();
    keys.push_back("network_name");
    if (!r.Object(keys)) return;
    ReadAdBehaviour(r, u.ad);
    ReadMediationError(r, "load_error", u.loadError);
    ReadMediationError(r, "show_error", u.showError);
    r.String("network_name", u.networkName);
}

/// "formats" with its "all" entry first, then "units".
template <class Format, class Unit>
void ReadFormatsAndUnits(const Node& network, std::map<Format, Unit>& formats,
                         std::map<std::string, Unit>& units,
                         bool (*parseFormat)(std::string_view, Format&),
                         std::initializer_list<Format> allFormats,
                         void (*readUnit)(const Node&, Unit&), std::string_view formatNames) {
    if (auto f = network.ChildObject("formats")) {
        // Applied before the named formats whatever their order in the file, so that these can
        // refine it. With "all": {"close_after": 5} and "banner": {"fill": false}, the banner
        // fails to load and still has close_after 5.
        if (auto all = f->Child("all"))
            for (Format fmt : allFormats)
                readUnit(*all, formats[fmt]);
        for (auto& [key, unit] : f->Entries()) {
            // Already applied above, and not a name that the format parser should be asked about.
            if (key == "all") continue;
            Format fmt;
            // `fmt` has no value until the parser succeeds, so an unknown name must skip the
            // lookup below.
            if (!parseFormat(key, fmt)) {
                unit.Issue("unknown format; expected \"all\" or one of " +
                           std::string(formatNames));
                continue;
            }
            // formats[fmt] returns the entry that "all" may have filled, or creates one with
            // defaults.
            readUnit(unit, formats[fmt]);
        }
    }
    if (auto u = network.ChildObject("units"))
        for (auto& [key, node] : u->Entries()) {
            // A unit starts from the type's defaults, not from its format's entry, so settings
            // under "formats" have to be repeated here if they are wanted in the unit's own
            // controls.
            Unit unit;
            readUnit(node, unit);
            units[key] = unit;
        }
}

void ReadFirstNetwork(const Node& r, FirstAdNetworkControls& c) {
    if (!r.Object({"initialize", "formats", "units"})) return;
    ReadCall(r, "initialize", c.initialize);
    ReadFormatsAndUnits<FirstAdFormat, FirstAdUnitControls>(
        r, c.formats, c.units, ParseFirstAdFormat,
        {FirstAdFormat::Banner, FirstAdFormat::SquareBanner, FirstAdFormat::Interstitial,
         FirstAdFormat::Rewarded, FirstAdFormat::RewardedInterstitial, FirstAdFormat::AppOpen},
        ReadFirstUnit,
        "\"banner\", \"square_banner\", \"interstitial\", \"rewarded\", "
        "\"rewarded_interstitial\", \"app_open\"");
}

void ReadMediationNetwork(const Node& r, MediationNetworkControls& c) {
    if (!r.Object({"initialize", "country_code", "test_mode", "formats", "units"})) return;
    ReadCall(r, "initialize", c.initialize);
    r.String("country_code", c.configuration.countryCode);
    r.Bool("test_mode", c.configuration.isTestModeEnabled);
    ReadFormatsAndUnits<MediationFormat, MediationUnitControls>(
        r, c.formats, c.units, ParseMediationFormat,
        {MediationFormat::Banner, MediationFormat::MRec, MediationFormat::Interstitial,
         MediationFormat::Rewarded},
        ReadMediationUnit, "\"banner\", \"mrec\", \"interstitial\", \"rewarded\"");
}

void ReadConsent(const Node& r, ConsentControls& c) {
    if (!r.Object({"geography", "form_available", "answer", "update", "load_form", "show_form"}))
        return;
    r.Enum("geography", c.geography, ParseConsentGeography, "\"eea\", \"not_eea\"");
    r.Bool("form_available", c.formAvailable);
    std::string answer;
    // The two words map to prepared consent strings; other text is taken as it stands if it
    // consists of 0 and 1. "1011" is stored unchanged, while "10x1" is reported and leaves the
    // default consents.
    if (r.String("answer", answer)) {
        if (answer == "accept_all") {
            c.purposeConsents = kConsentAcceptAll;
        } else if (answer == "reject_all") {
            c.purposeConsents = kConsentRejectAll;
        } else if (answer.find_first_not_of("01") != std::string::npos) {
            r.Issue("answer",
                    "expected \"accept_all\", \"reject_all\" or a string of 0 and 1 (one per "
                    "purpose)");
        } else {
            c.purposeConsents = answer;
        }
    }
    ReadCall(r, "update", c.update);
    ReadCall(r, "load_form", c.loadForm);
    ReadCall(r, "show_form", c.showForm);
}

void ReadRemoteConfig(const Node& r, RemoteConfigControls& c) {
    if (!r.Object({"dependencies", "check_dependencies", "set_defaults", "fetch", "fetch_outcome",
                   "throttle_seconds", "activate", "values"}))
        return;
    r.Enum("dependencies", c.dependencies, ParseDependencyStatus,
           "\"Available\", \"UnavailableMissing\", \"UnavailableUpdaterequired\", ...");
    ReadCall(r, "check_dependencies", c.checkDependencies);
    ReadCall(r, "set_defaults", c.setDefaults);
    ReadCall(r, "fetch", c.fetch);
    r.Enum("fetch_outcome", c.fetchOutcome, ParseFetchOutcome,
           "\"success\", \"throttled\", \"pending\", \"failed\"");
    r.Number("throttle_seconds", c.throttleSeconds, 0, kMaxSeconds);
    ReadCall(r, "activate", c.activate);
    if (auto v = r.ChildObject("values"))
        for (auto& [key, value] : v->Entries()) {
            // Values are kept as texts, as the service serves them. Strings are taken directly
            // because dump() would wrap them in quotes; for the rest dump() gives the text, so
            // true becomes "true" and 0.5 becomes "0.5". Null, lists and objects are reported.
            if (value.value().is_string())
                c.values[key] = value.value().get<std::string>();
            else if (value.value().is_boolean() || value.value().is_number())
                c.values[key] = value.value().dump();
            else
                value.Issue("expected a string, a number or true/false");
        }
}

// Shared by four sections of the scenario. Its two keys are bare outcomes without a latency, so
// the object form that ReadCall takes does not apply.
void ReadAnalytics(const Node& r, AnalyticsControls& c) {
    if (!r.Object({"start", "events"})) return;
    ReadOutcome(r, "start", c.start);
    ReadOutcome(r, "events", c.events);
}

void ReadReview(const Node& r, ReviewControls& c) {
    if (!r.Object({"request", "request_error", "launch", "launch_error"})) return;
    constexpr std::string_view codes =
        "\"ServiceNotAvailable\", \"NetworkError\", \"InvalidRequest\", \"InternalError\"";
    ReadCall(r, "request", c.request);
    r.Enum("request_error", c.requestError, ParseReviewErrorCode, codes);
    ReadCall(r, "launch", c.launch);
    r.Enum("launch_error", c.launchError, ParseReviewErrorCode, codes);
}

void ReadReachability(const Node& list, ReachabilityTimeline& out) {
    if (!list.value().is_array()) {
        list.Issue("expected a list of {\"at\", \"state\"}");
        return;
    }
    // Collected aside and handed over at the end, so the list replaces the earlier timeline
    // instead of adding to it.
    std::vector<ReachabilityTimeline::Change> changes;
    for (const Node& e : list.Items()) {
        if (!e.Object({"at", "state"})) continue;
        e.Require({"at", "state"});
        ReachabilityTimeline::Change c;
        e.Number("at", c.at, 0, kMaxSeconds);
        e.Enum("state", c.state, ParseNetworkReachability, "\"none\", \"carrier\", \"wifi\"");
        changes.push_back(c);
    }
    out = ReachabilityTimeline(std::move(changes));
}

// True only when `out` was written. A text that does not parse is reported and leaves `out` as it
// was.
bool ReadDate(const Node& n, std::string_view key, std::optional<DateTime>& out) {
    std::string text;
    if (!n.String(key, text)) return false;
    if (auto t = ParseDateTime(text)) {
        out = *t;
        return true;
    }
    n.Issue(key, "expected a date and time \"2026-05-01T10:00:00Z\"");
    return false;
}

void ReadClock(const Node& n, WallClockControls& out) {
    if (!n.Object({"start", "utc_offset_minutes", "changes"})) return;
    ReadDate(n, "start", out.start);
    int offset = 0;
    // Stored only when the key was read, so the local 0 does not pass for a chosen offset. The
    // range is 840 minutes either way; 120 means two hours ahead of UTC.
    if (n.Int("utc_offset_minutes", offset, -14 * 60, 14 * 60)) out.utcOffsetMinutes = offset;
    for (const Node& e : n.List("changes")) {
        if (!e.Object({"at", "set", "advance_seconds"})) continue;
        e.Require({"at"});
        WallClockControls::Change c;
        e.Number("at", c.at, 0, kMaxSeconds);
        // Equal answers mean both keys or neither, and a change needs exactly one: either a jump
        // to a date or a shift by seconds.
        if (e.Has("set") == e.Has("advance_seconds")) {
            e.Issue("needs one of \"set\" and \"advance_seconds\"");
            continue;
        }
        double seconds = 0;
        // A date that fails to parse drops the change, so no entry without an effect reaches the
        // list.
        if (e.Has("set") && !ReadDate(e, "set", c.set)) continue;
        if (e.Has("advance_seconds")) {
            // Bounds a shift to 366 days, 31,622,400 seconds, in either direction; a negative one
            // turns the clock back.
            constexpr double kYear = 366 * 86400.0;
            if (!e.Number("advance_seconds", seconds, -kYear, kYear)) continue;
            c.advance = TimeSpan::FromSeconds(seconds);
        }
        out.changes.push_back(c);
    }
}

}  // namespace

// Appends problems to `issues` and still returns what could be read, so the caller must look at
// the list before relying on the result.
Scenario ParseScenario(const nlohmann::json& document, std::string_view file,
                       std::vector<ContentIssue>& issues) {
    Scenario s;
    s.file = file;
    Node top(document, std::string(file), issues);
    // When this check fails, no section is read and the scenario goes back with defaults and its
    // file name.
    if (!top.Object({"description", "reachability", "clock", "first_ad_network",
                     "mediation_network", "consent", "remote_config", "remote_analytics",
                     "game_analytics", "attribution", "second_analytics", "review"}))
        return s;
    top.String("description", s.description);
    // The sections are independent and optional: a missing one leaves its part of the scenario at
    // the defaults.
    if (auto r = top.Child("reachability")) ReadReachability(*r, s.reachability);
    if (auto n = top.Child("clock")) ReadClock(*n, s.clock);
    if (auto n = top.Child("first_ad_network")) ReadFirstNetwork(*n, s.firstAdNetwork);
    if (auto n = top.Child("mediation_network")) ReadMediationNetwork(*n, s.mediationNetwork);
    if (auto n = top.Child("consent")) ReadConsent(*n, s.consent);
    if (auto n = top.Child("remote_config")) ReadRemoteConfig(*n, s.remoteConfig);
    if (auto n = top.Child("remote_analytics")) ReadAnalytics(*n, s.remoteAnalytics);
    if (auto n = top.Child("game_analytics")) ReadAnalytics(*n, s.gameAnalytics);
    if (auto n = top.Child("attribution")) ReadAnalytics(*n, s.attribution);
    if (auto n = top.Child("second_analytics")) ReadAnalytics(*n, s.secondAnalytics);
    if (auto n = top.Child("review")) ReadReview(*n, s.review);
    return s;
}

// For callers without a list of their own: a single issue is enough to throw, and the exception
// takes over all that were found.
Scenario ParseScenario(const nlohmann::json& document, std::string_view file) {
    std::vector<ContentIssue> issues;
    Scenario s = ParseScenario(document, file, issues);
    if (!issues.empty()) throw ContentError(std::move(issues));
    return s;
}

std::optional<Scenario> LoadScenario(const fs::path& file, std::vector<ContentIssue>& issues) {
    // The caller's list may already hold issues from other files, so success means that the count
    // has not grown, not that the list is empty. With two issues on entry and none from this file,
    // the scenario is still returned.
    const size_t before = issues.size();
    auto doc = ReadJsonFile(file, issues);
    if (!doc) return std::nullopt;
    Scenario s = ParseScenario(*doc, file.string(), issues);
    if (issues.size() != before) return std::nullopt;
    return s;
}

Scenario LoadScenario(const fs::path& file) {
    std::vector<ContentIssue> issues;
    auto s = LoadScenario(file, issues);
    if (!s) throw ContentError(std::move(issues));
    // The move is spelled out because `s` is an optional: returning *s plainly would copy the
    // scenario.
    return std::move(*s);
}

// Tries the path as given, then contentDir/scenarios, then the same place with ".json" added, so
// "offline" can find scenarios/offline.json. An existing path as given wins over a content file of
// the same name, and an absolute path is returned even if nothing is there.
fs::path ResolveScenarioPath(const fs::path& file, const fs::path& contentDir) {
    if (fs::exists(file) || file.is_absolute()) return file;
    fs::path inContent = contentDir / "scenarios" / file;
    if (fs::exists(inContent)) return inContent;
    if (file.extension() != ".json") {
        fs::path withExt = inContent;
        // Appends instead of replacing an extension, so "night.v2" becomes "night.v2.json".
        withExt += ".json";
        if (fs::exists(withExt)) return withExt;
    }
    // Nothing matched: the path goes back unchanged, so a later load works with the name the
    // caller gave.
    return file;
}

}  // namespace platform
