#include "platform/services/service_settings.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include "platform/engine/content_error.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

using Json = nlohmann::json;

using FormCheck = bool (*)(std::string_view);

bool AllOf(std::string_view s, int (*pred)(int)) {
    for (char c : s)
        if (!pred(static_cast<unsigned char>(c))) return false;
    return true;
}

int IsLowerHex(int c) {
    return std::isdigit(c) || (c >= 'a' && c <= 'f');
}

/// "ca-app-pub-" + 16 digits + "/" + 10 digits.
bool IsFirstNetworkUnit(std::string_view s) {
    constexpr std::string_view prefix = "ca-app-pub-";
    if (s.size() != prefix.size() + 27 || !s.starts_with(prefix)) return false;
    s.remove_prefix(prefix.size());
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
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? s[i] != '-' : !IsLowerHex(static_cast<unsigned char>(s[i]))) return false;
    }
    return true;
}

[[noreturn]] void Fail(std::string_view file, const std::string& field,
                       const std::string& message) {
    throw ContentError(ContentIssue{std::string(file), "", field, message});
}

/// Rejects keys the reader does not know (a misspelt key would silently keep its default).
void OnlyKeys(const Json& object, std::string_view file, const std::string& where,
              std::initializer_list<std::string_view> known) {
    for (auto& [key, value] : object.items()) {
        bool ok = false;
        for (auto k : known)
            ok = ok || k == key;
        if (!ok) Fail(file, where.empty() ? key : where + "." + key, "unknown key");
    }
}

const Json* Section(const Json& parent, std::string_view file, const std::string& where,
                    const char* key) {
    auto it = parent.find(key);
    if (it == parent.end()) return nullptr;
    std::string field = where.empty() ? key : where + "." + key;
    if (!it->is_object()) Fail(file, field, "expected an object");
    return &*it;
}

void ReadText(const Json* section, std::string_view file, const std::string& where, const char* key,
              std::string& out) {
    if (!section) return;
    auto it = section->find(key);
    if (it == section->end()) return;
    if (!it->is_string()) Fail(file, where + "." + key, "expected a text");
    out = it->get<std::string>();
}

void ReadSecret(const Json* section, std::string_view file, const std::string& where,
                const char* key, Secret& out, FormCheck form = nullptr,
                const char* formName = nullptr, std::string_view alsoAllowed = {}) {
    std::string text;
    if (!section || !section->contains(key)) return;
    ReadText(section, file, where, key, text);
    if (form && !text.empty() && text != alsoAllowed && !form(text))
        Fail(file, where + "." + key, std::string("expected ") + formName);
    out = Secret(std::move(text));
}

void ReadTexts(const Json* section, std::string_view file, const std::string& where,
               const char* key, std::vector<std::string>& out) {
    if (!section) return;
    auto it = section->find(key);
    if (it == section->end()) return;
    if (!it->is_array()) Fail(file, where + "." + key, "expected a list of texts");
    out.clear();
    for (auto& v : *it) {
        if (!v.is_string()) Fail(file, where + "." + key, "expected a list of texts");
        out.push_back(v.get<std::string>());
    }
}

void ReadUnits(const Json* section, std::string_view file, const std::string& where,
               FirstAdNetworkUnits& units) {
    if (!section) return;
    const FormCheck kForm = IsFirstNetworkUnit;
    const char* name = "\"ca-app-pub-\" followed by 16 digits, \"/\" and 10 digits";
    OnlyKeys(*section, file, where,
             {"banner", "square_banner", "interstitial", "splash_interstitial", "rewarded",
              "rewarded_interstitial", "app_open"});
    ReadSecret(section, file, where, "banner", units.banner, kForm, name);
    ReadSecret(section, file, where, "square_banner", units.squareBanner, kForm, name);
    ReadSecret(section, file, where, "interstitial", units.interstitial, kForm, name);
    ReadSecret(section, file, where, "splash_interstitial", units.splashInterstitial, kForm, name);
    ReadSecret(section, file, where, "rewarded", units.rewarded, kForm, name);
    ReadSecret(section, file, where, "rewarded_interstitial", units.rewardedInterstitial, kForm,
               name);
    ReadSecret(section, file, where, "app_open", units.appOpen, kForm, name);
}

Json ReadJsonFile(const fs::path& path) {
    std::ifstream in(path);
    if (!in) Fail(path.string(), "", "cannot be read");
    try {
        return Json::parse(in);
    } catch (const Json::parse_error& e) {
        Fail(path.string(), "", std::string("is not valid JSON: ") + e.what());
    }
}

}  // namespace

ServiceSettings ParseServiceSettings(const nlohmann::json& doc, std::string_view file) {
    if (!doc.is_object()) Fail(file, "", "expected an object at the top");
    OnlyKeys(doc, file, "",
             {"first_ad_network", "mediation_network", "attribution", "game_analytics",
              "second_analytics", "links", "ping_address"});
    ServiceSettings s;

    if (const Json* first = Section(doc, file, "", "first_ad_network")) {
        OnlyKeys(*first, file, "first_ad_network", {"production", "test"});
        ReadUnits(Section(*first, file, "first_ad_network", "production"), file,
                  "first_ad_network.production", s.firstAdNetwork.production);
        ReadUnits(Section(*first, file, "first_ad_network", "test"), file, "first_ad_network.test",
                  s.firstAdNetwork.test);
    }

    if (const Json* m = Section(doc, file, "", "mediation_network")) {
        const std::string w = "mediation_network";
        OnlyKeys(*m, file, w, {"sdk_key", "banner", "mrec", "interstitial", "rewarded"});
        const char* unitForm = "16 lowercase hexadecimal digits";
        ReadSecret(m, file, w, "sdk_key", s.mediation.sdkKey, IsMediationSdkKey,
                   "86 letters, digits, \"_\" or \"-\"");
        ReadSecret(m, file, w, "banner", s.mediation.banner, IsMediationUnit, unitForm);
        ReadSecret(m, file, w, "mrec", s.mediation.mrec, IsMediationUnit, unitForm,
                   "ENTER_MREC_AD_UNIT_ID_HERE");
        ReadSecret(m, file, w, "interstitial", s.mediation.interstitial, IsMediationUnit, unitForm);
        ReadSecret(m, file, w, "rewarded", s.mediation.rewarded, IsMediationUnit, unitForm);
    }

    if (const Json* a = Section(doc, file, "", "attribution")) {
        OnlyKeys(*a, file, "attribution", {"app_token"});
        ReadSecret(a, file, "attribution", "app_token", s.attribution.appToken);
    }

    if (const Json* g = Section(doc, file, "", "game_analytics")) {
        const std::string w = "game_analytics";
        OnlyKeys(
            *g, file, w,
            {"platforms", "organizations", "studios", "games", "builds", "game_key", "secret_key"});
        ReadTexts(g, file, w, "platforms", s.gameAnalytics.platforms);
        ReadTexts(g, file, w, "organizations", s.gameAnalytics.organizations);
        ReadTexts(g, file, w, "studios", s.gameAnalytics.studios);
        ReadTexts(g, file, w, "games", s.gameAnalytics.games);
        ReadTexts(g, file, w, "builds", s.gameAnalytics.builds);
        ReadSecret(g, file, w, "game_key", s.gameAnalytics.gameKey);
        ReadSecret(g, file, w, "secret_key", s.gameAnalytics.secretKey);
    }

    if (const Json* sa = Section(doc, file, "", "second_analytics")) {
        OnlyKeys(*sa, file, "second_analytics", {"api_key"});
        ReadSecret(sa, file, "second_analytics", "api_key", s.secondAnalytics.apiKey, IsLowerUuid,
                   "a lowercase UUID (8-4-4-4-12 hexadecimal digits)");
    }

    if (const Json* l = Section(doc, file, "", "links")) {
        OnlyKeys(*l, file, "links", {"rate_us", "more_games", "privacy_policy", "package_id"});
        ReadText(l, file, "links", "rate_us", s.links.rateUs);
        ReadText(l, file, "links", "more_games", s.links.moreGames);
        ReadText(l, file, "links", "privacy_policy", s.links.privacyPolicy);
        ReadText(l, file, "links", "package_id", s.links.packageId);
    }

    if (auto it = doc.find("ping_address"); it != doc.end()) {
        if (!it->is_string()) Fail(file, "ping_address", "expected a text");
        s.pingAddress = it->get<std::string>();
    }
    return s;
}

ServiceSettings LoadServiceSettings(const fs::path& contentDir, const fs::path& dataDir) {
    const fs::path base = contentDir / "settings" / "services.json";
    Json doc = Json::object();
    if (fs::exists(base)) {
        doc = ReadJsonFile(base);
        ParseServiceSettings(doc, base.string());
    }
    if (!dataDir.empty()) {
        const fs::path over = dataDir / "settings" / "services.json";
        if (fs::exists(over)) {
            Json patch = ReadJsonFile(over);
            ParseServiceSettings(patch, over.string());
            doc.merge_patch(patch);
            return ParseServiceSettings(doc, over.string());
        }
    }
    return ParseServiceSettings(doc, base.string());
}

std::string ServiceSettings::ToString() const {
    std::ostringstream out;
    auto units = [&](const char* where, const FirstAdNetworkUnits& u) {
        out << where << ".banner = " << u.banner << '\n'
            << where << ".square_banner = " << u.squareBanner << '\n'
            << where << ".interstitial = " << u.interstitial << '\n'
            << where << ".splash_interstitial = " << u.splashInterstitial << '\n'
            << where << ".rewarded = " << u.rewarded << '\n'
            << where << ".rewarded_interstitial = " << u.rewardedInterstitial << '\n'
            << where << ".app_open = " << u.appOpen << '\n';
    };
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
