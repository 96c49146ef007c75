// kit_ports.h: the seams between the facade CustomAdsScript and the kit parts behind it.
//
// The facade sees each part it forwards to through one narrow interface here, which that part
// implements, so the facade depends on no part's class:
//
//   class SDKManager : public SDKManagerPort { ... };        // kit start-up, a scene component
//   class AdsManager : public AdsManagerPort { ... };        // reached through SDKManager
//   class RemoteValuesScript : public RemoteValuesPort { ... };
//   KitSeams::Of(engine).analytics = std::make_unique<...>(engine);  // class-level analytics side
//
// The scene parts are reached as in the scene: the facade's `sDKManager` field, then the two
// accessors of SDKManagerPort. The class-level analytics side has no scene object, so it is
// installed once per run in the KitSeams module. Every part is optional: one that is absent (an
// unset field, a nullptr, an empty hook) is skipped, and the facade answers as for an absent
// component: requests do nothing, queries answer false, 0 or empty.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kit/facade/kit_enums.h"
#include "kit/remote/remote_value.h"
#include "platform/engine/component.h"
#include "platform/engine/engine.h"

namespace KorvaneMediation {

class AdsManagerPort;
class RemoteValuesPort;

/// The kit start-up (SDKManager) as the facade uses it.
class SDKManagerPort : public platform::Component {
public:
    /// The three link settings the facade opens: the app's store page, the makers' store
    /// listing and the privacy policy.
    std::string rateus, moregames, privacypolicy;

    /// The ads manager, or nullptr when there is none.
    virtual AdsManagerPort* FacadeAdsManager() = 0;
    /// The remote values, or nullptr when there are none.
    virtual RemoteValuesPort* FacadeRemoteValues() = 0;
    /// Advances the session and starts the plug-in start-up and the ad loading.
    virtual void StartMediationPlugin() = 0;
    /// The start-up routine has made every start call (the class-wide AllSDKInitialized).
    virtual bool AllSDKInitializedNow() const = 0;
    /// The splash-ad step is done, as the kit knows it when there is no ads manager.
    virtual bool IsSplashAdShownNow() const { return true; }
};

/// The ads manager as the facade uses it.
class AdsManagerPort : public platform::Component {
public:
    virtual void ShowBanners(BannerType bannerType, BannerPosition bannerPosition,
                             BannerPosition mrecPosition) = 0;
    virtual void ShowIntersitial(std::string_view placement, InterstitialType type, bool _withtimer,
                                 bool _resettimer) = 0;
    virtual bool IsInterstitialLoaded() const = 0;
    /// `RewardCallBack` runs once, on the main thread, only when the network grants the reward.
    virtual void ShowRewardedVideo(std::string_view Placement,
                                   std::function<void()> RewardCallBack) = 0;
    virtual bool IsVideoLoaded() const = 0;
    /// Seconds left on the interstitial timer (AdTimeExtra).
    virtual double AdTimeExtraNow() const = 0;
    /// The splash-ad step is done (the class-wide IsSplashAdShown).
    virtual bool IsSplashAdShownNow() const = 0;
    /// A full-screen ad is on screen (the class-wide IsAdShowing).
    virtual bool IsAdShowingNow() const { return false; }
};

/// The remote values as the facade uses them.
class RemoteValuesPort : public platform::Component {
public:
    /// Adds each pair to the table of remote defaults, in order.
    virtual void AddRemotevalues(const std::vector<RemoteDefault>& values) = 0;
    /// Adds a listener of the values-fetched event; false when that event does not exist.
    virtual bool AddOnServerFetchedValuesListener(std::function<void()> listener) = 0;
    /// The remote-configuration value of `key`.
    virtual RemoteValue GetKey(std::string_view key) = 0;
};

/// The class-level analytics side (router and service adapters), main thread only.
class AnalyticsPort {
public:
    virtual ~AnalyticsPort() = default;
    /// The game-analytics service's game-start event.
    virtual void GameStartEvent() = 0;
    virtual void SendLevelStart(int levelno, std::string_view Mode) = 0;
    virtual void SendLevelEnd(MissionOverValue value, std::string_view Mode) = 0;
    virtual void SendActions(std::string_view mode, std::string_view levelno,
                             const std::vector<std::string>& actions) = 0;
    virtual void SendActions(const std::vector<std::string>& actions) = 0;
    /// The attribution service's event by token.
    virtual void TrackAdjustEvents(std::string_view Tokken) = 0;
    /// The first analytics service's event `name` with its standard value and currency
    /// parameters.
    virtual void LogValueEvent(std::string_view name, double value, std::string_view currency) = 0;
};

/// Per-run hooks of the parts that have no scene object.
class KitSeams : public platform::EngineModule {
public:
    explicit KitSeams(platform::Engine& engine) : EngineModule(engine) {}
    /// The run's seams; main thread only.
    static KitSeams& Of(platform::Engine& engine) { return engine.Module<KitSeams>(); }

    /// The analytics side; null until it is installed.
    std::unique_ptr<AnalyticsPort> analytics;
};

}  // namespace KorvaneMediation
