/*
 * Turns the mediation enums into text and back through fixed tables shared by both directions.
 * Formats have two tables: one is read when a format is printed for ad information, the other when
 * scenario text is parsed. Error codes print and parse through a single table, and view positions
 * are only printed.
 */
#include "platform/services/mediation_network.h"

#include "platform/core/enum_names.h"

namespace platform {

namespace {

// These texts do not parse back: Interstitial prints as "INTER", while ParseMediationFormat knows
// it as "interstitial".
constexpr EnumNames<MediationFormat, 4> kMediationFormatNames = {{
    {MediationFormat::Banner, "BANNER"},
    {MediationFormat::MRec, "MREC"},
    {MediationFormat::Interstitial, "INTER"},
    {MediationFormat::Rewarded, "REWARDED"},
}};

/// The formats as scenario files name them.
constexpr EnumNames<MediationFormat, 4> kScenarioNames = {{
    {MediationFormat::Banner, "banner"},
    {MediationFormat::MRec, "mrec"},
    {MediationFormat::Interstitial, "interstitial"},
    {MediationFormat::Rewarded, "rewarded"},
}};

// Renaming an entry changes both the printed name and the text that scenario files must use.
constexpr EnumNames<MediationErrorCode, 10> kMediationErrorCodeNames = {{
    {MediationErrorCode::Unspecified, "Unspecified"},
    {MediationErrorCode::NoFill, "NoFill"},
    {MediationErrorCode::AdLoadFailed, "AdLoadFailed"},
    {MediationErrorCode::AdDisplayFailed, "AdDisplayFailed"},
    {MediationErrorCode::NetworkError, "NetworkError"},
    {MediationErrorCode::NetworkTimeout, "NetworkTimeout"},
    {MediationErrorCode::NoNetwork, "NoNetwork"},
    {MediationErrorCode::FullscreenAdAlreadyShowing, "FullscreenAdAlreadyShowing"},
    {MediationErrorCode::FullscreenAdNotReady, "FullscreenAdNotReady"},
    {MediationErrorCode::NotInitialized, "NotInitialized"},
}};

// A new position needs a row here and a larger count in the type.
constexpr EnumNames<MediationViewPosition, 9> kMediationViewPositionNames = {{
    {MediationViewPosition::TopLeft, "TopLeft"},
    {MediationViewPosition::TopCenter, "TopCenter"},
    {MediationViewPosition::TopRight, "TopRight"},
    {MediationViewPosition::Centered, "Centered"},
    {MediationViewPosition::CenterLeft, "CenterLeft"},
    {MediationViewPosition::CenterRight, "CenterRight"},
    {MediationViewPosition::BottomLeft, "BottomLeft"},
    {MediationViewPosition::BottomCenter, "BottomCenter"},
    {MediationViewPosition::BottomRight, "BottomRight"},
}};

}  // namespace

std::string_view MediationFormatName(MediationFormat format) {
    return NameIn(kMediationFormatNames, format);
}

bool ParseMediationFormat(std::string_view text, MediationFormat& out) {
    return ParseIn(kScenarioNames, text, out);
}

bool IsMediationViewFormat(MediationFormat format) {
    return format == MediationFormat::Banner || format == MediationFormat::MRec;
}

std::string_view MediationErrorCodeName(MediationErrorCode code) {
    return NameIn(kMediationErrorCodeNames, code);
}

// Names printed by MediationErrorCodeName parse back to the same code.
bool ParseMediationErrorCode(std::string_view text, MediationErrorCode& out) {
    return ParseIn(kMediationErrorCodeNames, text, out);
}

std::string_view MediationViewPositionName(MediationViewPosition position) {
    return NameIn(kMediationViewPositionNames, position);
}

}  // namespace platform
