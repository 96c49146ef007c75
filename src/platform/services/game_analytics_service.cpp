#include "platform/services/game_analytics_service.h"

#include "platform/core/enum_names.h"

namespace platform {

namespace {

// The 4 equals the number of rows, so a new enumerator needs both a row and a higher count. The
// text becomes the first part of a progression event id, as in "Start:World1".
constexpr EnumNames<GAProgressionStatus, 4> kGAProgressionStatusNames = {{
    {GAProgressionStatus::Undefined, "Undefined"},
    {GAProgressionStatus::Start, "Start"},
    {GAProgressionStatus::Complete, "Complete"},
    {GAProgressionStatus::Fail, "Fail"},
}};

constexpr EnumNames<GAAdAction, 7> kGAAdActionNames = {{
    {GAAdAction::Undefined, "Undefined"},
    {GAAdAction::Clicked, "Clicked"},
    {GAAdAction::Show, "Show"},
    {GAAdAction::FailedShow, "FailedShow"},
    {GAAdAction::RewardReceived, "RewardReceived"},
    {GAAdAction::Request, "Request"},
    {GAAdAction::Loaded, "Loaded"},
}};

constexpr EnumNames<GAAdType, 8> kGAAdTypeNames = {{
    {GAAdType::Undefined, "Undefined"},
    {GAAdType::Video, "Video"},
    {GAAdType::RewardedVideo, "RewardedVideo"},
    {GAAdType::Playable, "Playable"},
    {GAAdType::Interstitial, "Interstitial"},
    {GAAdType::OfferWall, "OfferWall"},
    {GAAdType::Banner, "Banner"},
    {GAAdType::AppOpen, "AppOpen"},
}};

constexpr EnumNames<GAErrorSeverity, 6> kGAErrorSeverityNames = {{
    {GAErrorSeverity::Undefined, "Undefined"},
    {GAErrorSeverity::Debug, "Debug"},
    {GAErrorSeverity::Info, "Info"},
    {GAErrorSeverity::Warning, "Warning"},
    {GAErrorSeverity::Error, "Error"},
    {GAErrorSeverity::Critical, "Critical"},
}};

}  // namespace

// The view refers to text in the constant table, so callers may keep it without copying.
std::string_view GAProgressionStatusName(GAProgressionStatus status) {
    return NameIn(kGAProgressionStatusNames, status);
}

std::string_view GAAdActionName(GAAdAction action) {
    return NameIn(kGAAdActionNames, action);
}

std::string_view GAAdTypeName(GAAdType type) {
    return NameIn(kGAAdTypeNames, type);
}

std::string_view GAErrorSeverityName(GAErrorSeverity severity) {
    return NameIn(kGAErrorSeverityNames, severity);
}

}  // namespace platform
