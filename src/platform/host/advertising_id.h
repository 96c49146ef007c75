// advertising_id.h: what the advertising-identifier service answers, and how ids are logged.
//
// The identifier tracks a person across apps, so it is never written to a log in clear: log
// lines carry RedactIdentifier(id), which keeps only the last four characters.
#pragma once

#include <string>
#include <string_view>

namespace platform {

struct AdvertisingIdInfo {
    /// A GUID-like text; all zeros while the user limits ad tracking.
    std::string id;
    bool limitAdTracking = false;
};

/// The id that a user who limits ad tracking reports.
inline constexpr std::string_view kZeroAdvertisingId = "00000000-0000-0000-0000-000000000000";

/// `id` with every letter and digit but the last four replaced by '*' (all of them when the id
/// has fewer than 12).
std::string RedactIdentifier(std::string_view id);

}  // namespace platform
