#include "platform/services/mediation_network.h"

namespace platform {

std::string_view MediationFormatName(MediationFormat format) {
    switch (format) {
        case MediationFormat::Banner:
            return "BANNER";
        case MediationFormat::MRec:
            return "MREC";
        case MediationFormat::Interstitial:
            return "INTER";
        case MediationFormat::Rewarded:
            return "REWARDED";
    }
    return "?";
}

bool ParseMediationFormat(std::string_view text, MediationFormat& out) {
    if (text == "banner")
        out = MediationFormat::Banner;
    else if (text == "mrec")
        out = MediationFormat::MRec;
    else if (text == "interstitial")
        out = MediationFormat::Interstitial;
    else if (text == "rewarded")
        out = MediationFormat::Rewarded;
    else
        return false;
    return true;
}

bool IsMediationViewFormat(MediationFormat format) {
    return format == MediationFormat::Banner || format == MediationFormat::MRec;
}

std::string_view MediationErrorCodeName(MediationErrorCode code) {
    switch (code) {
        case MediationErrorCode::Unspecified:
            return "Unspecified";
        case MediationErrorCode::NoFill:
            return "NoFill";
        case MediationErrorCode::AdLoadFailed:
            return "AdLoadFailed";
        case MediationErrorCode::AdDisplayFailed:
            return "AdDisplayFailed";
        case MediationErrorCode::NetworkError:
            return "NetworkError";
        case MediationErrorCode::NetworkTimeout:
            return "NetworkTimeout";
        case MediationErrorCode::NoNetwork:
            return "NoNetwork";
        case MediationErrorCode::FullscreenAdAlreadyShowing:
            return "FullscreenAdAlreadyShowing";
        case MediationErrorCode::FullscreenAdNotReady:
            return "FullscreenAdNotReady";
        case MediationErrorCode::NotInitialized:
            return "NotInitialized";
    }
    return "?";
}

std::string_view MediationViewPositionName(MediationViewPosition position) {
    switch (position) {
        case MediationViewPosition::TopLeft:
            return "TopLeft";
        case MediationViewPosition::TopCenter:
            return "TopCenter";
        case MediationViewPosition::TopRight:
            return "TopRight";
        case MediationViewPosition::Centered:
            return "Centered";
        case MediationViewPosition::CenterLeft:
            return "CenterLeft";
        case MediationViewPosition::CenterRight:
            return "CenterRight";
        case MediationViewPosition::BottomLeft:
            return "BottomLeft";
        case MediationViewPosition::BottomCenter:
            return "BottomCenter";
        case MediationViewPosition::BottomRight:
            return "BottomRight";
    }
    return "?";
}

}  // namespace platform
