/*
 * Starts the mediation SDK and passes load, show, hide and status calls on to the four format
 * scripts. Awake must run before InitializeMaxMediation, because it fills the key and ad-unit ids
 * that the start uses. The SDK's answer comes back through the dispatcher queue to
 * OnSdkInitialized, which raises the shared MaxMediationIsInitialized flag and subscribes the
 * format handlers. The loaded tests read that flag, so they answer false until then, while load
 * and show calls are passed on without checking it.
 */
#include "kit/ads/max/max_manager.h"

#include "kit/ads/ads_manager.h"
#include "kit/ads/ads_support.h"
#include "kit/ads/format_refs.h"
#include "kit/facade/kit_flags.h"
#include "kit/startup/advertising_id.h"
#include "kit/startup/sdk_manager.h"
#include "kit/utilities/print.h"
#include "kit/utilities/thread_dispatcher.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/services/services.h"

namespace KorvaneMediation {

// MaxSdkKey has no entry here; its value comes from the settings in Awake.
void MaxManager::Fields(platform::FieldVisitor& v) {
    v("maxBannerScript", maxBannerScript);
    v("maxSqaureBannerScript", maxSqaureBannerScript);
    v("maxIntersititialScript", maxIntersititialScript);
    v("maxRewardedVideoScript", maxRewardedVideoScript);
    v("MaxDebuggerCanvas", MaxDebuggerCanvas);
    v("ShowMaxDebugger", ShowMaxDebugger);
}

void MaxManager::Awake() {
    const platform::ServiceSettings::Mediation& settings =
        engine().Module<platform::Services>().settings().mediation;
    MaxSdkKey = settings.sdkKey.reveal();
    AssignAdId(maxBannerScript, settings.banner, false);
    AssignAdId(maxSqaureBannerScript, settings.mrec, false);
    AssignAdId(maxIntersititialScript, settings.interstitial, false);
    AssignAdId(maxRewardedVideoScript, settings.rewarded, false);
}

bool MaxManager::Initialized() const {
    return KitFlags::Of(engine()).MaxMediationIsInitialized.load();
}

// ---- start ----------------------------------------------------------------------------------

std::string MaxManager::GetAndroidAdvertiserId() {
    // The namespace qualifier is needed: inside the class the member of the same name hides the
    // free function, and the call with an argument would not compile.
    return KorvaneMediation::GetAndroidAdvertiserId(engine());
}

void MaxManager::InitializeMaxMediation() {
    platform::Engine& run = engine();
    KitFlags& flags = KitFlags::Of(run);
    // Cleared first, so after a repeated start the loaded tests answer false until the new
    // initialised event has been handled.
    flags.MaxMediationIsInitialized.store(false);
    // Fetched before the SDK starts, because the callback captures the queue by reference and only
    // enqueues on it.
    DispatchQueue& queue = ThreadDispatcher::Initialize(run);
    const platform::Ref<MaxManager> self = platform::RefTo(*this);
    const bool started = ReportedStep(run, "Error On MaxSdk.InitializeSdk: ", [&] {
        platform::MediationNetwork& network = run.Module<platform::Services>().mediationNetwork();
        const std::string gadId = GetAndroidAdvertiserId();
        // Test-device registration needs both testing mode and a known identifier; an empty one,
        // as after a failed lookup, is never passed on.
        if (SDKManager::InTestingMode(run.prefs()) && !gadId.empty())
            network.SetTestDeviceAdvertisingIds({gadId});
        network.SetSdkKey(MaxSdkKey);
        // With main-thread delivery off, SDK callbacks may arrive on another thread, so the one
        // below touches no component state and only enqueues a hop.
        network.SetEventsOnMainThread(false);
        network.Initialize([&queue, self](const platform::MediationSdkConfiguration&) {
            queue.Enqueue([self] {
                // The Ref is resolved when the queued call runs, not when it is queued; if the
                // manager is gone by then, the event is dropped and the flag stays false.
                if (MaxManager* m = self.get()) m->OnSdkInitialized();
            });
        });
    });
    if (!started) flags.MaxMediationIsInitialized.store(false);
}

void MaxManager::OnSdkInitialized() {
    // Raised before any handler is hooked, so whatever the hooks set off already sees the SDK as
    // initialised.
    KitFlags::Of(engine()).MaxMediationIsInitialized.store(true);
    AdsLog(engine(), {Print::sdk, "Max", "Initialized"});
    // Read once for all three checks below. With all four formats in use and ads removed, only the
    // rewarded video is hooked.
    const bool removed = AdsManager::IsAdsRemoved(engine());
    // Banner, medium rectangle and interstitial answers are heard only while ads are on; the
    // rewarded video's always.
    if (IsUsingBanner() && !removed) maxBannerScript->HookCallBacks();
    if (IsUsingSqaureBanner() && !removed) maxSqaureBannerScript->HookCallBacks();
    if (IsUsingInterstitial() && !removed) maxIntersititialScript->HookCallBacks();
    if (IsUsingRewardedVideo()) maxRewardedVideoScript->HookCallBacks();
    if (platform::GameObject* panel = MaxDebuggerCanvas.get()) panel->SetActive(ShowMaxDebugger);
    if (ShowMaxDebugger) OpenMaxDebbuger();
}

void MaxManager::OpenMaxDebbuger() {
    // Tested again although OnSdkInitialized has already checked it, because the panel's button
    // also calls this method.
    if (!ShowMaxDebugger) return;
    ReportedStep(engine(), "Error On ShowMediationDebugger: ", [&] {
        engine().Module<platform::Services>().mediationNetwork().ShowMediationDebugger();
    });
}

// ---- banner ---------------------------------------------------------------------------------

void MaxManager::LoadBanner(BannerSize _bs) {
    if (!IsUsingBanner()) return;
    // Load takes no size, so the script must hold the new one before it is called.
    maxBannerScript->_bannersize = _bs;
    maxBannerScript->Load();
}
void MaxManager::ShowBanner(platform::MediationViewPosition bannerPosition, bool usefixedposition,
                            platform::Vec2 fixedposition) {
    if (IsUsingBanner()) maxBannerScript->Show(bannerPosition, usefixedposition, fixedposition);
}
void MaxManager::HideBanner() {
    if (IsUsingBanner()) maxBannerScript->Hide();
}
bool MaxManager::IsBannerLoaded() const {
    // The in-use test comes first because it guards the dereference at the end; the other loaded
    // tests keep the same order.
    return IsUsingBanner() && Initialized() && maxBannerScript->IsLoaded();
}
bool MaxManager::IsAnyBannerCallBackReceived() const {
    return AnsweredOrUnused(maxBannerScript);
}
bool MaxManager::IsUsingBanner() const {
    return InUse(maxBannerScript);
}

// ---- medium rectangle -----------------------------------------------------------------------

void MaxManager::LoadMRecAds() {
    if (IsUsingSqaureBanner()) maxSqaureBannerScript->Load();
}
void MaxManager::ShowSquareBanner(platform::MediationViewPosition MrecPosition,
                                  bool usefixedposition, platform::Vec2 fixedposition) {
    if (IsUsingSqaureBanner())
        maxSqaureBannerScript->Show(MrecPosition, usefixedposition, fixedposition);
}
void MaxManager::HideSquareBanner() {
    if (IsUsingSqaureBanner()) maxSqaureBannerScript->Hide();
}
bool MaxManager::IsSqaureBannerLoaded() const {
    return IsUsingSqaureBanner() && Initialized() && maxSqaureBannerScript->IsLoaded();
}
bool MaxManager::IsAnySqaureBannerCallBackReceived() const {
    return AnsweredOrUnused(maxSqaureBannerScript);
}
bool MaxManager::IsUsingSqaureBanner() const {
    return InUse(maxSqaureBannerScript);
}

// ---- interstitial ---------------------------------------------------------------------------

void MaxManager::LoadInterstitial() {
    if (IsUsingInterstitial()) maxIntersititialScript->Load();
}
void MaxManager::ShowInterstitial(std::string_view placement) {
    // The empty action is the reward callback, which an interstitial does not have.
    if (IsUsingInterstitial()) maxIntersititialScript->Show(placement, {});
}
bool MaxManager::IsInterstitialLoaded() const {
    return IsUsingInterstitial() && Initialized() && maxIntersititialScript->IsLoaded();
}
bool MaxManager::IsAnyInterstitialCallBackReceived() const {
    return AnsweredOrUnused(maxIntersititialScript);
}
bool MaxManager::IsUsingInterstitial() const {
    return InUse(maxIntersititialScript);
}

// ---- rewarded video -------------------------------------------------------------------------

void MaxManager::LoadRewardedAd() {
    if (IsUsingRewardedVideo()) maxRewardedVideoScript->Load();
}
void MaxManager::ShowRewardedAd(std::string_view placement, std::function<void()> _action) {
    // When the format is not in use, `_action` is dropped without being run, so a caller must not
    // count on it to continue.
    if (IsUsingRewardedVideo()) maxRewardedVideoScript->Show(placement, std::move(_action));
}
bool MaxManager::IsVideoLoaded() const {
    return IsUsingRewardedVideo() && Initialized() && maxRewardedVideoScript->IsLoaded();
}
bool MaxManager::IsAnyRewardedVideoCallBackReceived() const {
    return AnsweredOrUnused(maxRewardedVideoScript);
}
bool MaxManager::IsUsingRewardedVideo() const {
    return InUse(maxRewardedVideoScript);
}

const platform::MethodTable& MaxManager::Methods() const {
    // Built on the first call and shared by all instances; the text is the name the method is
    // bound under, so it must stay in step with whatever refers to it.
    static const platform::MethodTable table{{
        platform::Method<&MaxManager::OpenMaxDebbuger>("OpenMaxDebbuger"),
    }};
    return table;
}

}  // namespace KorvaneMediation
