#include "platform/services/game_analytics_service.h"

namespace platform {

std::string_view GAProgressionStatusName(GAProgressionStatus status) {
    switch (status) {
        case GAProgressionStatus::Undefined:
            return "Undefined";
        case GAProgressionStatus::Start:
            return "Start";
        case GAProgressionStatus::Complete:
            return "Complete";
        case GAProgressionStatus::Fail:
            return "Fail";
    }
    return "?";
}

std::string_view GAAdActionName(GAAdAction action) {
    switch (action) {
        case GAAdAction::Undefined:
            return "Undefined";
        case GAAdAction::Clicked:
            return "Clicked";
        case GAAdAction::Show:
            return "Show";
        case GAAdAction::FailedShow:
            return "FailedShow";
        case GAAdAction::RewardReceived:
            return "RewardReceived";
        case GAAdAction::Request:
            return "Request";
        case GAAdAction::Loaded:
            return "Loaded";
    }
    return "?";
}

std::string_view GAAdTypeName(GAAdType type) {
    switch (type) {
        case GAAdType::Undefined:
            return "Undefined";
        case GAAdType::Video:
            return "Video";
        case GAAdType::RewardedVideo:
            return "RewardedVideo";
        case GAAdType::Playable:
            return "Playable";
        case GAAdType::Interstitial:
            return "Interstitial";
        case GAAdType::OfferWall:
            return "OfferWall";
        case GAAdType::Banner:
            return "Banner";
        case GAAdType::AppOpen:
            return "AppOpen";
    }
    return "?";
}

std::string_view GAErrorSeverityName(GAErrorSeverity severity) {
    switch (severity) {
        case GAErrorSeverity::Undefined:
            return "Undefined";
        case GAErrorSeverity::Debug:
            return "Debug";
        case GAErrorSeverity::Info:
            return "Info";
        case GAErrorSeverity::Warning:
            return "Warning";
        case GAErrorSeverity::Error:
            return "Error";
        case GAErrorSeverity::Critical:
            return "Critical";
    }
    return "?";
}

}  // namespace platform
