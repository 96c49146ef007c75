// ad_show_surface.h: what the stand-in ad networks have on screen, and the hand that acts on it.
//
// Real networks draw their ads over the game; ours are drawn by the window from this model (a
// labelled test ad) and read by tests. One full-screen ad at most is on screen across both
// networks (each network allows one, and the kit never asks a second while one is up); banners
// and medium rectangles may be several. Everything here is a snapshot: call again each frame.
//
// The hand: the window's close button (PressClose, only once the close button is up), a reward
// given at once (GrantReward, as if the player watched to the end), and a test's close with or
// without the reward (Close). Each takes effect on the network's thread at the next release of
// answers, as a real tap would reach the SDK, so the kit hears of it as of any other callback.
// A scenario's timing (reward_after, close_after, close_button_after) drives the same events by
// itself; the close mode "user_closes" leaves the close to the hand.
//
// Placements: neither network's show call carries the game's placement, so the kit names it with
// AnnouncePlacement just before it shows; the surface and the call log then show it with the ad.
//
// Thread-safe; the window and tests read it on the main thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class FirstAdNetworkStandIn;
class MediationNetworkStandIn;

/// Which stand-in network.
enum class AdNetworkId { First, Mediation };

/// "first-ad-network", "mediation-network" (the services' role names).
std::string_view AdNetworkIdName(AdNetworkId network);

/// The kind of a full-screen ad, the same on both networks.
enum class FullScreenAdKind { Interstitial, Rewarded, RewardedInterstitial, AppOpen };

/// "Interstitial", "Rewarded", "RewardedInterstitial", "AppOpen".
std::string_view FullScreenAdKindName(FullScreenAdKind kind);

/// Where a view sits on the screen when it is not moved to a point; row by row, each row left to
/// right (BannerRect reads the row and column from the value).
enum class AdAnchor {
    TopLeft,
    TopCenter,
    TopRight,
    CenterLeft,
    Center,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight,
};

/// "TopLeft", "TopCenter", ... "BottomRight".
std::string_view AdAnchorName(AdAnchor anchor);

/// The full-screen ad on screen.
struct ShownFullScreenAd {
    AdNetworkId network = AdNetworkId::First;
    FullScreenAdKind kind = FullScreenAdKind::Interstitial;
    /// The ad-unit id, masked to its last four characters (as the screen may show it).
    std::string adUnit;
    /// The placement the kit announced for this show ("" when none).
    std::string placement;
    /// A rewarded kind (rewarded video or rewarded interstitial).
    bool rewarded = false;
    /// The reward has been granted (watched far enough, or given by the hand).
    bool rewardEarned = false;
    /// The close button is up.
    bool closeOffered = false;
    /// Engine real seconds until the reward (rewarded kinds, not yet earned) or else until the
    /// close button (others); 0 when nothing is left to wait for.
    double secondsLeft = 0;
    /// Engine real seconds since the show call.
    double secondsShown = 0;
};

/// A banner or medium rectangle on screen.
struct ShownBanner {
    AdNetworkId network = AdNetworkId::First;
    /// A medium rectangle (the square banner) rather than a banner.
    bool square = false;
    /// The ad-unit id, masked to its last four characters.
    std::string adUnit;
    AdAnchor anchor = AdAnchor::BottomCenter;
    /// Top-left corner in density-independent pixels, when the view was moved to a point.
    std::optional<std::pair<float, float>> point;
    /// Size in density-independent pixels; a full-width view's width follows the screen.
    float width = 320;
    float height = 50;
    bool fullWidth = false;
    /// An ad has loaded into the view (else it is blank).
    bool loaded = false;
};

/// A rectangle in density-independent pixels, origin top-left.
struct AdRect {
    float x = 0, y = 0, width = 0, height = 0;
};

/// Where `banner` sits on a screen `screenWidth` x `screenHeight` dp large.
AdRect BannerRect(const ShownBanner& banner, float screenWidth, float screenHeight);

class AdShowSurface {
public:
    AdShowSurface(FirstAdNetworkStandIn& first, MediationNetworkStandIn& mediation);

    /// The full-screen ad on screen, if any.
    std::optional<ShownFullScreenAd> fullScreen() const;
    /// The visible banners and medium rectangles, first network first, each in creation order.
    std::vector<ShownBanner> banners() const;

    /// The close button: closes the full-screen ad (its reward only if already earned). False
    /// when nothing is on screen or the button is not up yet.
    bool PressClose();
    /// Grants the reward of the rewarded ad on screen now; false when there is none to grant.
    bool GrantReward();
    /// Closes the full-screen ad whatever the button, granting the reward first when
    /// `withReward` and it is a rewarded kind. False when nothing is on screen.
    bool Close(bool withReward);

    /// The placement of `network`'s next full-screen show (the kit, just before it shows).
    void AnnouncePlacement(AdNetworkId network, std::string placement);

private:
    FirstAdNetworkStandIn& first_;
    MediationNetworkStandIn& mediation_;
};

}  // namespace platform
