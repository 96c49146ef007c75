// analytics_types.h: the analytics side's enumerations, with their fixed values and the names
// that reach the services as text.
#pragma once

#include <string_view>

namespace KorvaneMediation {

/// Kind of a second-analytics-service custom event; its name is the event's name.
enum class AnalyticsType : int {
    Extras = 0,
    GameData = 1,
    PluginConfigurations = 2,
    ABTestEvent = 3,
};

/// "Extras", "GameData", "PluginConfigurations", "ABTestEvent".
std::string_view AnalyticsTypeName(AnalyticsType type);

/// Format tag of the second ad network's revenue records for the attribution service.
enum class AdFormat : int {
    AppOpen = 0,
    Banner = 1,
    SqaureBanner = 2,
    Interstitial = 3,
    Rewarded = 4,
    RewardedIntersititial = 5,
};

/// The value's name as text ("SqaureBanner", "RewardedIntersititial", ...).
std::string_view AdFormatName(AdFormat format);

}  // namespace KorvaneMediation
