// first_ad_network_stand_in.h: our stand-in for the first ad network, steerable per format and
// per ad unit.
//
// Behaves as the network does: nothing loads before initialisation has completed; a load hands
// over a fresh ad object or an error; an ad object shows once; one full-screen ad is on screen at
// a time; banner views are visible from creation and earn one impression per load while visible.
// Offline (see reachability.h) every load fails with a network error. Answers run on the
// network's own thread (or the main thread when main-thread delivery is switched on).
//
// Controls: initialisation (succeed: ready; fail: completes not ready, then every load fails;
// throw; never answer; latency) and, per format with per-unit overrides, an AdBehaviour plus the
// load and show errors. Queries (CanShowAd, IsVisible...) are not recorded; every other call is.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/ad_behaviour.h"
#include "platform/services/ad_network_controls.h"
#include "platform/services/ad_show_surface.h"
#include "platform/services/call_control.h"
#include "platform/services/first_ad_network.h"

namespace platform {

class ServiceContext;

struct FirstAdUnitControls {
    AdBehaviour ad;
    FirstAdError loadError{FirstAdErrorCode::NoFill, "No fill.", "stand-in: no ad to serve"};
    FirstAdError showError{FirstAdErrorCode::InternalError, "The ad could not be shown.", ""};
    FirstAdValuePrecision precision = FirstAdValuePrecision::Estimated;
};

using FirstAdNetworkControls = AdNetworkControls<FirstAdFormat, FirstAdUnitControls>;

class FirstAdNetworkStandIn : public FirstAdNetwork,
                              public AdNetworkSteering<FirstAdNetworkControls> {
public:
    explicit FirstAdNetworkStandIn(ServiceContext& context);
    ~FirstAdNetworkStandIn() override;

    void SetEventsOnMainThread(bool onMainThread) override;
    void Initialize(std::function<void(const FirstAdInitStatus&)> onComplete) override;
    void LoadAd(FirstAdFormat format, const std::string& adUnitId, const FirstAdRequest& request,
                FullScreenAdLoadCallback onLoaded) override;
    std::shared_ptr<BannerView> CreateBannerView(FirstAdFormat format, const std::string& adUnitId,
                                                 FirstAdSize size,
                                                 FirstAdPosition position) override;

    // Controls: SetControls, controls, SetInitialize, SetFormat, SetUnit, ControlsFor
    // (AdNetworkSteering).

    // State, for tests and the renderer.
    bool initialized() const;
    struct ShowingAd {
        FirstAdFormat format;
        std::string adUnitId;
    };
    /// The full-screen ad on screen, if any.
    std::optional<ShowingAd> showing() const;
    /// Closes the ad on screen (on the network's thread, at the next release), granting the
    /// reward first when `withReward` and the ad is a rewarded kind. False when none is showing.
    bool CloseShowing(bool withReward);
    /// The close button of the ad on screen; false when none is showing or the button is not up.
    bool PressClose();
    /// Grants the reward of the rewarded ad on screen (at the next release); false when there is
    /// no reward left to grant.
    bool GrantShowingReward();
    /// The placement the next show carries on the surface and in the call log.
    void AnnouncePlacement(std::string placement);
    /// The surface's view of the ad on screen and of the visible banner views.
    std::optional<ShownFullScreenAd> shownAd() const;
    std::vector<ShownBanner> shownBanners() const;
    /// One banner view as it stands.
    struct BannerInfo {
        FirstAdFormat format;
        std::string adUnitId;
        FirstAdSize size;
        FirstAdPosition position;
        /// Set when the view was moved to screen coordinates.
        std::optional<std::pair<int, int>> point;
        bool visible;
        bool loaded;
    };
    /// The banner views not destroyed, in creation order.
    std::vector<BannerInfo> banners() const;

    struct Core;

private:
    std::shared_ptr<Core> core_;
};

}  // namespace platform
