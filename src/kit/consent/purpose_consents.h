// purpose_consents.h: turns the TCF purpose-consent string into the kit's "personalised ads
// allowed" answer.
//
// The string holds one "0"/"1" per TCF purpose, purpose 1 first. The working copy keeps the
// first 11 (TCF v2.2 has 11 purposes): a position the string does not reach reads "0" (not
// granted) and positions beyond the eleventh are ignored. Any character but "1" is a refusal.
// Personalised ads are allowed when purposes 1, 2, 3, 4, 7, 9 and 10 are all granted, and not
// allowed when 1, 2, 7, 9 and 10 are granted without 3 or 4; any other answer (purpose 1 refused,
// say) leaves the previous decision. An empty string (a user never asked) allows them.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace KorvaneMediation {

/// The purposes the working copy holds.
inline constexpr size_t kPurposeCount = 11;

struct PurposeConsentReading {
    /// The working copy: "0" where the string gives nothing.
    std::array<char, kPurposeCount> purposes{};
    /// '1' allowed, '0' not allowed, or the previous decision.
    char ispersonlizd = '\0';
};

/// Reads `purposeConsents`; `previous` is the decision kept when neither pattern matches.
PurposeConsentReading ReadPurposeConsents(std::string_view purposeConsents, char previous);

}  // namespace KorvaneMediation
