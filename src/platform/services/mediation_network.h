// mediation_network.h: the second ad network, a mediation SDK that draws ads from many sources.
//
// Unlike the first network it addresses ads by ad-unit identifier: the kit loads, tests and shows
// by id, and one set of SDK-wide event channels per format carries the events of every ad unit of
// that format. Banners and medium rectangles are views made by id at a position; a view loads by
// itself when created.
//
// Threads: with main-thread delivery switched off (the kit does so), the initialised callback and
// every channel are raised on the network's own thread; revenue-paid included. Every method may be
// called from any thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/event_channel.h"

namespace platform {

enum class MediationFormat { Banner, MRec, Interstitial, Rewarded };

/// The SDK's format text carried in ad information: "BANNER", "MREC", "INTER", "REWARDED".
std::string_view MediationFormatName(MediationFormat format);
/// Scenario names: "banner", "mrec", "interstitial", "rewarded"; false when unknown.
bool ParseMediationFormat(std::string_view text, MediationFormat& out);
/// Whether the format is a view (banner, medium rectangle).
bool IsMediationViewFormat(MediationFormat format);

/// What the SDK tells about a served ad.
struct MediationAdInfo {
    std::string adUnitIdentifier;
    /// MediationFormatName of the format.
    std::string adFormat;
    /// The network that served the ad ("AppLovin", "Google AdMob", ...).
    std::string networkName;
    std::string networkPlacement;
    std::string placement;
    /// Revenue of this impression in currency units (USD).
    double revenue = 0;
    /// "exact", "estimated", "publisher_defined" or "undefined".
    std::string revenuePrecision = "estimated";
};

enum class MediationErrorCode {
    Unspecified,
    NoFill,
    AdLoadFailed,
    AdDisplayFailed,
    NetworkError,
    NetworkTimeout,
    NoNetwork,
    FullscreenAdAlreadyShowing,
    FullscreenAdNotReady,
    NotInitialized,
};

/// The code's name as the kit logs it ("NoFill", "NoNetwork", ...).
std::string_view MediationErrorCodeName(MediationErrorCode code);
/// The code named as MediationErrorCodeName gives it (scenario files); false when unknown.
bool ParseMediationErrorCode(std::string_view text, MediationErrorCode& out);

struct MediationErrorInfo {
    MediationErrorCode code = MediationErrorCode::Unspecified;
    std::string message;
    int mediatedNetworkErrorCode = 0;
    std::string mediatedNetworkErrorMessage;
};

struct MediationReward {
    std::string label;
    int amount = 0;
};

/// What initialisation reports.
struct MediationSdkConfiguration {
    std::string countryCode = "US";
    bool isTestModeEnabled = false;
};

/// The event channels of one format; each listener gets the ad-unit id first.
struct MediationAdEvents {
    EventChannel<std::string, MediationAdInfo> loaded;
    EventChannel<std::string, MediationErrorInfo> loadFailed;
    EventChannel<std::string, MediationAdInfo> displayed;
    EventChannel<std::string, MediationErrorInfo, MediationAdInfo> displayFailed;
    EventChannel<std::string, MediationAdInfo> hidden;  // dismissed
    EventChannel<std::string, MediationAdInfo> clicked;
    EventChannel<std::string, MediationAdInfo> revenuePaid;
    /// Rewarded format only.
    EventChannel<std::string, MediationReward, MediationAdInfo> receivedReward;
};

/// The SDK's view positions.
enum class MediationViewPosition {
    TopLeft,
    TopCenter,
    TopRight,
    Centered,
    CenterLeft,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight,
};

/// The SDK's name of the position ("TopCenter", "Centered", ...).
std::string_view MediationViewPositionName(MediationViewPosition position);

class MediationNetwork {
public:
    virtual ~MediationNetwork() = default;

    /// The app's SDK key (a secret; recorded masked).
    virtual void SetSdkKey(const std::string& sdkKey) = 0;
    /// Advertising ids of devices that get test ads.
    virtual void SetTestDeviceAdvertisingIds(std::vector<std::string> ids) = 0;
    /// True delivers events on the engine's main thread; the kit sets false.
    virtual void SetEventsOnMainThread(bool onMainThread) = 0;
    virtual void SetVerboseLogging(bool verbose) = 0;
    virtual void SetHasUserConsent(bool consent) = 0;
    virtual void SetDoNotSell(bool doNotSell) = 0;
    /// Starts the SDK; `onInitialized` runs once when it is up.
    virtual void Initialize(
        std::function<void(const MediationSdkConfiguration&)> onInitialized) = 0;
    virtual bool IsInitialized() const = 0;
    /// Opens the SDK's mediation debugger.
    virtual void ShowMediationDebugger() = 0;

    /// The event channels of a format.
    virtual MediationAdEvents& events(MediationFormat format) = 0;

    // Full-screen formats (Interstitial, Rewarded); view formats throw std::invalid_argument.
    virtual void LoadAd(MediationFormat format, const std::string& adUnitId) = 0;
    virtual bool IsAdReady(MediationFormat format, const std::string& adUnitId) const = 0;
    virtual void ShowAd(MediationFormat format, const std::string& adUnitId) = 0;

    // Views (Banner, MRec); full-screen formats throw std::invalid_argument.
    /// Makes the view at a position (hidden until ShowView) and starts loading it.
    virtual void CreateView(MediationFormat format, const std::string& adUnitId,
                            MediationViewPosition position) = 0;
    /// Sets the view's width in density-independent pixels.
    virtual void SetViewWidth(MediationFormat format, const std::string& adUnitId, float width) = 0;
    virtual void SetViewExtraParameter(MediationFormat format, const std::string& adUnitId,
                                       const std::string& key, const std::string& value) = 0;
    virtual void ShowView(MediationFormat format, const std::string& adUnitId) = 0;
    virtual void HideView(MediationFormat format, const std::string& adUnitId) = 0;
    virtual void DestroyView(MediationFormat format, const std::string& adUnitId) = 0;
    virtual void SetViewPosition(MediationFormat format, const std::string& adUnitId,
                                 MediationViewPosition position) = 0;
    /// Moves the view's top-left corner to screen coordinates (density-independent pixels).
    virtual void SetViewPosition(MediationFormat format, const std::string& adUnitId, float x,
                                 float y) = 0;
};

}  // namespace platform
