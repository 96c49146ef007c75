// service_names.h: the stable role names of the outside services. They name the services in call
// records, outbox files (`<dataDir>/outbox/<name>.jsonl`), scenario sections and `sniper events
// --service NAME`; renaming one breaks stored outboxes and scenario files.
#pragma once

#include <array>
#include <string_view>

namespace platform::service_names {

inline constexpr std::string_view kFirstAdNetwork = "first-ad-network";
inline constexpr std::string_view kMediationNetwork = "mediation-network";
inline constexpr std::string_view kConsent = "consent";
inline constexpr std::string_view kRemoteConfig = "remote-config";
/// The analytics service that comes with the remote configuration.
inline constexpr std::string_view kRemoteAnalytics = "remote-analytics";
inline constexpr std::string_view kGameAnalytics = "game-analytics";
inline constexpr std::string_view kAttribution = "attribution";
inline constexpr std::string_view kSecondAnalytics = "second-analytics";
inline constexpr std::string_view kReview = "review";

/// The services that write an outbox, in the order `sniper events` prints them.
inline constexpr std::array<std::string_view, 4> kOutboxServices = {
    kRemoteAnalytics, kGameAnalytics, kAttribution, kSecondAnalytics};

}  // namespace platform::service_names
