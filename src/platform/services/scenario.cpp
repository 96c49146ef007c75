#include "platform/services/scenario.h"

#include <fstream>
#include <functional>
#include <initializer_list>
#include <vector>

#include "platform/engine/content_error.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

using Json = nlohmann::json;

/// One object of the document, with the dotted path that names it in errors.
class Reader {
public:
    Reader(const Json& value, std::string_view file, std::string path)
        : value_(value), file_(file), path_(std::move(path)) {}

    [[noreturn]] void Fail(std::string_view key, const std::string& message) const {
        throw ContentError(ContentIssue{std::string(file_), "", Field(key), message});
    }
    std::string Field(std::string_view key) const {
        if (key.empty()) return path_;
        return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
    }

    /// Checks that the value is an object with only the known keys.
    const Reader& Object(const std::vector<std::string_view>& known) const {
        if (!value_.is_object()) Fail("", "expected an object");
        for (auto& [key, v] : value_.items()) {
            bool ok = false;
            for (auto k : known)
                ok = ok || k == key;
            if (!ok) Fail(key, "unknown key");
        }
        return *this;
    }

    bool Has(std::string_view key) const { return value_.contains(std::string(key)); }
    const Json& Raw(std::string_view key) const { return value_.at(std::string(key)); }
    Reader Child(std::string_view key) const { return {Raw(key), file_, Field(key)}; }
    const Json& value() const { return value_; }
    std::string_view file() const { return file_; }

    void Bool(std::string_view key, bool& out) const {
        if (!Has(key)) return;
        if (!Raw(key).is_boolean()) Fail(key, "expected true or false");
        out = Raw(key).get<bool>();
    }
    void Number(std::string_view key, double& out, double min = 0) const {
        if (!Has(key)) return;
        if (!Raw(key).is_number()) Fail(key, "expected a number");
        double v = Raw(key).get<double>();
        if (v < min) Fail(key, "expected a number of at least " + Json(min).dump());
        out = v;
    }
    void Text(std::string_view key, std::string& out) const {
        if (!Has(key)) return;
        if (!Raw(key).is_string()) Fail(key, "expected a text");
        out = Raw(key).get<std::string>();
    }
    template <class E>
    void Enum(std::string_view key, bool (*parse)(std::string_view, E&), E& out,
              std::string_view choices) const {
        if (!Has(key)) return;
        if (!Raw(key).is_string() || !parse(Raw(key).get_ref<const std::string&>(), out))
            Fail(key, "expected one of " + std::string(choices));
    }

private:
    const Json& value_;
    std::string_view file_;
    std::string path_;
};

constexpr std::string_view kOutcomes = "\"succeed\", \"fail\", \"throw\", \"never_answer\"";

void ReadOutcome(const Reader& r, std::string_view key, Outcome& out) {
    r.Enum(key, ParseOutcome, out, kOutcomes);
}

void ReadLatency(const Reader& r, std::string_view key, Latency& out) {
    if (!r.Has(key)) return;
    const Json& v = r.Raw(key);
    if (v.is_number()) {
        r.Number(key, out.seconds);
        out.frames = 0;
        return;
    }
    Reader l = r.Child(key);
    l.Object({"seconds", "frames"});
    out = {};
    l.Number("seconds", out.seconds);
    if (l.Has("frames")) {
        if (!l.Raw("frames").is_number_integer() || l.Raw("frames").get<int64_t>() < 0)
            l.Fail("frames", "expected a whole number of at least 0");
        out.frames = l.Raw("frames").get<int64_t>();
    }
}

void ReadCall(const Reader& r, std::string_view key, CallControl& out) {
    if (!r.Has(key)) return;
    if (r.Raw(key).is_string()) {
        ReadOutcome(r, key, out.outcome);
        return;
    }
    Reader c = r.Child(key);
    c.Object({"outcome", "latency"});
    ReadOutcome(c, "outcome", out.outcome);
    ReadLatency(c, "latency", out.latency);
}

void ReadAdBehaviour(const Reader& r, AdBehaviour& ad) {
    if (r.Has("fill") && r.Has("load") && r.Raw("load").is_string())
        r.Fail("fill", "give either \"fill\" or a \"load\" outcome, not both");
    ReadCall(r, "load", ad.load);
    if (r.Has("fill")) {
        bool fill = true;
        r.Bool("fill", fill);
        if (r.Has("load") && r.Raw("load").contains("outcome"))
            r.Fail("fill", "give either \"fill\" or a \"load\" outcome, not both");
        ad.load.outcome = fill ? Outcome::Succeed : Outcome::Fail;
    }
    ReadCall(r, "show", ad.show);
    r.Enum("close", ParseAdCloseMode, ad.close,
           "\"with_reward\", \"without_reward\", \"stay_open\"");
    r.Number("reward_after", ad.rewardAfterSeconds);
    r.Number("close_after", ad.closeAfterSeconds);
    r.Bool("click", ad.click);
    r.Bool("paid", ad.paid);
    r.Number("revenue", ad.revenue);
    r.Text("currency", ad.currency);
    r.Text("reward_type", ad.rewardType);
    r.Number("reward_amount", ad.rewardAmount);
}

std::vector<std::string_view> AdKeys() {
    return {"fill",        "load",          "show",       "close",     "reward_after",
            "close_after", "click",         "paid",       "revenue",   "currency",
            "reward_type", "reward_amount", "load_error", "show_error"};
}

bool ParseFirstErrorCode(std::string_view text, FirstAdErrorCode& out) {
    static constexpr std::pair<FirstAdErrorCode, std::string_view> kCodes[] = {
        {FirstAdErrorCode::InternalError, "InternalError"},
        {FirstAdErrorCode::InvalidRequest, "InvalidRequest"},
        {FirstAdErrorCode::NetworkError, "NetworkError"},
        {FirstAdErrorCode::NoFill, "NoFill"},
        {FirstAdErrorCode::AdAlreadyUsed, "AdAlreadyUsed"}};
    for (auto& [c, name] : kCodes)
        if (name == text) {
            out = c;
            return true;
        }
    return false;
}

bool ParseMediationErrorCode(std::string_view text, MediationErrorCode& out) {
    for (int i = 0; i <= static_cast<int>(MediationErrorCode::NotInitialized); ++i) {
        auto c = static_cast<MediationErrorCode>(i);
        if (MediationErrorCodeName(c) == text) {
            out = c;
            return true;
        }
    }
    return false;
}

void ReadFirstError(const Reader& r, std::string_view key, FirstAdError& out) {
    if (!r.Has(key)) return;
    Reader e = r.Child(key);
    e.Object({"code", "message", "response_info"});
    e.Enum("code", ParseFirstErrorCode, out.code,
           "\"InternalError\", \"InvalidRequest\", \"NetworkError\", \"NoFill\", "
           "\"AdAlreadyUsed\"");
    e.Text("message", out.message);
    e.Text("response_info", out.responseInfo);
}

void ReadMediationError(const Reader& r, std::string_view key, MediationErrorInfo& out) {
    if (!r.Has(key)) return;
    Reader e = r.Child(key);
    e.Object({"code", "message"});
    e.Enum("code", ParseMediationErrorCode, out.code,
           "\"NoFill\", \"NetworkError\", \"NoNetwork\", \"AdLoadFailed\", ...");
    e.Text("message", out.message);
}

void ReadFirstUnit(const Reader& r, FirstAdUnitControls& u) {
    r.Object(AdKeys());
    ReadAdBehaviour(r, u.ad);
    ReadFirstError(r, "load_error", u.loadError);
    ReadFirstError(r, "show_error", u.showError);
}

void ReadMediationUnit(const Reader& r, MediationUnitControls& u) {
    std::vector<std::string_view> keys = AdKeys();
    keys.push_back("network_name");
    r.Object(keys);
    ReadAdBehaviour(r, u.ad);
    ReadMediationError(r, "load_error", u.loadError);
    ReadMediationError(r, "show_error", u.showError);
    r.Text("network_name", u.networkName);
}

/// "formats" with its "all" entry first, then "units".
template <class Format, class Unit>
void ReadFormatsAndUnits(const Reader& network, std::map<Format, Unit>& formats,
                         std::map<std::string, Unit>& units,
                         bool (*parseFormat)(std::string_view, Format&),
                         std::initializer_list<Format> allFormats,
                         void (*readUnit)(const Reader&, Unit&), std::string_view formatNames) {
    if (network.Has("formats")) {
        Reader f = network.Child("formats");
        if (!f.value().is_object()) f.Fail("", "expected an object");
        if (f.Has("all"))
            for (Format fmt : allFormats)
                readUnit(f.Child("all"), formats[fmt]);
        for (auto& [key, v] : f.value().items()) {
            if (key == "all") continue;
            Format fmt;
            if (!parseFormat(key, fmt))
                f.Fail(key,
                       "unknown format; expected \"all\" or one of " + std::string(formatNames));
            readUnit(f.Child(key), formats[fmt]);
        }
    }
    if (network.Has("units")) {
        Reader u = network.Child("units");
        if (!u.value().is_object()) u.Fail("", "expected an object");
        for (auto& [key, v] : u.value().items()) {
            Unit unit;
            readUnit(u.Child(key), unit);
            units[key] = unit;
        }
    }
}

void ReadFirstNetwork(const Reader& r, FirstAdNetworkControls& c) {
    r.Object({"initialize", "formats", "units"});
    ReadCall(r, "initialize", c.initialize);
    ReadFormatsAndUnits<FirstAdFormat, FirstAdUnitControls>(
        r, c.formats, c.units, ParseFirstAdFormat,
        {FirstAdFormat::Banner, FirstAdFormat::SquareBanner, FirstAdFormat::Interstitial,
         FirstAdFormat::Rewarded, FirstAdFormat::RewardedInterstitial, FirstAdFormat::AppOpen},
        ReadFirstUnit,
        "\"banner\", \"square_banner\", \"interstitial\", \"rewarded\", "
        "\"rewarded_interstitial\", \"app_open\"");
}

void ReadMediationNetwork(const Reader& r, MediationNetworkControls& c) {
    r.Object({"initialize", "country_code", "test_mode", "formats", "units"});
    ReadCall(r, "initialize", c.initialize);
    r.Text("country_code", c.configuration.countryCode);
    r.Bool("test_mode", c.configuration.isTestModeEnabled);
    ReadFormatsAndUnits<MediationFormat, MediationUnitControls>(
        r, c.formats, c.units, ParseMediationFormat,
        {MediationFormat::Banner, MediationFormat::MRec, MediationFormat::Interstitial,
         MediationFormat::Rewarded},
        ReadMediationUnit, "\"banner\", \"mrec\", \"interstitial\", \"rewarded\"");
}

void ReadConsent(const Reader& r, ConsentControls& c) {
    r.Object({"geography", "form_available", "answer", "update", "load_form", "show_form"});
    r.Enum("geography", ParseConsentGeography, c.geography, "\"eea\", \"not_eea\"");
    r.Bool("form_available", c.formAvailable);
    if (r.Has("answer")) {
        std::string answer;
        r.Text("answer", answer);
        if (answer == "accept_all") {
            c.purposeConsents = kConsentAcceptAll;
        } else if (answer == "reject_all") {
            c.purposeConsents = kConsentRejectAll;
        } else {
            for (char ch : answer)
                if (ch != '0' && ch != '1')
                    r.Fail("answer",
                           "expected \"accept_all\", \"reject_all\" or a text of 0 and 1 "
                           "(one per purpose)");
            c.purposeConsents = answer;
        }
    }
    ReadCall(r, "update", c.update);
    ReadCall(r, "load_form", c.loadForm);
    ReadCall(r, "show_form", c.showForm);
}

void ReadRemoteConfig(const Reader& r, RemoteConfigControls& c) {
    r.Object({"dependencies", "check_dependencies", "set_defaults", "fetch", "fetch_outcome",
              "throttle_seconds", "activate", "values"});
    r.Enum("dependencies", ParseDependencyStatus, c.dependencies,
           "\"Available\", \"UnavailableMissing\", \"UnavailableUpdaterequired\", ...");
    ReadCall(r, "check_dependencies", c.checkDependencies);
    ReadCall(r, "set_defaults", c.setDefaults);
    ReadCall(r, "fetch", c.fetch);
    r.Enum("fetch_outcome", ParseFetchOutcome, c.fetchOutcome,
           "\"success\", \"throttled\", \"pending\", \"failed\"");
    r.Number("throttle_seconds", c.throttleSeconds);
    if (r.Has("values")) {
        Reader v = r.Child("values");
        if (!v.value().is_object()) v.Fail("", "expected an object");
        for (auto& [key, value] : v.value().items()) {
            if (value.is_string())
                c.values[key] = value.get<std::string>();
            else if (value.is_boolean() || value.is_number())
                c.values[key] = value.dump();
            else
                v.Fail(key, "expected a text, a number or true/false");
        }
    }
}

void ReadAnalytics(const Reader& r, AnalyticsControls& c) {
    r.Object({"start", "events"});
    ReadOutcome(r, "start", c.start);
    ReadOutcome(r, "events", c.events);
}

void ReadReview(const Reader& r, ReviewControls& c) {
    r.Object({"request", "request_error", "launch", "launch_error"});
    constexpr std::string_view codes =
        "\"ServiceNotAvailable\", \"NetworkError\", \"InvalidRequest\", \"InternalError\"";
    ReadCall(r, "request", c.request);
    r.Enum("request_error", ParseReviewErrorCode, c.requestError, codes);
    ReadCall(r, "launch", c.launch);
    r.Enum("launch_error", ParseReviewErrorCode, c.launchError, codes);
}

void ReadReachability(const Reader& r, ReachabilityTimeline& out) {
    const Json& list = r.Raw("reachability");
    if (!list.is_array()) r.Fail("reachability", "expected a list of {\"at\", \"state\"}");
    std::vector<ReachabilityTimeline::Change> changes;
    for (size_t i = 0; i < list.size(); ++i) {
        Reader e(list[i], r.file(), "reachability[" + std::to_string(i) + "]");
        e.Object({"at", "state"});
        if (!e.Has("at") || !e.Has("state")) e.Fail("", "needs both \"at\" and \"state\"");
        ReachabilityTimeline::Change c;
        e.Number("at", c.at);
        e.Enum("state", ParseNetworkReachability, c.state, "\"none\", \"carrier\", \"wifi\"");
        changes.push_back(c);
    }
    out = ReachabilityTimeline(std::move(changes));
}

}  // namespace

Scenario ParseScenario(const nlohmann::json& document, std::string_view file) {
    Reader top(document, file, "");
    top.Object({"description", "reachability", "first_ad_network", "mediation_network", "consent",
                "remote_config", "remote_analytics", "game_analytics", "attribution",
                "second_analytics", "review"});
    Scenario s;
    s.file = file;
    top.Text("description", s.description);
    if (top.Has("reachability")) ReadReachability(top, s.reachability);
    if (top.Has("first_ad_network"))
        ReadFirstNetwork(top.Child("first_ad_network"), s.firstAdNetwork);
    if (top.Has("mediation_network"))
        ReadMediationNetwork(top.Child("mediation_network"), s.mediationNetwork);
    if (top.Has("consent")) ReadConsent(top.Child("consent"), s.consent);
    if (top.Has("remote_config")) ReadRemoteConfig(top.Child("remote_config"), s.remoteConfig);
    if (top.Has("remote_analytics"))
        ReadAnalytics(top.Child("remote_analytics"), s.remoteAnalytics);
    if (top.Has("game_analytics")) ReadAnalytics(top.Child("game_analytics"), s.gameAnalytics);
    if (top.Has("attribution")) ReadAnalytics(top.Child("attribution"), s.attribution);
    if (top.Has("second_analytics"))
        ReadAnalytics(top.Child("second_analytics"), s.secondAnalytics);
    if (top.Has("review")) ReadReview(top.Child("review"), s.review);
    return s;
}

Scenario LoadScenario(const fs::path& file) {
    std::ifstream in(file);
    if (!in) throw ContentError(ContentIssue{file.string(), "", "", "cannot be read"});
    Json doc;
    try {
        doc = Json::parse(in);
    } catch (const Json::parse_error& e) {
        throw ContentError(
            ContentIssue{file.string(), "", "", std::string("is not valid JSON: ") + e.what()});
    }
    return ParseScenario(doc, file.string());
}

fs::path ResolveScenarioPath(const fs::path& file, const fs::path& contentDir) {
    if (fs::exists(file) || file.is_absolute()) return file;
    fs::path inContent = contentDir / "scenarios" / file;
    if (fs::exists(inContent)) return inContent;
    if (file.extension() != ".json") {
        fs::path withExt = inContent;
        withExt += ".json";
        if (fs::exists(withExt)) return withExt;
    }
    return file;
}

}  // namespace platform
