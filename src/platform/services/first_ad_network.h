// first_ad_network.h: the first ad network as the kit sees it: one SDK, ad objects per format.
//
// Full-screen formats (interstitial, rewarded, rewarded interstitial, app-open) are loaded with a
// callback that hands over an ad object; the kit keeps the object, attaches its event handlers,
// asks whether it can be shown, shows it once and destroys it. Banners (plain and square, the
// latter the medium rectangle) are views: made with a size and a position, loaded, shown, hidden,
// moved and destroyed.
//
// Threads: with main-thread delivery switched off (the kit does so), the initialisation callback,
// the load callbacks and every ad event (paid included) arrive on the network's own thread, never
// inside the call that caused them. Every method may be called from any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class FirstAdFormat {
    Banner,
    SquareBanner,  // the medium rectangle
    Interstitial,
    Rewarded,
    RewardedInterstitial,
    AppOpen,
};

/// "Banner", "SquareBanner", "Interstitial", "Rewarded", "RewardedInterstitial", "AppOpen".
std::string_view FirstAdFormatName(FirstAdFormat format);
/// Scenario names: "banner", "square_banner", "interstitial", "rewarded",
/// "rewarded_interstitial", "app_open"; false when unknown.
bool ParseFirstAdFormat(std::string_view text, FirstAdFormat& out);
/// Whether the format is a view (banner, square banner) rather than an ad object.
bool IsFirstAdViewFormat(FirstAdFormat format);

/// An ad request; the kit always sends a new, empty one.
struct FirstAdRequest {};

/// The network's error codes.
enum class FirstAdErrorCode {
    InternalError = 0,
    InvalidRequest = 1,
    NetworkError = 2,
    NoFill = 3,
    AdAlreadyUsed = 4,  // a show of an ad object that was already shown or destroyed
};

std::string_view FirstAdErrorCodeName(FirstAdErrorCode code);
/// The code named as FirstAdErrorCodeName gives it (scenario files); false when unknown.
bool ParseFirstAdErrorCode(std::string_view text, FirstAdErrorCode& out);

struct FirstAdError {
    FirstAdErrorCode code = FirstAdErrorCode::InternalError;
    std::string message;
    /// The network's response information text (mediation chain, response id).
    std::string responseInfo;
};

enum class FirstAdValuePrecision { Unknown = 0, Estimated = 1, PublisherProvided = 2, Precise = 3 };

/// One paid impression.
struct FirstAdValue {
    /// Revenue in micro-units of the currency (1'500'000 = 1.5).
    int64_t valueMicros = 0;
    std::string currencyCode = "USD";
    FirstAdValuePrecision precision = FirstAdValuePrecision::Estimated;
};

/// What a rewarded ad grants.
struct FirstAdReward {
    std::string type;
    double amount = 0;
};

/// The completion of initialisation.
struct FirstAdInitStatus {
    /// False when the adapters did not come up (the network then serves nothing).
    bool ready = true;
    std::string description;
};

/// Handlers of a full-screen ad; each may be empty. Called on the network's thread.
struct FullScreenAdEvents {
    std::function<void()> opened;  // full-screen content opened
    std::function<void()> closed;  // full-screen content closed
    std::function<void(const FirstAdError&)> failedToShow;
    std::function<void(const FirstAdValue&)> paid;
    std::function<void()> impression;
    std::function<void()> clicked;
};

/// One loaded full-screen ad. Shown at most once.
class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;
    virtual FirstAdFormat format() const = 0;
    virtual std::string adUnitId() const = 0;
    /// Replaces the handlers (attach them before Show).
    virtual void SetEvents(FullScreenAdEvents events) = 0;
    /// Loaded, not yet shown and not destroyed.
    virtual bool CanShowAd() const = 0;
    /// Shows the ad. `onReward` runs (on the network's thread) when a rewarded kind grants its
    /// reward; other formats ignore it. Showing an ad that cannot be shown raises failedToShow.
    virtual void Show(std::function<void(const FirstAdReward&)> onReward = {}) = 0;
    /// Releases the ad; it can no longer be shown and raises no further events.
    virtual void Destroy() = 0;
};

using FullScreenAdLoadCallback =
    std::function<void(std::shared_ptr<FullScreenAd> ad, std::optional<FirstAdError> error)>;

/// The network's banner positions.
enum class FirstAdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

/// The network's name of the position ("Top", "Bottom", "TopLeft", ...).
std::string_view FirstAdPositionName(FirstAdPosition position);

/// A banner size in density-independent pixels.
struct FirstAdSize {
    /// Width; `kFullWidth` for the full screen width.
    int width = 320;
    int height = 50;
    /// The anchored adaptive banner: the network picks the height for the width.
    bool adaptive = false;

    static constexpr int kFullWidth = -1;
    /// The standard 320x50 banner.
    static FirstAdSize Banner() { return {320, 50, false}; }
    /// The 300x250 medium rectangle.
    static FirstAdSize MediumRectangle() { return {300, 250, false}; }
    /// The anchored adaptive banner of `width` for the current orientation.
    static FirstAdSize AnchoredAdaptive(int width = kFullWidth) { return {width, 0, true}; }
};

/// Handlers of a banner view; each may be empty. Called on the network's thread.
struct BannerViewEvents {
    std::function<void()> loaded;
    std::function<void(const FirstAdError&)> failedToLoad;
    std::function<void(const FirstAdValue&)> paid;
    std::function<void()> impression;
    std::function<void()> clicked;
    std::function<void()> opened;
    std::function<void()> closed;
};

/// A banner view. It is visible from creation until hidden; once loaded and visible it records an
/// impression and is paid for, once per load.
class BannerView {
public:
    virtual ~BannerView() = default;
    virtual FirstAdFormat format() const = 0;
    virtual std::string adUnitId() const = 0;
    virtual FirstAdSize size() const = 0;
    virtual void SetEvents(BannerViewEvents events) = 0;
    virtual void LoadAd(const FirstAdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    /// Moves the view to a named position.
    virtual void SetPosition(FirstAdPosition position) = 0;
    /// Moves the view's top-left corner to screen coordinates (density-independent pixels).
    virtual void SetPosition(int x, int y) = 0;
    /// Removes the view; it raises no further events.
    virtual void Destroy() = 0;

    // State, for the renderer and tests.
    virtual bool IsVisible() const = 0;
    virtual bool IsLoaded() const = 0;
    virtual bool IsDestroyed() const = 0;
};

class FirstAdNetwork {
public:
    virtual ~FirstAdNetwork() = default;

    /// True delivers callbacks and events on the engine's main thread; the kit sets false.
    virtual void SetEventsOnMainThread(bool onMainThread) = 0;
    /// Starts the SDK; `onComplete` runs once when initialisation is complete.
    virtual void Initialize(std::function<void(const FirstAdInitStatus&)> onComplete) = 0;
    /// Loads a full-screen ad (not a banner format: those throw std::invalid_argument).
    virtual void LoadAd(FirstAdFormat format, const std::string& adUnitId,
                        const FirstAdRequest& request, FullScreenAdLoadCallback onLoaded) = 0;
    /// Makes a banner view (Banner or SquareBanner) at a named position; it loads on LoadAd.
    virtual std::shared_ptr<BannerView> CreateBannerView(FirstAdFormat format,
                                                         const std::string& adUnitId,
                                                         FirstAdSize size,
                                                         FirstAdPosition position) = 0;
};

}  // namespace platform
