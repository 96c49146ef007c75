// kit_start_ports.h: what the kit start-up (SDKManager) needs of the kit parts it starts: the
// ads manager with the two networks' format managers, the remote values, the consent handler and
// the timed ads.
//
// Each part implements its port, so SDKManager can call it without knowing its class:
//
//   class AdsManager : public AdsManagerStartPort { ... };      // also the facade's AdsManagerPort
//   class AdMobManager : public platform::Component, public AdMobManagerStartPort { ... };
//   class MaxManager : public platform::Component, public MaxManagerStartPort { ... };
//   class RemoteValuesScript : public RemoteValuesStartPort { ... };  // also RemoteValuesPort
//   class GDPRConsentHandler : public GDPRConsentStartPort { ... };
//   class RandomAdsScript : public RandomAdsStartPort { ... };
//
// SDKManager's scene fields name them by these port types. A part that is absent (an unset
// field, a null format manager) is optional: its start step does nothing. The ads manager's
// class-wide IsSplashAdShown lives in KitFlags, so the start-up can finish the splash step by
// itself when there is no ads manager.
//
// Failures: a start call whose part has an error report of its own ("Error On
// MobileAds.Initialize: ", "Error On MaxSdk.InitializeSdk: ", "ConfigFireBase : ") wraps its
// body in AnalyticsManager::ReportFailure(prefix, ...) and lets nothing escape; the start-up then
// adds no report of its own. Whatever does escape a start call is reported once by the start-up
// as "Error On <step>: " and the failure's text.
#pragma once

#include "kit/facade/kit_ports.h"
#include "platform/engine/component.h"

namespace KorvaneMediation {

/// The first network's format manager, as the start-up uses it.
class AdMobManagerStartPort {
public:
    virtual ~AdMobManagerStartPort() = default;
    /// Starts the first network's SDK (it reports completion through AdmobIsInitialized).
    virtual void InitializeAdmob() = 0;
};

/// The second network's format manager, as the start-up uses it.
class MaxManagerStartPort {
public:
    virtual ~MaxManagerStartPort() = default;
    /// Starts the second network's SDK (it reports completion through MaxMediationIsInitialized).
    virtual void InitializeMaxMediation() = 0;
};

/// The ads manager, as the start-up uses it.
class AdsManagerStartPort : public AdsManagerPort {
public:
    /// The loading routine; it waits by itself until the networks are initialised.
    virtual void StartLoadingAds() = 0;
    /// Starts the interstitial timer, just before the splash step.
    virtual void ResetTimerOnStartAdTime() = 0;
    /// The splash-ad step; it sets IsSplashAdShown at once or one second later.
    virtual void ShowSplashAd(int sessionnumber, bool serverValue) = 0;
    /// The DeviceAbove2GB switch: the second network only above 2048 MB.
    virtual bool DeviceAbove2GBSwitch() const = 0;
    /// The first network's format manager, or nullptr.
    virtual AdMobManagerStartPort* AdmobManagerForStart() = 0;
    /// The second network's format manager, or nullptr.
    virtual MaxManagerStartPort* MaxManagerForStart() = 0;
};

/// The remote values, as the start-up uses them.
class RemoteValuesStartPort : public RemoteValuesPort {
public:
    /// Publishes the kit's remote defaults and starts the fetch.
    virtual void ConfigFireBase() = 0;
};

/// The consent handler, as the start-up uses it.
class GDPRConsentStartPort : public platform::Component {
public:
    /// Starts the consent request (only when the device reports some reachability).
    virtual void StartGDPRConsentInitialization() = 0;
    /// The consent state is known (the handler's `initialized`).
    virtual bool initializedNow() const = 0;
    /// Sends the stored consent to the services (AnalyticsManager::ConsentCallBack), unless the
    /// handler already did in this run: each service hears the consent once.
    virtual void SendConsentToServices() = 0;
};

/// The timed ads, as the start-up uses them.
class RandomAdsStartPort : public platform::Component {
public:
    /// Starts the timed-ads timer.
    virtual void StartTimerFunction() = 0;
};

}  // namespace KorvaneMediation
