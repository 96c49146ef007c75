/*
 * Converts the ad network's enums to text and, for formats and error codes, back again through
 * fixed tables. Formats have two spellings, one for output and one for parsing, so
 * FirstAdFormatName's result is not meant as input for ParseFirstAdFormat. Error codes share one
 * table for both directions.
 */
#include "platform/services/first_ad_network.h"

#include <array>
#include <utility>

#include "platform/core/enum_names.h"

namespace platform {

namespace {
// The spellings ParseFirstAdFormat looks up: "square_banner" is listed here, while "SquareBanner"
// is found only in the output table below.
constexpr EnumNames<FirstAdFormat, 6> kScenarioNames = {{
    {FirstAdFormat::Banner, "banner"},
    {FirstAdFormat::SquareBanner, "square_banner"},
    {FirstAdFormat::Interstitial, "interstitial"},
    {FirstAdFormat::Rewarded, "rewarded"},
    {FirstAdFormat::RewardedInterstitial, "rewarded_interstitial"},
    {FirstAdFormat::AppOpen, "app_open"},
}};
}  // namespace

namespace {

constexpr EnumNames<FirstAdFormat, 6> kFirstAdFormatNames = {{
    {FirstAdFormat::Banner, "Banner"},
    {FirstAdFormat::SquareBanner, "SquareBanner"},
    {FirstAdFormat::Interstitial, "Interstitial"},
    {FirstAdFormat::Rewarded, "Rewarded"},
    {FirstAdFormat::RewardedInterstitial, "RewardedInterstitial"},
    {FirstAdFormat::AppOpen, "AppOpen"},
}};

constexpr EnumNames<FirstAdPosition, 7> kFirstAdPositionNames = {{
    {FirstAdPosition::Top, "Top"},
    {FirstAdPosition::Bottom, "Bottom"},
    {FirstAdPosition::TopLeft, "TopLeft"},
    {FirstAdPosition::TopRight, "TopRight"},
    {FirstAdPosition::BottomLeft, "BottomLeft"},
    {FirstAdPosition::BottomRight, "BottomRight"},
    {FirstAdPosition::Center, "Center"},
}};

constexpr EnumNames<FirstAdErrorCode, 5> kFirstAdErrorCodeNames = {{
    {FirstAdErrorCode::InternalError, "InternalError"},
    {FirstAdErrorCode::InvalidRequest, "InvalidRequest"},
    {FirstAdErrorCode::NetworkError, "NetworkError"},
    {FirstAdErrorCode::NoFill, "NoFill"},
    {FirstAdErrorCode::AdAlreadyUsed, "AdAlreadyUsed"},
}};

}  // namespace

std::string_view FirstAdFormatName(FirstAdFormat format) {
    return NameIn(kFirstAdFormatNames, format);
}

bool ParseFirstAdFormat(std::string_view text, FirstAdFormat& out) {
    return ParseIn(kScenarioNames, text, out);
}

// True for the two banner formats only; a newly added format counts as not a view until it is
// named here.
bool IsFirstAdViewFormat(FirstAdFormat format) {
    return format == FirstAdFormat::Banner || format == FirstAdFormat::SquareBanner;
}

std::string_view FirstAdErrorCodeName(FirstAdErrorCode code) {
    return NameIn(kFirstAdErrorCodeNames, code);
}

// Uses the table behind FirstAdErrorCodeName, so changing a spelling there changes both the text
// produced and the text accepted.
bool ParseFirstAdErrorCode(std::string_view text, FirstAdErrorCode& out) {
    return ParseIn(kFirstAdErrorCodeNames, text, out);
}

std::string_view FirstAdPositionName(FirstAdPosition position) {
    return NameIn(kFirstAdPositionNames, position);
}

}  // namespace platform
