/*
 * Decides when ads may load or show and which of two networks serves them. StartLoadingAds runs a
 * coroutine that waits for the networks' start flags, then walks AdsLoadingOrder one step at a
 * time, moving on when the current format answers or its timer expires. Show requests first pass
 * gates (ads removed, review mode, device memory, another ad on screen), then generally prefer the
 * mediation network and fall back to the first one. Update counts down the interval that timed
 * interstitials respect. Either network manager may be absent, so the Refs are tested for null
 * before use.
 */
#include "kit/ads/ads_manager.h"

#include <exception>
#include <string>

#include "kit/ads/ads_support.h"
#include "kit/facade/kit_flags.h"
#include "kit/startup/device_access.h"
#include "kit/startup/sdk_manager.h"
#include "kit/utilities/print.h"
#include "kit/utilities/request_time_out.h"
#include "platform/engine/engine.h"

namespace KorvaneMediation {

namespace {

// Both limits are compared with a strict greater-than, so a device that reports exactly 1024 MB
// counts as too small and one with 1025 MB passes.
constexpr int kSmallDeviceMB = 1024;
constexpr int k2GBDeviceMB = 2048;

// Translates the kit's position into the first network's. A value outside the enumerators,
// possible through a cast or stored data, falls out of the switch and lands at the bottom.
platform::FirstAdPosition FirstPosition(BannerPosition p) {
    switch (p) {
        case BannerPosition::TopCenter:
            return platform::FirstAdPosition::Top;
        case BannerPosition::BottomCenter:
            return platform::FirstAdPosition::Bottom;
        case BannerPosition::TopLeft:
            return platform::FirstAdPosition::TopLeft;
        case BannerPosition::TopRight:
            return platform::FirstAdPosition::TopRight;
        case BannerPosition::Center:
            return platform::FirstAdPosition::Center;
    }
    return platform::FirstAdPosition::Bottom;
}

// The same translation for the mediation network, with bottom centre as the fallback, so both
// networks place an unknown position alike.
platform::MediationViewPosition MaxPosition(BannerPosition p) {
    switch (p) {
        case BannerPosition::TopCenter:
            return platform::MediationViewPosition::TopCenter;
        case BannerPosition::BottomCenter:
            return platform::MediationViewPosition::BottomCenter;
        case BannerPosition::TopLeft:
            return platform::MediationViewPosition::TopLeft;
        case BannerPosition::TopRight:
            return platform::MediationViewPosition::TopRight;
        case BannerPosition::Center:
            return platform::MediationViewPosition::Centered;
    }
    return platform::MediationViewPosition::BottomCenter;
}

}  // namespace

/// One step of the loading order: its names and how to test, skip and load it.
struct AdsManager::Entry {
    std::string_view logName;
    std::string_view timeOutName;
    bool inUse = false;
    // True by default, so an Entry built without a network step is passed over and its empty
    // functions are never called.
    bool skipped = true;
    std::function<void()> load;
    // Polled while the loading coroutine waits. It turns true on an answer, whereas `loaded` tells
    // whether an ad is actually there; the coroutine uses that one just for its log.
    std::function<bool()> answered;
    std::function<bool()> loaded;
};

void AdsManager::Fields(platform::FieldVisitor& v) {
    v("DeviceAbove2GB", DeviceAbove2GB);
    v("sDKManager", sDKManager);
    v("maxAds", maxAds);
    v("AdmobManager", AdmobManager);
    v("AdsLoadingOrder", AdsLoadingOrder);
    v("AdRequestTimeOutValue", AdRequestTimeOutValue);
    v("SimpleBannerSize", SimpleBannerSize);
    v("UseSimpleBannerFixedPosition", UseSimpleBannerFixedPosition);
    v("SimpleBannerPosition", SimpleBannerPosition);
    v("UseSqaureBannerFixPosition", UseSqaureBannerFixPosition);
    v("SqaureBannerPosition", SqaureBannerPosition);
}

// ---- queries --------------------------------------------------------------------------------

bool AdsManager::IsAdsRemoved(platform::Engine& engine) {
    // Any non-zero value counts as removed; a missing key reads as 0, so a fresh install shows
    // ads.
    return engine.prefs().GetInt(kRemoveAdsKey, 0) != 0;
}

// The flag stays up for a second after an ad closes, so the gates below also turn down a request
// made within that second.
bool AdsManager::IsAdShowing(platform::Engine& engine) {
    return Class(engine).IsAdShowing;
}

int AdsManager::SystemMemory() const {
    return ReadDeviceFacts(engine()).systemMemorySize;
}

// Without an SDKManager, review mode counts as off.
bool AdsManager::ReviewBool() const {
    const SDKManager* kit = sDKManager.get();
    return kit && kit->REVIEW_BOOL;
}

// The interval in seconds between timed interstitials; 20 when no SDKManager is assigned.
double AdsManager::AdTime() const {
    const SDKManager* kit = sDKManager.get();
    return kit ? kit->AD_TIME : 20;
}

bool AdsManager::IsReviewboolEnabled() const {
    return ReviewBool();
}

bool AdsManager::IsAdsAreRemovedOrReviewboolEnabled() const {
    return IsAdsRemoved(engine()) || ReviewBool();
}

bool AdsManager::IsDeviceValid() const {
    return SystemMemory() > kSmallDeviceMB;
}

// DeviceAbove2GB switches the memory test on. With it off, a 1500 MB device passes; with it on,
// that device fails, and so does one reporting exactly 2048 MB. A false result keeps the mediation
// network out of the loading order.
bool AdsManager::IsDeviceAbove2GB() const {
    return !DeviceAbove2GB || SystemMemory() > k2GBDeviceMB;
}

// True if either network holds an interstitial. ShowIntersitial may still show nothing, because a
// request of another type than Mediation looks at the first network alone.
bool AdsManager::IsInterstitialLoaded() const {
    const AdMobManager* admob = AdmobManager.get();
    const MaxManager* max = maxAds.get();
    return (admob && admob->IsInterstitialLoaded()) || (max && max->IsInterstitialLoaded());
}

bool AdsManager::IsVideoLoaded() const {
    const AdMobManager* admob = AdmobManager.get();
    const MaxManager* max = maxAds.get();
    return (admob && admob->IsVideoLoaded()) || (max && max->IsVideoLoaded());
}

// The first network alone has this format here, so there is no mediation side to ask.
bool AdsManager::IsRewardedInterstitialLoaded() const {
    const AdMobManager* admob = AdmobManager.get();
    return admob && admob->IsRewardedInterstitialLoaded();
}

bool AdsManager::IsAppOpenLoaded() const {
    const AdMobManager* admob = AdmobManager.get();
    return admob && admob->IsAppOpenLoaded();
}

bool AdsManager::IsSplashInterstitialLoaded() const {
    const AdMobManager* admob = AdmobManager.get();
    return admob && admob->IsSplashInterstitialLoaded();
}

bool AdsManager::IsMaxVideoLoaded() const {
    const MaxManager* max = maxAds.get();
    return max && max->IsVideoLoaded();
}

bool AdsManager::IsMaxInterstitialLoaded() const {
    const MaxManager* max = maxAds.get();
    return max && max->IsInterstitialLoaded();
}

bool AdsManager::IsSplashAdShownNow() const {
    return KitFlags::Of(engine()).IsSplashAdShown.load();
}

// ---- the interstitial timer -----------------------------------------------------------------

void AdsManager::Update() {
    // The value keeps falling below zero while no ad is shown. With 20 s set, CanShowAdNow turns
    // true on the frame where the summed frame times reach 20. It is written only here, so a reset
    // shows up in it at the next Update.
    AdTimeExtra -= engine().time().deltaTime();
    CanShowAdNow = AdTimeExtra <= 0;
}

void AdsManager::ResetTimerOnStartAdTime() {
    const SDKManager* kit = sDKManager.get();
    const double start = kit ? kit->START_AD_TIME : -1;
    const int session = SDKManager::SeassionNumber(engine().prefs());
    // The start value applies to the first session only and must be positive. With START_AD_TIME
    // at 60, session 1 begins at 60 s and session 2 at AdTime(). A missing SDKManager gives -1 and
    // so also ends at AdTime().
    AdTimeExtra = start > 0 && session == 1 ? start : AdTime();
}

void AdsManager::ResetAdTimer() {
    AdTimeExtra = AdTime();
}

// ---- loading --------------------------------------------------------------------------------

void AdsManager::StartLoadingAds() {
    StartCoroutine(LoadWhenNetworksAreUp());
}

// Waits for the networks this device will use, then runs the loading order. A device that fails
// IsDeviceAbove2GB does not wait for the mediation flag, since EntryFor skips the mediation steps
// there.
platform::Routine AdsManager::LoadWhenNetworksAreUp() {
    const KitFlags& flags = KitFlags::Of(engine());
    // No limit: a network that never comes up means no ads are requested at start.
    if (IsDeviceAbove2GB())
        co_await platform::WaitUntil([&flags] {
            return flags.AdmobIsInitialized.load() && flags.MaxMediationIsInitialized.load();
        });
    else
        co_await platform::WaitUntil([&flags] { return flags.AdmobIsInitialized.load(); });
    // Awaited as a nested routine, so this one finishes only after the last step was answered,
    // timed out or was skipped.
    co_await StartRequestingAds();
}

void AdsManager::StartRequestTimeOut(std::string_view timerName, int _time,
                                     std::function<void()> FinishedCallBack) {
    RequestTimeOut::Create(engine(), timerName, _time, std::move(FinishedCallBack));
}

// False when no step is being waited for, because the stored test is empty then and must not be
// called.
bool AdsManager::CurrentAnswered() const {
    return currentAnswered_ && currentAnswered_();
}

// Turns one loading-order value into a step. Ad removal and device memory are read on each call,
// so a purchase made during one step's wait already holds back the next.
AdsManager::Entry AdsManager::EntryFor(KorvaneMediation::AdsLoadingOrder order) {
    AdMobManager* admob = AdmobManager.get();
    MaxManager* max = maxAds.get();
    const bool removed = IsAdsRemoved(engine());
    const bool maxAllowed = IsDeviceAbove2GB();
    // One step on `network`: skipped when its format is not in use or `held` (ads removed, a
    // small device); else loaded with `load` and watched with `answered` and `loaded`.
    auto step = [](auto* network, std::string_view logName, std::string_view timeOutName,
                   auto isUsing, auto load, auto answered, auto loaded, bool held) {
        // The null test comes first, so a missing manager yields inUse false. The functions below
        // then capture a null pointer, which does no harm because a skipped step never calls them.
        Entry e{logName, timeOutName, network && (network->*isUsing)()};
        // inUse keeps its own value when the step is merely held, so the log can tell an unused
        // format from one held back.
        e.skipped = !e.inUse || held;
        e.load = [network, load] { load(*network); };
        e.answered = [network, answered] { return (network->*answered)(); };
        e.loaded = [network, loaded] { return (network->*loaded)(); };
        return e;
    };
    using A = AdMobManager;
    using M = MaxManager;
    switch (order) {
        case AdsLoadingOrder::AdmobBanner:
            // The size is copied into the load function when the entry is built, so the step does
            // not read the field again later.
            return step(
                admob, "AdmobBanner CallBack", "AdmobBannerTimeOut", &A::IsUsingBanner,
                [size = SimpleBannerSize](A& m) { m.LoadBanner(size); },
                &A::IsAnyBannerCallBackReceived, &A::IsBannerLoaded, removed);
        case AdsLoadingOrder::AdmobSqaureBanner:
            return step(
                admob, "AdmobSqaureBanner", "AdmobSqaureBannerTimeOut", &A::IsUsingSqaureBanner,
                [](A& m) { m.LoadSqaureBanners(); }, &A::IsAnySqaureBannerCallBackReceived,
                &A::IsSqaureBannerLoaded, removed);
        case AdsLoadingOrder::AdmobInterstitial:
            return step(
                admob, "AdmobIntersitial", "AdmobIntersitialTimeOut", &A::IsUsingInterstitial,
                [](A& m) { m.RequestInterstitial(); }, &A::IsAnyInterstitialCallBackReceived,
                &A::IsInterstitialLoaded, removed);
        case AdsLoadingOrder::AdmobRewardedVideo:
            // Passes false for `held`: rewarded video loads even after ads were removed, in line
            // with RewardedGatesClosed, which does not test removal either.
            return step(
                admob, "AdmobRewardedVideo", "AdmobRewardedVideoTimeOut", &A::IsUsingRewardedVideo,
                [](A& m) { m.RequestRewardBasedVideo(); }, &A::IsAnyRewardedVideoCallBackReceived,
                &A::IsVideoLoaded, false);
        case AdsLoadingOrder::AdmobRewardedInterstitial:
            // Unlike rewarded video, this format is held once ads are removed, matching the
            // interstitial gates that ShowRewardedInterstitial checks.
            return step(
                admob, "AdmobRewardedInterstitial", "AdmobRewardedInterstitialTimeOut",
                &A::IsUsingRewardedIntersitial, [](A& m) { m.LoadRewardedInterstitial(); },
                &A::IsAnyRewardedInterstitialCallBackReceived, &A::IsRewardedInterstitialLoaded,
                removed);
        case AdsLoadingOrder::MaxBanner:
            return step(
                max, "MaxBanner", "MaxBannerTimeOut", &M::IsUsingBanner,
                [size = SimpleBannerSize](M& m) { m.LoadBanner(size); },
                &M::IsAnyBannerCallBackReceived, &M::IsBannerLoaded, removed || !maxAllowed);
        case AdsLoadingOrder::MaxSqaureBanner:
            return step(
                max, "MaxSqaureBanner", "MaxSquareBannerTimeOut", &M::IsUsingSqaureBanner,
                [](M& m) { m.LoadMRecAds(); }, &M::IsAnySqaureBannerCallBackReceived,
                &M::IsSqaureBannerLoaded, removed || !maxAllowed);
        case AdsLoadingOrder::MaxInterstitial:
            return step(
                max, "MaxIntersitial", "MaxIntersitialTimeOut", &M::IsUsingInterstitial,
                [](M& m) { m.LoadInterstitial(); }, &M::IsAnyInterstitialCallBackReceived,
                &M::IsInterstitialLoaded, removed || !maxAllowed);
        case AdsLoadingOrder::MaxRewardedVideo:
            // Removal is ignored here too; the device's memory is the one thing that can hold this
            // step.
            return step(
                max, "MaxRewardedVideo", "MaxRewardedVideoTimeOut", &M::IsUsingRewardedVideo,
                [](M& m) { m.LoadRewardedAd(); }, &M::IsAnyRewardedVideoCallBackReceived,
                &M::IsVideoLoaded, !maxAllowed);
    }
    // Reached for a value without a case; the default entry is marked skipped.
    return Entry{};
}

// Loads the formats strictly one after another: request, wait for an answer or the time-out, log,
// next. A time-out cancels nothing here; a late ad can still arrive and be shown.
platform::Routine AdsManager::StartRequestingAds() {
    AdsLog(engine(), {Print::adstatus, "Ads Loading Started With Strategy waituntill Delay"});
    // A copy, because the routine is suspended between steps and a change to the field meanwhile
    // would otherwise disturb the loop.
    const std::vector<KorvaneMediation::AdsLoadingOrder> order = AdsLoadingOrder;
    for (const KorvaneMediation::AdsLoadingOrder step : order) {
        const int value = static_cast<int>(step);
        // The nine steps are numbered 0 to 8. Other numbers are passed over without a log line.
        if (value < 0 || value > 8) continue;
        Entry e = EntryFor(step);
        if (e.skipped) {
            AdsLog(engine(), {Print::adstatus, e.logName, "IsUsing", BoolText(e.inUse),
                              "IsRemoveAds", BoolText(IsAdsRemoved(engine()))});
            continue;
        }
        e.load();
        // Gives this wait its own number. If wait 3 is answered early and wait 4 is running when
        // the timer of 3 fires, the numbers differ and wait 4 is not cut short.
        const uint64_t wait = ++waitSerial_;
        timedOut_ = false;
        // Kept in a member because the timer's callback needs the same test as the wait below.
        currentAnswered_ = e.answered;
        // The timer may fire after this component is gone, so its callback holds a Ref and checks
        // it instead of using this directly.
        StartRequestTimeOut(e.timeOutName, AdRequestTimeOutValue,
                            [self = platform::RefTo(*this), wait] {
                                AdsManager* m = self.get();
                                // Only this request's own wait, and only if it is still waiting.
                                if (m && m->waitSerial_ == wait && !m->CurrentAnswered())
                                    m->timedOut_ = true;
                            });
        // The answer is polled as state, so one that came before the wait began, even during
        // load(), still ends it.
        co_await platform::WaitUntil([this] { return CurrentAnswered() || timedOut_; });
        AdsLog(engine(),
               {Print::adstatus, e.logName, BoolText(e.loaded()), "TimedOut", BoolText(timedOut_)});
    }
    // Dropping the test and advancing the serial retires the last step's timer, which may still be
    // running: it then matches no wait and changes nothing.
    currentAnswered_ = {};
    ++waitSerial_;
}

// ---- splash and app-open --------------------------------------------------------------------

void AdsManager::ShowSplashAd(int sessionnumber, bool serverValue) {
    // IsSplashAdShown means that the splash step is over, not that an ad appeared. The first
    // session, closed gates and small devices therefore set it at once, without an ad.
    KitFlags& flags = KitFlags::Of(engine());
    if (sessionnumber == 1 || IsAdsAreRemovedOrReviewboolEnabled() || !IsDeviceValid()) {
        flags.IsSplashAdShown.store(true);
        return;
    }
    // The splash step ends 1 s from now whatever the show does.
    Invoke("SplashAdIsShown", 1.f);
    AdMobManager* admob = AdmobManager.get();
    // admob needs no null test here, since IsSplashInterstitialLoaded is false without it. With
    // serverValue false, or no splash ad loaded, the app-open ad gets its chance.
    if (serverValue && IsSplashInterstitialLoaded())
        admob->ShowSplashInterstitial("AdmobSplashIntersitial");
    else if (IsAppOpenLoaded())
        ShowAppOpen();
}

// Called by name through Invoke a second after ShowSplashAd, so its entry in Methods must keep the
// same text.
void AdsManager::SplashAdIsShown() {
    KitFlags::Of(engine()).IsSplashAdShown.store(true);
}

void AdsManager::ShowAppOpen() {
    // ShowSplashAd has already tested the first two gates, but this method can also be called by
    // name on its own, so it tests them itself.
    if (IsAdsAreRemovedOrReviewboolEnabled() || !IsDeviceValid() || IsAdShowing(engine())) return;
    ReportedStep(engine(), "Error On ShowMediationAd: ", [this] {
        // IsAppOpenLoaded includes the null test of AdmobManager, which makes the dereference
        // valid.
        if (IsAppOpenLoaded()) AdmobManager->ShowOpenAd();
    });
}

// ---- banners --------------------------------------------------------------------------------

void AdsManager::ShowBanners(BannerType bannerType, BannerPosition bannerPosition,
                             BannerPosition mrecPosition) {
    // Closed gates hide banners already on screen instead of just refusing new ones, so a call
    // after ads were removed clears them.
    if (IsAdsAreRemovedOrReviewboolEnabled() || !IsDeviceValid()) {
        HideBanner();
        HideSqaureBanner();
        return;
    }
    switch (bannerType) {
        case BannerType::SimpleBanner:
            ShowBanner(true, bannerPosition);
            HideSqaureBanner();
            break;
        case BannerType::SqaureBanner:
            HideBanner();
            ShowSqaureBanner(true, mrecPosition);
            break;
        case BannerType::Both:
            ShowBanner(true, bannerPosition);
            ShowSqaureBanner(true, mrecPosition);
            break;
        // A type without its own case hides both kinds.
        default:
            HideBanner();
            HideSqaureBanner();
            break;
    }
}

void AdsManager::ShowBanner(bool status, BannerPosition adPosition) {
    // Hiding on both networks first keeps two networks' banners from being on screen together, for
    // example when mediation has loaded since the first network's banner was shown. With status
    // false, the call ends as a plain hide.
    HideBanner();
    if (!status) return;
    MaxManager* max = maxAds.get();
    AdMobManager* admob = AdmobManager.get();
    // Mediation wins when both have a banner. If neither has one, nothing is shown and no later
    // attempt is scheduled here.
    if (max && max->IsBannerLoaded())
        max->ShowBanner(MaxPosition(adPosition), UseSimpleBannerFixedPosition,
                        SimpleBannerPosition);
    else if (admob && admob->IsBannerLoaded())
        admob->ShowBanner(FirstPosition(adPosition), UseSimpleBannerFixedPosition,
                          SimpleBannerPosition);
}

void AdsManager::ShowSqaureBanner(bool status, BannerPosition adPosition) {
    // Same order as ShowBanner: clear both networks, then let the first one with a loaded ad show
    // it.
    HideSqaureBanner();
    if (!status) return;
    MaxManager* max = maxAds.get();
    AdMobManager* admob = AdmobManager.get();
    if (max && max->IsSqaureBannerLoaded())
        max->ShowSquareBanner(MaxPosition(adPosition), UseSqaureBannerFixPosition,
                              SqaureBannerPosition);
    else if (admob && admob->IsSqaureBannerLoaded())
        admob->ShowSquareBanner(FirstPosition(adPosition), UseSqaureBannerFixPosition,
                                SqaureBannerPosition);
}

void AdsManager::HideBanner() {
    // Which network showed the banner is not recorded here, so both are told to hide.
    if (MaxManager* max = maxAds.get()) max->HideBanner();
    if (AdMobManager* admob = AdmobManager.get()) admob->HideBanner();
}

void AdsManager::HideSqaureBanner() {
    if (MaxManager* max = maxAds.get()) max->HideSquareBanner();
    if (AdMobManager* admob = AdmobManager.get()) admob->HideSquareBanner();
}

// ---- full-screen requests -------------------------------------------------------------------

bool AdsManager::InterstitialGatesClosed() const {
    // True means the request must be refused. The test for a showing ad keeps two full-screen ads
    // from overlapping.
    return IsAdsAreRemovedOrReviewboolEnabled() || !IsDeviceValid() || IsAdShowing(engine());
}

bool AdsManager::RewardedGatesClosed() const {
    // Leaves out the ads-removed test, so a player who removed ads can still watch a video for a
    // reward.
    return ReviewBool() || !IsDeviceValid() || IsAdShowing(engine());
}

void AdsManager::ShowIntersitial(std::string_view placement, InterstitialType type, bool _withtimer,
                                 bool _resettimer) {
    // The interval matters only to callers that ask for it; with _withtimer false, an interstitial
    // may show while the timer is still running.
    if (InterstitialGatesClosed() || (_withtimer && !CanShowAdNow)) return;
    const bool shown = ReportedStep(engine(), "Error On ShowMediationAd: ", [&] {
        AdsLog(engine(), {Print::adcall, "Interstitial Placement", placement});
        MaxManager* max = maxAds.get();
        AdMobManager* admob = AdmobManager.get();
        // Only the Mediation type tries the mediation network, and it falls back to the first
        // network when nothing is loaded there. Other types go straight to the first network.
        if (type == InterstitialType::Mediation && max && max->IsInterstitialLoaded())
            max->ShowInterstitial(placement);
        else if (admob && admob->IsInterstitialLoaded())
            admob->ShowInterstitial(placement);
    });
    // The interval restarts whenever the request passed the gates, loaded or not.
    if (shown && _resettimer) AdTimeExtra = AdTime();
}

void AdsManager::ShowRewardedVideo(std::string_view Placement,
                                   std::function<void()> RewardCallBack) {
    if (RewardedGatesClosed()) return;
    ReportedStep(engine(), "Error On ShowRewardedVideo: ", [&] {
        AdsLog(engine(), {Print::adcall, "Video Placement", Placement});
        MaxManager* max = maxAds.get();
        AdMobManager* admob = AdmobManager.get();
        // The callback is moved into the one branch that shows. With no video loaded the player
        // gets a toast and the callback is not run.
        if (max && max->IsVideoLoaded())
            max->ShowRewardedAd(Placement, std::move(RewardCallBack));
        else if (admob && admob->IsVideoLoaded())
            admob->ShowRewardBasedVideo(Placement, std::move(RewardCallBack));
        else
            SDKManager::ShowToast(engine(), "No Video Available");
    });
}

void AdsManager::ShowRewardedInterstitial(std::string_view Placement,
                                          std::function<void()> RewardCallBack) {
    // Uses the interstitial gates although it pays a reward, so removed ads block it.
    if (InterstitialGatesClosed()) return;
    ReportedStep(engine(), "Error On ShowRewardedInterstitial: ", [&] {
        AdsLog(engine(), {Print::adcall, "RewardedInterstitial Placement", Placement});
        if (IsRewardedInterstitialLoaded())
            AdmobManager->ShowRewardedInterstitial(Placement, std::move(RewardCallBack));
    });
}

void AdsManager::ShowOnlyMaxInterstitialForApplicationPauseAD(std::string_view placement) {
    // The mediation network alone is asked, with no fallback. The interval timer is neither tested
    // nor restarted, so this ad does not delay the next timed interstitial.
    if (InterstitialGatesClosed()) return;
    ReportedStep(engine(), "Error On ShowMediationAd: ", [&] {
        AdsLog(engine(), {Print::adcall, "Interstitial Placement", placement});
        MaxManager* max = maxAds.get();
        if (max && max->IsInterstitialLoaded()) max->ShowInterstitial(placement);
    });
}

void AdsManager::ShowOnlyMaxRewardedVideoForApplicationPauseAD(
    std::string_view Placement, std::function<void()> RewardCallBack) {
    if (RewardedGatesClosed()) return;
    ReportedStep(engine(), "Error On ShowRewardedVideo: ", [&] {
        AdsLog(engine(), {Print::adcall, "Video Placement", Placement});
        MaxManager* max = maxAds.get();
        // No toast and no fallback: without a loaded video the request ends quietly and the
        // callback is not run.
        if (max && max->IsVideoLoaded()) max->ShowRewardedAd(Placement, std::move(RewardCallBack));
    });
}

const platform::MethodTable& AdsManager::Methods() const {
    // Built on the first call and then shared. The names are the texts used for calls by name, so
    // renaming a method must leave its string, or change it together with its callers.
    static const platform::MethodTable table{{
        platform::Method<&AdsManager::SplashAdIsShown>("SplashAdIsShown"),
        platform::Method<&AdsManager::ShowAppOpen>("ShowAppOpen"),
        platform::Method<&AdsManager::ResetAdTimer>("ResetAdTimer"),
        platform::Method<&AdsManager::ResetTimerOnStartAdTime>("ResetTimerOnStartAdTime"),
    }};
    return table;
}

}  // namespace KorvaneMediation
