/*
 * Gives the consent enums their printable names, by table for the types and by a plain comparison
 * for the statuses.
 */
#include "platform/services/remote_analytics_service.h"

#include "platform/core/enum_names.h"

namespace platform {

namespace {

// The array size is part of the type, so a new consent type needs both a row and a higher count.
constexpr EnumNames<AnalyticsConsentType, 4> kAnalyticsConsentTypeNames = {{
    {AnalyticsConsentType::AdStorage, "AdStorage"},
    {AnalyticsConsentType::AnalyticsStorage, "AnalyticsStorage"},
    {AnalyticsConsentType::AdUserData, "AdUserData"},
    {AnalyticsConsentType::AdPersonalization, "AdPersonalization"},
}};

}  // namespace

std::string_view AnalyticsConsentTypeName(AnalyticsConsentType type) {
    return NameIn(kAnalyticsConsentTypeNames, type);
}

std::string_view AnalyticsConsentStatusName(AnalyticsConsentStatus status) {
    return status == AnalyticsConsentStatus::Granted ? "Granted" : "Denied";
}

}  // namespace platform
