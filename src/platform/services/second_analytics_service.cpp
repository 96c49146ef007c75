#include "platform/services/second_analytics_service.h"

namespace platform {

std::string_view SecondAnalyticsAdTypeName(SecondAnalyticsAdType type) {
    switch (type) {
        case SecondAnalyticsAdType::Banner:
            return "Banner";
        case SecondAnalyticsAdType::Interstitial:
            return "Interstitial";
        case SecondAnalyticsAdType::Mrec:
            return "Mrec";
        case SecondAnalyticsAdType::Native:
            return "Native";
        case SecondAnalyticsAdType::Rewarded:
            return "Rewarded";
        case SecondAnalyticsAdType::Other:
            return "Other";
    }
    return "?";
}

}  // namespace platform
