#include "platform/services/remote_analytics_service.h"

namespace platform {

std::string_view AnalyticsConsentTypeName(AnalyticsConsentType type) {
    switch (type) {
        case AnalyticsConsentType::AdStorage:
            return "AdStorage";
        case AnalyticsConsentType::AnalyticsStorage:
            return "AnalyticsStorage";
        case AnalyticsConsentType::AdUserData:
            return "AdUserData";
        case AnalyticsConsentType::AdPersonalization:
            return "AdPersonalization";
    }
    return "?";
}

std::string_view AnalyticsConsentStatusName(AnalyticsConsentStatus status) {
    return status == AnalyticsConsentStatus::Granted ? "Granted" : "Denied";
}

}  // namespace platform
