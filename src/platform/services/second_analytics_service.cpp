/*
 * Maps each ad type to its text through one fixed table.
 */
#include "platform/services/second_analytics_service.h"

#include "platform/core/enum_names.h"

namespace platform {

namespace {

// The array size is part of the type, so a new ad type needs both its own row and a larger count.
constexpr EnumNames<SecondAnalyticsAdType, 6> kSecondAnalyticsAdTypeNames = {{
    {SecondAnalyticsAdType::Banner, "Banner"},
    {SecondAnalyticsAdType::Interstitial, "Interstitial"},
    {SecondAnalyticsAdType::Mrec, "Mrec"},
    {SecondAnalyticsAdType::Native, "Native"},
    {SecondAnalyticsAdType::Rewarded, "Rewarded"},
    {SecondAnalyticsAdType::Other, "Other"},
}};

}  // namespace

std::string_view SecondAnalyticsAdTypeName(SecondAnalyticsAdType type) {
    return NameIn(kSecondAnalyticsAdTypeNames, type);
}

}  // namespace platform
