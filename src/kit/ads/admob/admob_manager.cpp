/*
 * Brings up the first ad network and routes ad operations to the format script that carries them
 * out. Awake fills in the ad-unit identifiers; InitializeAdmob starts the network, and its
 * completion hops through the dispatcher queue to the main thread. There AdmobIsInitialized turns
 * true and the splash and app-open ads begin loading. The ads manager's loading coroutine waits on
 * that flag before it requests the other formats. The load, show and hide calls test that their
 * script is in use before they touch it, so a scene may leave formats out.
 */
#include "kit/ads/admob/admob_manager.h"

#include "kit/ads/ads_manager.h"
#include "kit/ads/ads_support.h"
#include "kit/ads/format_refs.h"
#include "kit/facade/kit_flags.h"
#include "kit/startup/sdk_manager.h"
#include "kit/utilities/print.h"
#include "kit/utilities/thread_dispatcher.h"
#include "platform/engine/engine.h"
#include "platform/services/services.h"

namespace KorvaneMediation {

void AdMobManager::Fields(platform::FieldVisitor& v) {
    v("appOpenScript", appOpenScript);
    v("bannerScript", bannerScript);
    v("sqaureBannerScript", sqaureBannerScript);
    v("intersititialScript", intersititialScript);
    v("splashInterstitialScript", splashInterstitialScript);
    v("rewardedVideoScript", rewardedVideoScript);
    v("rewardedInterstitialScript", rewardedInterstitialScript);
}

// Passes false, so identifiers set in the scene are kept. InitializeAdmob may still replace them
// afterwards when the kit runs in testing mode.
void AdMobManager::Awake() {
    AssignAdIDs(false);
}

// Chooses one set of units and hands each script its entry. With test true the identifiers are
// overwritten, which lets SetAdIDs run after Awake has already filled in the production ones.
void AdMobManager::AssignAdIDs(bool test) {
    const platform::ServiceSettings& settings = engine().Module<platform::Services>().settings();
    const platform::FirstAdNetworkUnits& units =
        test ? settings.firstAdNetwork.test : settings.firstAdNetwork.production;
    AssignAdId(appOpenScript, units.appOpen, test);
    AssignAdId(bannerScript, units.banner, test);
    // The square banner takes the banner's test identifier, the splash interstitial the
    // interstitial's.
    AssignAdId(sqaureBannerScript, test ? units.banner : units.squareBanner, test);
    AssignAdId(intersititialScript, units.interstitial, test);
    AssignAdId(splashInterstitialScript, test ? units.interstitial : units.splashInterstitial,
               test);
    AssignAdId(rewardedVideoScript, units.rewarded, test);
    AssignAdId(rewardedInterstitialScript, units.rewardedInterstitial, test);
}

void AdMobManager::SetAdIDs() {
    AssignAdIDs(true);
}

// ---- start ----------------------------------------------------------------------------------

void AdMobManager::InitializeAdmob() {
    platform::Engine& run = engine();
    KitFlags& flags = KitFlags::Of(run);
    // Cleared first, so the loading coroutine cannot take a true left by an earlier start for the
    // completion of this one.
    flags.AdmobIsInitialized.store(false);
    // The test identifiers have to be in place before the network starts, because its completion
    // triggers the first Load calls.
    if (SDKManager::InTestingMode(run.prefs())) SetAdIDs();
    // The queue is fetched here, before the network can call back; the callback itself then does
    // nothing but enqueue.
    DispatchQueue& queue = ThreadDispatcher::Initialize(run);
    // A Ref instead of a bare this: the component may be destroyed before the queued call runs,
    // and get() then yields null and the completion is dropped.
    const platform::Ref<AdMobManager> self = platform::RefTo(*this);
    const bool started = ReportedStep(run, "Error On MobileAds.Initialize: ", [&] {
        platform::FirstAdNetwork& network = run.Module<platform::Services>().firstAdNetwork();
        // Every ad event then arrives on the network's own threads.
        network.SetEventsOnMainThread(false);
        // The status arrives by reference, so the queued call captures its own copy to read after
        // this callback has returned.
        network.Initialize([&queue, self](const platform::FirstAdInitStatus& status) {
            queue.Enqueue([self, status] {
                if (AdMobManager* m = self.get()) m->OnInitializationComplete(status);
            });
        });
    });
    // After a failed start the flag stays false, so the ads manager's coroutine keeps waiting and
    // requests nothing from its loading order.
    if (!started) flags.AdmobIsInitialized.store(false);
}

// The flag is raised whatever the status holds, since the parameter is not read. Raising it also
// releases the ads manager's wait.
void AdMobManager::OnInitializationComplete(const platform::FirstAdInitStatus&) {
    KitFlags::Of(engine()).AdmobIsInitialized.store(true);
    AdsLog(engine(), {Print::sdk, "Admob", "Initialized"});
    // Removed ads suppress both loads below but not the flag above, so rewarded video can still
    // load through the ads manager.
    const bool removed = AdsManager::IsAdsRemoved(engine());
    // Neither the splash interstitial nor the app-open ad has a step in the ads manager's loading
    // order, so their first load starts here.
    if (IsUsingSplashInterstitial() && !removed) splashInterstitialScript->Load();
    // The delayed call is found by its name in Methods. LoadOpenAd tests again, half a second
    // later, that the format is in use.
    if (IsUsingAppOpen() && !removed) Invoke("LoadOpenAd", 0.5f);
}

// ---- splash interstitial and app-open -------------------------------------------------------

void AdMobManager::ShowSplashInterstitial(std::string_view placement) {
    if (IsUsingSplashInterstitial()) splashInterstitialScript->Show(placement, {});
}
bool AdMobManager::IsSplashInterstitialLoaded() const {
    return IsUsingSplashInterstitial() && splashInterstitialScript->IsLoaded();
}
bool AdMobManager::IsUsingSplashInterstitial() const {
    return InUse(splashInterstitialScript);
}

void AdMobManager::LoadOpenAd() {
    if (IsUsingAppOpen()) appOpenScript->Load();
}
void AdMobManager::ShowOpenAd() {
    // An app-open show carries no placement and no reward action, hence the empty arguments.
    if (IsUsingAppOpen()) appOpenScript->Show("", {});
}
bool AdMobManager::IsAppOpenLoaded() const {
    return IsUsingAppOpen() && appOpenScript->IsLoaded();
}
bool AdMobManager::IsUsingAppOpen() const {
    return InUse(appOpenScript);
}

// ---- banners --------------------------------------------------------------------------------

void AdMobManager::LoadBanner(BannerSize _bs) {
    if (!IsUsingBanner()) return;
    // The size is stored before Load, so that the request is made with the new size already in the
    // script.
    bannerScript->_bannersize = _bs;
    bannerScript->Load();
}
void AdMobManager::ShowBanner(platform::FirstAdPosition adPosition, bool usefixedposition,
                              platform::Vec2 fixedposition) {
    if (IsUsingBanner()) bannerScript->Show(adPosition, usefixedposition, fixedposition);
}
void AdMobManager::HideBanner() {
    if (IsUsingBanner()) bannerScript->Hide();
}
bool AdMobManager::IsBannerLoaded() const {
    return IsUsingBanner() && bannerScript->IsLoaded();
}
bool AdMobManager::IsAnyBannerCallBackReceived() const {
    return AnsweredOrUnused(bannerScript);
}
bool AdMobManager::IsUsingBanner() const {
    return InUse(bannerScript);
}

void AdMobManager::LoadSqaureBanners() {
    if (IsUsingSqaureBanner()) sqaureBannerScript->Load();
}
void AdMobManager::ShowSquareBanner(platform::FirstAdPosition adPosition, bool usefixedposition,
                                    platform::Vec2 fixedposition) {
    if (IsUsingSqaureBanner())
        sqaureBannerScript->Show(adPosition, usefixedposition, fixedposition);
}
void AdMobManager::HideSquareBanner() {
    if (IsUsingSqaureBanner()) sqaureBannerScript->Hide();
}
bool AdMobManager::IsSqaureBannerLoaded() const {
    return IsUsingSqaureBanner() && sqaureBannerScript->IsLoaded();
}
bool AdMobManager::IsAnySqaureBannerCallBackReceived() const {
    return AnsweredOrUnused(sqaureBannerScript);
}
bool AdMobManager::IsUsingSqaureBanner() const {
    return InUse(sqaureBannerScript);
}

// ---- interstitial ---------------------------------------------------------------------------

void AdMobManager::RequestInterstitial() {
    if (IsUsingInterstitial()) intersititialScript->Load();
}
void AdMobManager::ShowInterstitial(std::string_view placement) {
    if (IsUsingInterstitial()) intersititialScript->Show(placement, {});
}
bool AdMobManager::IsInterstitialLoaded() const {
    return IsUsingInterstitial() && intersititialScript->IsLoaded();
}
bool AdMobManager::IsAnyInterstitialCallBackReceived() const {
    // An answer is not the same as a loaded ad: the ads manager ends its wait on this test and
    // logs IsInterstitialLoaded separately.
    return AnsweredOrUnused(intersititialScript);
}
bool AdMobManager::IsUsingInterstitial() const {
    return InUse(intersititialScript);
}

// ---- rewarded video -------------------------------------------------------------------------

void AdMobManager::RequestRewardBasedVideo() {
    if (IsUsingRewardedVideo()) rewardedVideoScript->Load();
}
void AdMobManager::ShowRewardBasedVideo(std::string_view placement, std::function<void()> _action) {
    // When the format is not in use, _action is discarded with the parameter and this call never
    // runs it.
    if (IsUsingRewardedVideo()) rewardedVideoScript->Show(placement, std::move(_action));
}
bool AdMobManager::IsVideoLoaded() const {
    return IsUsingRewardedVideo() && rewardedVideoScript->IsLoaded();
}
bool AdMobManager::IsAnyRewardedVideoCallBackReceived() const {
    return AnsweredOrUnused(rewardedVideoScript);
}
bool AdMobManager::IsUsingRewardedVideo() const {
    return InUse(rewardedVideoScript);
}

// ---- rewarded interstitial ------------------------------------------------------------------

void AdMobManager::LoadRewardedInterstitial() {
    if (IsUsingRewardedIntersitial()) rewardedInterstitialScript->Load();
}
void AdMobManager::ShowRewardedInterstitial(std::string_view placement,
                                            std::function<void()> _action) {
    // The action is moved only inside this branch; a call for an unused format ends without
    // running it.
    if (IsUsingRewardedIntersitial())
        rewardedInterstitialScript->Show(placement, std::move(_action));
}
bool AdMobManager::IsRewardedInterstitialLoaded() const {
    return IsUsingRewardedIntersitial() && rewardedInterstitialScript->IsLoaded();
}
bool AdMobManager::IsAnyRewardedInterstitialCallBackReceived() const {
    return AnsweredOrUnused(rewardedInterstitialScript);
}
bool AdMobManager::IsUsingRewardedIntersitial() const {
    return InUse(rewardedInterstitialScript);
}

const platform::MethodTable& AdMobManager::Methods() const {
    // Built once, on the first call, and shared by all instances. The text "LoadOpenAd" must stay
    // equal to the one passed to Invoke in OnInitializationComplete, or the delayed load would not
    // find its method.
    static const platform::MethodTable table{{
        platform::Method<&AdMobManager::LoadOpenAd>("LoadOpenAd"),
        platform::Method<&AdMobManager::ShowOpenAd>("ShowOpenAd"),
        platform::Method<&AdMobManager::SetAdIDs>("SetAdIDs"),
    }};
    return table;
}

}  // namespace KorvaneMediation
