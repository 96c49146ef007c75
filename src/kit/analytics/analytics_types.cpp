#include "kit/analytics/analytics_types.h"

namespace KorvaneMediation {

std::string_view AnalyticsTypeName(AnalyticsType type) {
    switch (type) {
        case AnalyticsType::Extras:
            return "Extras";
        case AnalyticsType::GameData:
            return "GameData";
        case AnalyticsType::PluginConfigurations:
            return "PluginConfigurations";
        case AnalyticsType::ABTestEvent:
            return "ABTestEvent";
    }
    return "Extras";
}

std::string_view AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::AppOpen:
            return "AppOpen";
        case AdFormat::Banner:
            return "Banner";
        case AdFormat::SqaureBanner:
            return "SqaureBanner";
        case AdFormat::Interstitial:
            return "Interstitial";
        case AdFormat::Rewarded:
            return "Rewarded";
        case AdFormat::RewardedIntersititial:
            return "RewardedIntersititial";
    }
    return "AppOpen";
}

}  // namespace KorvaneMediation
