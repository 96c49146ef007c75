/*
 * Turns `services.json` documents into a ServiceSettings value. Loading parses the content file
 * and the override in the data directory separately, so that each problem names the file it is in,
 * then merges the two and parses the result for the values it returns. Problems are collected in a
 * list, and a bad field is skipped while the rest are still read; the overloads without a list
 * throw ContentError with everything found. Parsing, ToString and RegisterSecrets each spell out
 * the fields by hand, so a new setting has to be added to each of them that concerns it.
 */
#include "platform/services/service_settings.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include "platform/engine/content_reader.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

using Json = nlohmann::json;

using FormCheck = bool (*)(std::string_view);

// True for an empty string as well, so the form checks below test the length themselves. The cast
// to unsigned char matters because the ctype functions are undefined for negative values, which a
// plain char above 127 can become.
bool AllOf(std::string_view s, int (*pred)(int)) {
    for (char c : s)
        if (!pred(static_cast<unsigned char>(c))) return false;
    return true;
}

// Returns int rather than bool so that it fits AllOf's predicate type, the same as ::isdigit.
// Uppercase "A" to "F" are refused.
int IsLowerHex(int c) {
    return std::isdigit(c) || (c >= 'a' && c <= 'f');
}

/// "ca-app-pub-" + 16 digits + "/" + 10 digits.
bool IsFirstNetworkUnit(std::string_view s) {
    constexpr std::string_view prefix = "ca-app-pub-";
    // The 27 is 16 digits, one slash and 10 digits, which with the 11-character prefix makes 38 in
    // all. Checking the length first is what keeps the fixed positions used below in range.
    if (s.size() != prefix.size() + 27 || !s.starts_with(prefix)) return false;
    s.remove_prefix(prefix.size());
    // With the prefix gone, positions 0 to 15 are the first digits, 16 is the slash and 17 to 26
    // are the last ten.
    return AllOf(s.substr(0, 16), ::isdigit) && s[16] == '/' && AllOf(s.substr(17), ::isdigit);
}

bool IsMediationUnit(std::string_view s) {
    return s.size() == 16 && AllOf(s, IsLowerHex);
}

int IsKeyChar(int c) {
    return std::isalnum(c) || c == '_' || c == '-';
}

bool IsMediationSdkKey(std::string_view s) {
    return s.size() == 86 && AllOf(s, IsKeyChar);
}

bool IsLowerUuid(std::string_view s) {
    if (s.size() != 36) return false;
    for (size_t i = 0; i < s.size(); ++i) {
        // The groups 8-4-4-4-12 put the dashes at 8, 13, 18 and 23: each is the previous dash plus
        // the group length plus one. The 32 hexadecimal digits and 4 dashes add up to the 36
        // checked above.
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? s[i] != '-' : !IsLowerHex(static_cast<unsigned char>(s[i]))) return false;
    }
    return true;
}

using Node = ContentNode;

// Copies one string field into `out`, which keeps its old value when the field can't be read or
// has the wrong form. A caller that passes `form` must pass `formName` too, because it is appended
// to the issue text.
void ReadSecret(const Node& section, const char* key, Secret& out, FormCheck form = nullptr,
                const char* formName = nullptr, std::string_view alsoAllowed = {}) {
    std::string text;
    if (!section.String(key, text)) return;
    // An empty string skips the form check, so a key can be present but left blank. `alsoAllowed`
    // lets one exact text through that does not have the form; its empty default adds nothing to
    // that.
    if (form && !text.empty() && text != alsoAllowed && !form(text)) {
        section.Issue(key, std::string("expected ") + formName);
        return;
    }
    out = Secret(std::move(text));
}

// Replaces the whole list or leaves it alone; a partly readable list is never stored.
void ReadTexts(const Node& section, const char* key, std::vector<std::string>& out) {
    auto list = section.Child(key);
    if (!list) return;
    std::vector<std::string> texts;
    bool ok = true;
    for (const Node& item : list->Items()) {
        std::string text;
        // AsString stands before `ok` so that it runs for each item even after one has failed. The
        // other way round, `&&` would skip the items after the first bad one.
        ok = item.AsString(text) && ok;
        texts.push_back(std::move(text));
    }
    // An empty array passes this test and clears `out`, whereas a missing key returned earlier and
    // kept it.
    if (list->value().is_array() && ok) out = std::move(texts);
}

// Reads one set of first-network units, production or test, with the same form for all seven
// formats. The key names appear both in the Object call and in the reads below it, so the two have
// to be kept in step.
void ReadUnits(const Node& parent, const char* key, FirstAdNetworkUnits& units) {
    auto section = parent.Child(key);
    if (!section) return;
    const FormCheck kForm = IsFirstNetworkUnit;
    const char* name = "\"ca-app-pub-\" followed by 16 digits, \"/\" and 10 digits";
    if (!section->Object({"banner", "square_banner", "interstitial", "splash_interstitial",
                          "rewarded", "rewarded_interstitial", "app_open"}))
        return;
    ReadSecret(*section, "banner", units.banner, kForm, name);
    ReadSecret(*section, "square_banner", units.squareBanner, kForm, name);
    ReadSecret(*section, "interstitial", units.interstitial, kForm, name);
    ReadSecret(*section, "splash_interstitial", units.splashInterstitial, kForm, name);
    ReadSecret(*section, "rewarded", units.rewarded, kForm, name);
    ReadSecret(*section, "rewarded_interstitial", units.rewardedInterstitial, kForm, name);
    ReadSecret(*section, "app_open", units.appOpen, kForm, name);
}

}  // namespace

// Fills the defaults section by section. A section that is absent or that Object turns down keeps
// its defaults, and reading goes on with the next one, so one pass can report problems from
// several sections. Only a top level that Object turns down ends the parse early.
ServiceSettings ParseServiceSettings(const nlohmann::json& doc, std::string_view file,
                                     std::vector<ContentIssue>& issues) {
    ServiceSettings s;
    Node top(doc, std::string(file), issues);
    if (!top.Object({"first_ad_network", "mediation_network", "attribution", "game_analytics",
                     "second_analytics", "links", "ping_address"}))
        return s;

    if (auto first = top.Child("first_ad_network");
        first && first->Object({"production", "test"})) {
        ReadUnits(*first, "production", s.firstAdNetwork.production);
        ReadUnits(*first, "test", s.firstAdNetwork.test);
    }

    if (auto m = top.Child("mediation_network");
        m && m->Object({"sdk_key", "banner", "mrec", "interstitial", "rewarded"})) {
        const char* unitForm = "16 lowercase hexadecimal digits";
        ReadSecret(*m, "sdk_key", s.mediation.sdkKey, IsMediationSdkKey,
                   "86 letters, digits, \"_\" or \"-\"");
        ReadSecret(*m, "banner", s.mediation.banner, IsMediationUnit, unitForm);
        // The placeholder is 26 characters long and not hexadecimal, so without this exception the
        // shipped file would count as broken.
        ReadSecret(*m, "mrec", s.mediation.mrec, IsMediationUnit, unitForm,
                   "ENTER_MREC_AD_UNIT_ID_HERE");
        ReadSecret(*m, "interstitial", s.mediation.interstitial, IsMediationUnit, unitForm);
        ReadSecret(*m, "rewarded", s.mediation.rewarded, IsMediationUnit, unitForm);
    }

    if (auto a = top.Child("attribution"); a && a->Object({"app_token"}))
        ReadSecret(*a, "app_token", s.attribution.appToken);

    if (auto g = top.Child("game_analytics");
        g && g->Object({"platforms", "organizations", "studios", "games", "builds", "game_key",
                        "secret_key"})) {
        ReadTexts(*g, "platforms", s.gameAnalytics.platforms);
        ReadTexts(*g, "organizations", s.gameAnalytics.organizations);
        ReadTexts(*g, "studios", s.gameAnalytics.studios);
        ReadTexts(*g, "games", s.gameAnalytics.games);
        ReadTexts(*g, "builds", s.gameAnalytics.builds);
        ReadSecret(*g, "game_key", s.gameAnalytics.gameKey);
        ReadSecret(*g, "secret_key", s.gameAnalytics.secretKey);
    }

    if (auto sa = top.Child("second_analytics"); sa && sa->Object({"api_key"}))
        ReadSecret(*sa, "api_key", s.secondAnalytics.apiKey, IsLowerUuid,
                   "a lowercase UUID (8-4-4-4-12 hexadecimal digits)");

    if (auto l = top.Child("links");
        l && l->Object({"rate_us", "more_games", "privacy_policy", "package_id"})) {
        l->String("rate_us", s.links.rateUs);
        l->String("more_games", s.links.moreGames);
        l->String("privacy_policy", s.links.privacyPolicy);
        l->String("package_id", s.links.packageId);
    }

    top.String("ping_address", s.pingAddress);
    return s;
}

// The list starts empty here, so anything in it afterwards comes from this parse.
ServiceSettings ParseServiceSettings(const nlohmann::json& doc, std::string_view file) {
    std::vector<ContentIssue> issues;
    ServiceSettings s = ParseServiceSettings(doc, file, issues);
    if (!issues.empty()) throw ContentError(std::move(issues));
    return s;
}

std::optional<ServiceSettings> LoadServiceSettings(const fs::path& contentDir,
                                                   const fs::path& dataDir,
                                                   std::vector<ContentIssue>& issues) {
    // The caller's list may already hold issues from other files, so success is judged by growth:
    // with 2 on entry, still having 2 at the check below means both files were fine.
    const size_t before = issues.size();
    const fs::path base = contentDir / "settings" / "services.json";
    JsonReadOptions optional;
    optional.optional = true;
    Json doc = Json::object();
    if (auto read = ReadJsonFile(base, issues, optional)) {
        // Parsed only for its issues; the returned settings are dropped. It has to come before the
        // move on the next line, which empties `*read`.
        ParseServiceSettings(*read, base.string(), issues);
        doc = std::move(*read);
    }
    // Names the file that issues in the merged document are reported against: the override if one
    // was read, otherwise the content file.
    std::string file = base.string();
    if (!dataDir.empty()) {
        const fs::path over = dataDir / "settings" / "services.json";
        JsonReadOptions inData = optional;
        inData.noFollow = true;
        if (auto patch = ReadJsonFile(over, issues, inData)) {
            ParseServiceSettings(*patch, over.string(), issues);
            // Objects merge key by key and arrays are replaced whole. An override of
            // {"mediation_network": {"banner": "..."}} changes that banner and keeps the other
            // mediation keys, while one that names "platforms" replaces the entire list. A patch
            // with issues is merged too, but the count check below then discards the result.
            doc.merge_patch(*patch);
            file = over.string();
        }
    }
    if (issues.size() != before) return std::nullopt;
    // The merged document: each part was checked on its own above.
    std::vector<ContentIssue> merged;
    // This parse gives the values that are returned. Its issues go to a list of their own, so that
    // a failure at this step can be told from what the caller's list already held.
    ServiceSettings s = ParseServiceSettings(doc, file, merged);
    if (!merged.empty()) {
        issues.insert(issues.end(), merged.begin(), merged.end());
        return std::nullopt;
    }
    return s;
}

// Loading returns nullopt only after adding at least one issue, so the exception thrown here
// always has something to list.
ServiceSettings LoadServiceSettings(const fs::path& contentDir, const fs::path& dataDir) {
    std::vector<ContentIssue> issues;
    auto s = LoadServiceSettings(contentDir, dataDir, issues);
    if (!s) throw ContentError(std::move(issues));
    return std::move(*s);
}

// Secrets go through their own stream output, which masks them; the lists, links and ping address
// are plain strings and print as they are.
std::string ServiceSettings::ToString() const {
    std::ostringstream out;
    // `where` is the dotted path of the set, which gives lines such as
    // "first_ad_network.test.banner = ...".
    auto units = [&](const char* where, const FirstAdNetworkUnits& u) {
        out << where << ".banner = " << u.banner << '\n'
            << where << ".square_banner = " << u.squareBanner << '\n'
            << where << ".interstitial = " << u.interstitial << '\n'
            << where << ".splash_interstitial = " << u.splashInterstitial << '\n'
            << where << ".rewarded = " << u.rewarded << '\n'
            << where << ".rewarded_interstitial = " << u.rewardedInterstitial << '\n'
            << where << ".app_open = " << u.appOpen << '\n';
    };
    // Joins with commas, so "a" and "b" become "a, b"; an empty list leaves nothing after the
    // equals sign.
    auto list = [](const std::vector<std::string>& v) {
        std::string s;
        for (auto& e : v)
            s += (s.empty() ? "" : ", ") + e;
        return s;
    };
    units("first_ad_network.production", firstAdNetwork.production);
    units("first_ad_network.test", firstAdNetwork.test);
    out << "mediation_network.sdk_key = " << mediation.sdkKey << '\n'
        << "mediation_network.banner = " << mediation.banner << '\n'
        << "mediation_network.mrec = " << mediation.mrec << '\n'
        << "mediation_network.interstitial = " << mediation.interstitial << '\n'
        << "mediation_network.rewarded = " << mediation.rewarded << '\n'
        << "attribution.app_token = " << attribution.appToken << '\n'
        << "game_analytics.platforms = " << list(gameAnalytics.platforms) << '\n'
        << "game_analytics.organizations = " << list(gameAnalytics.organizations) << '\n'
        << "game_analytics.studios = " << list(gameAnalytics.studios) << '\n'
        << "game_analytics.games = " << list(gameAnalytics.games) << '\n'
        << "game_analytics.builds = " << list(gameAnalytics.builds) << '\n'
        << "game_analytics.game_key = " << gameAnalytics.gameKey << '\n'
        << "game_analytics.secret_key = " << gameAnalytics.secretKey << '\n'
        << "second_analytics.api_key = " << secondAnalytics.apiKey << '\n'
        << "links.rate_us = " << links.rateUs << '\n'
        << "links.more_games = " << links.moreGames << '\n'
        << "links.privacy_policy = " << links.privacyPolicy << '\n'
        << "links.package_id = " << links.packageId << '\n'
        << "ping_address = " << pingAddress << '\n';
    return out.str();
}

// Covers both unit sets, 7 secrets each, and the 9 single ones, 23 in all. A Secret field added to
// the settings must be added here too, or the masker will not be told about it.
void ServiceSettings::RegisterSecrets(Masker& masker) const {
    for (const FirstAdNetworkUnits* u : {&firstAdNetwork.production, &firstAdNetwork.test})
        for (const Secret* s :
             {&u->banner, &u->squareBanner, &u->interstitial, &u->splashInterstitial, &u->rewarded,
              &u->rewardedInterstitial, &u->appOpen})
            masker.Add(*s);
    for (const Secret* s :
         {&mediation.sdkKey, &mediation.banner, &mediation.mrec, &mediation.interstitial,
          &mediation.rewarded, &attribution.appToken, &gameAnalytics.gameKey,
          &gameAnalytics.secretKey, &secondAnalytics.apiKey})
        masker.Add(*s);
}

}  // namespace platform
