// service_settings.h: the kit's settings for the outside services: keys, tokens, SDK keys and
// ad-unit identifiers, plus the store links and the ping target.
//
// Read from `<content>/settings/services.json`, then overridden key by key by
// `<dataDir>/settings/services.json` when that exists (a JSON merge patch: only the keys it
// names change). Every key, token and identifier is a Secret: ToString masks them all, and the
// Services module registers them with its Masker so they never reach a log or the outbox in
// clear. The identifiers are checked against the forms the services issue (first network units
// "ca-app-pub-" + 16 digits + "/" + 10 digits; mediation units 16 lowercase hex digits; the
// mediation SDK key 86 letters, digits, "_" or "-"; the second analytics API key a lowercase
// UUID); a file that breaks them is a content error naming file and field.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/content_error.h"
#include "platform/services/game_analytics_service.h"
#include "platform/services/secret.h"

namespace platform {

class Masker;

/// One ad-unit identifier per first-network format.
struct FirstAdNetworkUnits {
    Secret banner;
    Secret squareBanner;
    Secret interstitial;
    Secret splashInterstitial;
    Secret rewarded;
    Secret rewardedInterstitial;
    Secret appOpen;
};

struct ServiceSettings {
    struct FirstAdNetwork {
        FirstAdNetworkUnits production;
        /// The network's published test units, used in testing mode.
        FirstAdNetworkUnits test;
    } firstAdNetwork;

    struct Mediation {
        Secret sdkKey;
        Secret banner;
        /// Ships as the placeholder "ENTER_MREC_AD_UNIT_ID_HERE" until the console issues one.
        Secret mrec;
        Secret interstitial;
        Secret rewarded;
    } mediation;

    struct Attribution {
        Secret appToken;
    } attribution;

    /// Platforms, organisation, studio, game, build and the two keys.
    GameAnalyticsSettings gameAnalytics;

    struct SecondAnalytics {
        Secret apiKey;
    } secondAnalytics;

    struct Links {
        std::string rateUs;
        std::string moreGames;
        std::string privacyPolicy;
        /// The app's package identifier (the review prompt's store-page fall-back).
        std::string packageId;
    } links;

    /// Numeric address of the public server the connectivity check pings.
    std::string pingAddress;

    /// Every setting on one line per key, secrets masked.
    std::string ToString() const;
    /// Registers every secret with `masker`.
    void RegisterSecrets(Masker& masker) const;
};

/// Parses a settings document; missing keys keep their (empty) defaults. Every problem goes to
/// `issues`, naming `file` and the field.
ServiceSettings ParseServiceSettings(const nlohmann::json& document, std::string_view file,
                                     std::vector<ContentIssue>& issues);
/// ParseServiceSettings that throws ContentError listing every problem.
ServiceSettings ParseServiceSettings(const nlohmann::json& document, std::string_view file);

/// Loads `<contentDir>/settings/services.json` with the `<dataDir>/settings/services.json`
/// override (never read through a link). A missing file gives empty settings; nullopt when
/// either file has a problem (each one in `issues`).
std::optional<ServiceSettings> LoadServiceSettings(const std::filesystem::path& contentDir,
                                                   const std::filesystem::path& dataDir,
                                                   std::vector<ContentIssue>& issues);
/// LoadServiceSettings that throws ContentError listing every problem.
ServiceSettings LoadServiceSettings(const std::filesystem::path& contentDir,
                                    const std::filesystem::path& dataDir);

}  // namespace platform
