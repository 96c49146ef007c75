// mediation_network_stand_in.h: our stand-in for the second ad network (the mediation SDK),
// steerable per format and per ad unit.
//
// Behaves as the SDK does: it serves nothing before initialisation; each full-screen ad unit
// holds at most one ready ad, which a show uses up; one full-screen ad is on screen at a time; a
// view loads by itself when created, stays hidden until shown and earns one impression (with its
// revenue) per load while visible. Offline every load fails with NoNetwork. Events go out on the
// SDK-wide channels of their format, raised on the network's own thread (or the main thread when
// main-thread delivery is on).
//
// Controls: initialisation (succeed; fail: reports initialised but every load fails with
// NotInitialized; throw; never answer; latency) and, per format with per-unit overrides, an
// AdBehaviour plus load and show errors and the served network's name. Queries (IsAdReady,
// IsInitialized) are not recorded; every other call is.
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
#include "platform/services/mediation_network.h"

namespace platform {

class ServiceContext;

struct MediationUnitControls {
    AdBehaviour ad;
    MediationErrorInfo loadError{MediationErrorCode::NoFill, "No Fill", 204, "no fill"};
    MediationErrorInfo showError{MediationErrorCode::AdDisplayFailed, "Ad failed to display", 0,
                                 ""};
    /// The network the SDK says served the ad.
    std::string networkName = "AppLovin";
    std::string networkPlacement = "standin_placement";
    std::string revenuePrecision = "estimated";
};

struct MediationNetworkControls : AdNetworkControls<MediationFormat, MediationUnitControls> {
    /// What the SDK reports about itself once initialised.
    MediationSdkConfiguration configuration;
};

class MediationNetworkStandIn : public MediationNetwork,
                                public AdNetworkSteering<MediationNetworkControls> {
public:
    explicit MediationNetworkStandIn(ServiceContext& context);
    ~MediationNetworkStandIn() override;

    void SetSdkKey(const std::string& sdkKey) override;
    void SetTestDeviceAdvertisingIds(std::vector<std::string> ids) override;
    void SetEventsOnMainThread(bool onMainThread) override;
    void SetVerboseLogging(bool verbose) override;
    void SetHasUserConsent(bool consent) override;
    void SetDoNotSell(bool doNotSell) override;
    void Initialize(std::function<void(const MediationSdkConfiguration&)> onInitialized) override;
    bool IsInitialized() const override;
    void ShowMediationDebugger() override;
    MediationAdEvents& events(MediationFormat format) override;
    void LoadAd(MediationFormat format, const std::string& adUnitId) override;
    bool IsAdReady(MediationFormat format, const std::string& adUnitId) const override;
    void ShowAd(MediationFormat format, const std::string& adUnitId) override;
    void CreateView(MediationFormat format, const std::string& adUnitId,
                    MediationViewPosition position) override;
    void SetViewWidth(MediationFormat format, const std::string& adUnitId, float width) override;
    void SetViewExtraParameter(MediationFormat format, const std::string& adUnitId,
                               const std::string& key, const std::string& value) override;
    void ShowView(MediationFormat format, const std::string& adUnitId) override;
    void HideView(MediationFormat format, const std::string& adUnitId) override;
    void DestroyView(MediationFormat format, const std::string& adUnitId) override;
    void SetViewPosition(MediationFormat format, const std::string& adUnitId,
                         MediationViewPosition position) override;
    void SetViewPosition(MediationFormat format, const std::string& adUnitId, float x,
                         float y) override;

    // Controls: SetControls, controls, SetInitialize, SetFormat, SetUnit, ControlsFor
    // (AdNetworkSteering).

    // State, for tests and the renderer.
    struct ShowingAd {
        MediationFormat format;
        std::string adUnitId;
    };
    std::optional<ShowingAd> showing() const;
    /// Closes the ad on screen at the next release, granting the reward first when `withReward`
    /// and the ad is rewarded. False when none is showing.
    bool CloseShowing(bool withReward);
    /// The close button of the ad on screen; false when none is showing or the button is not up.
    bool PressClose();
    /// Grants the reward of the rewarded ad on screen (at the next release); false when there is
    /// no reward left to grant.
    bool GrantShowingReward();
    /// The placement the next show carries on the surface and in the call log.
    void AnnouncePlacement(std::string placement);
    /// The surface's view of the ad on screen and of the visible views.
    std::optional<ShownFullScreenAd> shownAd() const;
    std::vector<ShownBanner> shownBanners() const;
    struct ViewInfo {
        MediationFormat format;
        std::string adUnitId;
        MediationViewPosition position;
        std::optional<std::pair<float, float>> point;
        float width;
        std::map<std::string, std::string> extraParameters;
        bool visible;
        bool loaded;
    };
    /// The views not destroyed.
    std::vector<ViewInfo> views() const;
    /// The consent flags as last set (none before the first call).
    std::optional<bool> hasUserConsent() const;
    std::optional<bool> doNotSell() const;

    struct Core;

private:
    std::shared_ptr<Core> core_;
};

}  // namespace platform
