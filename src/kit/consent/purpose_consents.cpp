/*
 * Pads a consent string to a fixed length and tests it against two position lists; it keeps no
 * state, so callers pass in the earlier decision.
 */
#include "kit/consent/purpose_consents.h"

#include <algorithm>
#include <initializer_list>

namespace KorvaneMediation {

namespace {

bool AllGranted(const std::array<char, kPurposeCount>& purposes,
                std::initializer_list<size_t> positions) {
    return std::all_of(positions.begin(), positions.end(),
                       [&](size_t p) { return purposes[p] == '1'; });
}

}  // namespace

PurposeConsentReading ReadPurposeConsents(std::string_view purposeConsents, char previous) {
    PurposeConsentReading reading;
    reading.purposes.fill('0');
    if (purposeConsents.empty()) {
        reading.ispersonlizd = '1';
        return reading;
    }
    // "11110010110" meets the first list below and gives '1'; with position 2 at '0' it meets only
    // the second and gives '0'. The stricter list must be tested first, because it contains the
    // other.
    const size_t n = std::min(purposeConsents.size(), kPurposeCount);
    std::copy_n(purposeConsents.begin(), n, reading.purposes.begin());
    // Positions count from 0: position n is TCF purpose n+1.
    if (AllGranted(reading.purposes, {0, 1, 2, 3, 6, 8, 9}))
        reading.ispersonlizd = '1';
    else if (AllGranted(reading.purposes, {0, 1, 6, 8, 9}))
        reading.ispersonlizd = '0';
    else
        reading.ispersonlizd = previous;
    return reading;
}

}  // namespace KorvaneMediation
