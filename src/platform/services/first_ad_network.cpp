#include "platform/services/first_ad_network.h"

#include <array>
#include <utility>

namespace platform {

namespace {
constexpr std::array<std::pair<FirstAdFormat, std::string_view>, 6> kScenarioNames = {{
    {FirstAdFormat::Banner, "banner"},
    {FirstAdFormat::SquareBanner, "square_banner"},
    {FirstAdFormat::Interstitial, "interstitial"},
    {FirstAdFormat::Rewarded, "rewarded"},
    {FirstAdFormat::RewardedInterstitial, "rewarded_interstitial"},
    {FirstAdFormat::AppOpen, "app_open"},
}};
}  // namespace

std::string_view FirstAdFormatName(FirstAdFormat format) {
    switch (format) {
        case FirstAdFormat::Banner:
            return "Banner";
        case FirstAdFormat::SquareBanner:
            return "SquareBanner";
        case FirstAdFormat::Interstitial:
            return "Interstitial";
        case FirstAdFormat::Rewarded:
            return "Rewarded";
        case FirstAdFormat::RewardedInterstitial:
            return "RewardedInterstitial";
        case FirstAdFormat::AppOpen:
            return "AppOpen";
    }
    return "?";
}

bool ParseFirstAdFormat(std::string_view text, FirstAdFormat& out) {
    for (auto& [f, name] : kScenarioNames)
        if (name == text) {
            out = f;
            return true;
        }
    return false;
}

bool IsFirstAdViewFormat(FirstAdFormat format) {
    return format == FirstAdFormat::Banner || format == FirstAdFormat::SquareBanner;
}

std::string_view FirstAdPositionName(FirstAdPosition position) {
    switch (position) {
        case FirstAdPosition::Top:
            return "Top";
        case FirstAdPosition::Bottom:
            return "Bottom";
        case FirstAdPosition::TopLeft:
            return "TopLeft";
        case FirstAdPosition::TopRight:
            return "TopRight";
        case FirstAdPosition::BottomLeft:
            return "BottomLeft";
        case FirstAdPosition::BottomRight:
            return "BottomRight";
        case FirstAdPosition::Center:
            return "Center";
    }
    return "?";
}

}  // namespace platform
