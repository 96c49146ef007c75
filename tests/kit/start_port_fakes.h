// start_port_fakes.h: recording fakes of the kit parts the start-up calls (ads manager with both
// format managers, remote values, consent handler, timed ads). Each call is noted with the game
// time it came at; each fake can be told to throw from a named call.
#pragma once

#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "kit/analytics/analytics_manager.h"
#include "kit/facade/kit_flags.h"
#include "kit/startup/kit_start_ports.h"
#include "platform/engine/engine.h"

namespace kit_test {

/// Calls with their game time, shared by the fakes of one test.
struct StepLog {
    std::vector<std::pair<std::string, double>> calls;
    /// Calls named here throw (after being noted).
    std::set<std::string> throwing;

    void Note(platform::Engine& engine, const std::string& call) {
        calls.emplace_back(call, engine.time().time());
        if (throwing.count(call)) throw std::runtime_error(call + " broke");
    }
    /// Game time of the first call named `call`, or -1.
    double TimeOf(std::string_view call) const {
        for (const auto& [name, time] : calls)
            if (name == call) return time;
        return -1;
    }
    int CountOf(std::string_view call) const {
        int n = 0;
        for (const auto& c : calls)
            n += c.first == call;
        return n;
    }
};

class FakeAdMobManager : public platform::Component,
                         public KorvaneMediation::AdMobManagerStartPort {
public:
    StepLog* log = nullptr;
    void InitializeAdmob() override { log->Note(engine(), "InitializeAdmob"); }
};

class FakeMaxManager : public platform::Component, public KorvaneMediation::MaxManagerStartPort {
public:
    StepLog* log = nullptr;
    void InitializeMaxMediation() override { log->Note(engine(), "InitializeMaxMediation"); }
};

class FakeStartAds : public KorvaneMediation::AdsManagerStartPort {
public:
    StepLog* log = nullptr;
    FakeAdMobManager* admob = nullptr;
    FakeMaxManager* max = nullptr;
    bool DeviceAbove2GB = true;
    /// Splash step: set the flag at once (the session-1 branch).
    std::vector<std::pair<int, bool>> splashArguments;

    void StartLoadingAds() override { log->Note(engine(), "StartLoadingAds"); }
    void ResetTimerOnStartAdTime() override { log->Note(engine(), "ResetTimerOnStartAdTime"); }
    void ShowSplashAd(int session, bool serverValue) override {
        splashArguments.emplace_back(session, serverValue);
        log->Note(engine(), "ShowSplashAd");
        KorvaneMediation::KitFlags::Of(engine()).IsSplashAdShown = true;
    }
    bool DeviceAbove2GBSwitch() const override { return DeviceAbove2GB; }
    KorvaneMediation::AdMobManagerStartPort* AdmobManagerForStart() override { return admob; }
    KorvaneMediation::MaxManagerStartPort* MaxManagerForStart() override { return max; }

    // The facade's view: nothing is ever loaded.
    void ShowBanners(KorvaneMediation::BannerType, KorvaneMediation::BannerPosition,
                     KorvaneMediation::BannerPosition) override {}
    void ShowIntersitial(std::string_view, KorvaneMediation::InterstitialType, bool,
                         bool) override {}
    bool IsInterstitialLoaded() const override { return false; }
    void ShowRewardedVideo(std::string_view, std::function<void()>) override {}
    bool IsVideoLoaded() const override { return false; }
    double AdTimeExtraNow() const override { return 0; }
    bool IsSplashAdShownNow() const override {
        return KorvaneMediation::KitFlags::Of(engine()).IsSplashAdShown.load();
    }
};

class FakeStartRemoteValues : public KorvaneMediation::RemoteValuesStartPort {
public:
    StepLog* log = nullptr;
    void ConfigFireBase() override { log->Note(engine(), "ConfigFireBase"); }
    void AddRemotevalues(const std::vector<KorvaneMediation::RemoteDefault>&) override {}
    bool AddOnServerFetchedValuesListener(std::function<void()>) override { return true; }
    KorvaneMediation::RemoteValue GetKey(std::string_view) override { return {}; }
};

class FakeConsentHandler : public KorvaneMediation::GDPRConsentStartPort {
public:
    StepLog* log = nullptr;
    bool initialized = false;
    void StartGDPRConsentInitialization() override {
        log->Note(engine(), "StartGDPRConsentInitialization");
    }
    bool initializedNow() const override { return initialized; }
    void SendConsentToServices() override {
        KorvaneMediation::AnalyticsManager::Of(engine()).ConsentCallBack();
    }
};

class FakeRandomAds : public KorvaneMediation::RandomAdsStartPort {
public:
    StepLog* log = nullptr;
    void StartTimerFunction() override { log->Note(engine(), "StartTimerFunction"); }
};

/// Every kit part the start-up calls, as a fake on one object, wired into `sdk`.
struct StartFakes {
    FakeStartAds* ads;
    FakeAdMobManager* admob;
    FakeMaxManager* max;
    FakeStartRemoteValues* remote;
    FakeConsentHandler* consent;
    FakeRandomAds* randomAds;
};

template <class SDK>
StartFakes AddStartFakes(platform::Engine& engine, SDK& sdk, StepLog& log) {
    auto& object = engine.CreateObject("KitParts");
    StartFakes f{
        &object.AddComponent<FakeStartAds>(),       &object.AddComponent<FakeAdMobManager>(),
        &object.AddComponent<FakeMaxManager>(),     &object.AddComponent<FakeStartRemoteValues>(),
        &object.AddComponent<FakeConsentHandler>(), &object.AddComponent<FakeRandomAds>()};
    f.ads->log = f.admob->log = f.max->log = f.remote->log = f.consent->log = f.randomAds->log =
        &log;
    f.ads->admob = f.admob;
    f.ads->max = f.max;
    sdk.adsManager = platform::RefTo(*f.ads);
    sdk.remotevaluesManager = platform::RefTo(*f.remote);
    sdk.gDPRConsentHandler = platform::RefTo(*f.consent);
    sdk.randomAds = platform::RefTo(*f.randomAds);
    return f;
}

}  // namespace kit_test
