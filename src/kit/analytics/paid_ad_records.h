// paid_ad_records.h: what the two ad networks report with a paid impression, as the kit reads it.
//
// The network adapters copy their SDK's paid-value data into these records, so the facade and the
// analytics side do not depend on either SDK's types.
#pragma once

#include <cstdint>
#include <string>

namespace KorvaneMediation {

/// The first network's paid value.
struct AdmobPaidValue {
    /// Revenue in micro-units of the currency (1,000,000 = 1 unit).
    int64_t Value = 0;
    std::string CurrencyCode = "USD";
};

/// The second (mediation) network's ad information.
struct MaxAdInfo {
    /// Revenue in currency units.
    double Revenue = 0;
    std::string NetworkName;
    std::string AdUnitIdentifier;
    std::string AdFormat;
};

}  // namespace KorvaneMediation
