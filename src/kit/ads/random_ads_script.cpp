/*
 * Runs a repeating countdown that ends in a mediation interstitial. StartTimerFunction arms it,
 * Update counts it down and disarms it, and the ShowAds coroutine arms it again when it is done.
 * The run-wide switch skips a round and starts a new period, whereas removed ads stop the cycle
 * until StartTimerFunction is called again.
 */
#include "kit/ads/random_ads_script.h"

#include <exception>
#include <string>

#include "kit/analytics/analytics_manager.h"
#include "kit/facade/custom_ads_script.h"
#include "kit/startup/sdk_manager.h"
#include "platform/engine/engine.h"

namespace KorvaneMediation {

namespace {

/// The class-wide switch, one per run.
class RandomAdsFlags : public platform::EngineModule {
public:
    explicit RandomAdsFlags(platform::Engine& engine) : EngineModule(engine) {}
    bool DontShowRandomAd = false;
};

}  // namespace

bool& RandomAdsScript::DontShowRandomAd(platform::Engine& engine) {
    return engine.Module<RandomAdsFlags>().DontShowRandomAd;
}

void RandomAdsScript::Fields(platform::FieldVisitor& v) {
    v("sDKManager", sDKManager);
    v("LoadingImage", LoadingImage);
}

void RandomAdsScript::Awake() {
    // The switch belongs to the run and can outlast this component, so it is reset here.
    DontShowRandomAd(engine()) = false;
    if (platform::GameObject* image = LoadingImage.get()) image->SetActive(false);
}

void RandomAdsScript::StartTimerFunction() {
    // With a RANDOM_ADS_TIMER of 60, both the period and the remaining time become 60 and the
    // timer starts; without a kit both become -1 and it stays off.
    const SDKManager* kit = sDKManager.get();
    ShowAdsAfter = tempTime = kit ? kit->RANDOM_ADS_TIMER : -1;
    // A period of 0 or less would show interstitials back to back: every such value is "off".
    StartTimer = ShowAdsAfter > 0;
}

void RandomAdsScript::Update() {
    if (!StartTimer) return;
    tempTime -= engine().time().deltaTime();
    if (tempTime > 0) return;
    // Lowered before the branches below, so that the next frames do not start a second coroutine
    // while ShowAds is waiting.
    StartTimer = false;
    CustomAdsScript* facade = CustomAdsScript::Class(engine()).Instance.get();
    if (facade && facade->IsAdsRemoved()) return;
    if (DontShowRandomAd(engine())) {
        StartTimerFunction();
        return;
    }
    StartCoroutine(ShowAds());
}

platform::Routine RandomAdsScript::ShowAds() {
    if (platform::GameObject* image = LoadingImage.get()) image->SetActive(true);
    co_await platform::WaitForSecondsRealtime{2.f};
    // The image is fetched again because it may have been destroyed during the wait.
    if (platform::GameObject* image = LoadingImage.get()) image->SetActive(false);
    // An exception leaving the coroutine here would skip the re-arming at its end and stop the
    // cycle.
    AnalyticsManager::Of(engine()).ReportFailure("RandomAdsScript ShowAds : ", [&] {
        if (CustomAdsScript* facade = CustomAdsScript::Class(engine()).Instance.get())
            facade->ShowIntersitial("RandomAds", InterstitialType::Mediation, false, true);
    });
    co_await platform::WaitForSeconds{2.f};
    StartTimerFunction();
}

const platform::MethodTable& RandomAdsScript::Methods() const {
    static const platform::MethodTable table{{
        platform::Method<&RandomAdsScript::StartTimerFunction>("StartTimerFunction"),
    }};
    return table;
}

}  // namespace KorvaneMediation
