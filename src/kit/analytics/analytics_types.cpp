/*
 * Maps the two enumerations to the fixed text that reaches the services, by lookup in constexpr
 * tables. The names serve as AppMetrica event names and as the start of Adjust's unit text, so a
 * changed spelling would split the data there.
 */
#include "kit/analytics/analytics_types.h"

#include "platform/core/enum_names.h"

namespace KorvaneMediation {

using platform::EnumNames;
using platform::NameIn;
using platform::ParseIn;

namespace {

// The row count is part of the type, so a new enumerator needs both a row and a larger count.
constexpr EnumNames<AnalyticsType, 4> kAnalyticsTypeNames = {{
    {AnalyticsType::Extras, "Extras"},
    {AnalyticsType::GameData, "GameData"},
    {AnalyticsType::PluginConfigurations, "PluginConfigurations"},
    {AnalyticsType::ABTestEvent, "ABTestEvent"},
}};

constexpr EnumNames<AdFormat, 6> kAdFormatNames = {{
    {AdFormat::AppOpen, "AppOpen"},
    {AdFormat::Banner, "Banner"},
    {AdFormat::SqaureBanner, "SqaureBanner"},
    {AdFormat::Interstitial, "Interstitial"},
    {AdFormat::Rewarded, "Rewarded"},
    {AdFormat::RewardedIntersititial, "RewardedIntersititial"},
}};

}  // namespace

std::string_view AnalyticsTypeName(AnalyticsType type) {
    return NameIn(kAnalyticsTypeNames, type, "Extras");
}

std::string_view AdFormatName(AdFormat format) {
    return NameIn(kAdFormatNames, format, "AppOpen");
}

}  // namespace KorvaneMediation
