/*
 * Forwards the game's calls to the kit and keeps the scene's remote flags in step with the remote
 * configuration. Instance calls look up the ads manager or the remote values through sDKManager
 * each time, while the class-level reports reach the analytics port through the engine's KitSeams.
 * The flags travel in a loop: ServerValues publishes them as defaults, and OnServerFetchedValues
 * writes the fetched answers back over the same fields. The impression threshold makes the same
 * trip but is kept in the run's ImpressionRevenueBatch, which also receives the revenue of paid
 * impressions.
 */
#include "kit/facade/custom_ads_script.h"

#include <cstdint>

#include "kit/analytics/impression_revenue_batch.h"
#include "platform/device/device.h"
#include "platform/engine/engine.h"

namespace KorvaneMediation {

namespace {

// Both keys name values in the persistent store, so the spelling, "SeasionNumber" included, must
// stay as it is: under another key the reads below would fall back to 0.
constexpr std::string_view kRemoveAdsKey = "RemoveAds";
constexpr std::string_view kSessionKey = "SeasionNumber";

// Returns a borrowed pointer that is null when the run has no analytics side. Each class-level
// report tests it and otherwise does nothing.
AnalyticsPort* Analytics(platform::Engine& engine) {
    return KitSeams::Of(engine).analytics.get();
}

/// The 64-bit reading truncated to 32 bits, as the remote int flags take it.
int32_t Truncate32(int64_t value) {
    // Keeps the low 32 bits: 4294967301 (2^32 + 5) becomes 5, and 2147483648 becomes -2147483648.
    // Going through unsigned types makes the cut a plain modulo 2^32.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

}  // namespace

void CustomAdsScript::Awake() {
    platform::InstanceHolder::ClaimNewest(Class(engine()).Instance, *this);
    engine().DontDestroyOnLoad(gameObject());
    // Paid-impression callbacks may come from other threads; the batch must exist before them.
    ImpressionRevenueBatch::Of(engine());
}

// These are the field names, not the remote keys: DIRECT_IN_GAME is "DirectInGame" on the remote
// side. A new flag needs an entry here, in ServerValues and in OnServerFetchedValues.
void CustomAdsScript::Fields(platform::FieldVisitor& v) {
    v("sDKManager", sDKManager);
    v("DIRECT_IN_GAME", DIRECT_IN_GAME);
    v("AdOnNextBtn", AdOnNextBtn);
    v("PlayBtnAdValue", PlayBtnAdValue);
    v("Lvl_Progress", Lvl_Progress);
    v("RateUsLevel", RateUsLevel);
    v("ChestAndKeyShow", ChestAndKeyShow);
    v("UnlimitedBullets", UnlimitedBullets);
    v("RemoveLevelStartDialogues", RemoveLevelStartDialogues);
    v("RemoveLevelSelection", RemoveLevelSelection);
    v("SkipMainMenu", SkipMainMenu);
    v("UpdateGameScreens", UpdateGameScreens);
    v("BulletsPowerups", BulletsPowerups);
    v("newLevels", newLevels);
}

// Looked up on every call instead of cached, so a kit or ads manager that appears or goes away
// later is noticed. Null covers both a missing kit and a kit without an ads manager.
AdsManagerPort* CustomAdsScript::Ads() const {
    SDKManagerPort* kit = sDKManager.get();
    return kit ? kit->FacadeAdsManager() : nullptr;
}

RemoteValuesPort* CustomAdsScript::Remote() const {
    SDKManagerPort* kit = sDKManager.get();
    return kit ? kit->FacadeRemoteValues() : nullptr;
}

// ---- start-up and remote flags ---------------------------------------------------------------

void CustomAdsScript::StartMediationPlugin() {
    // The order matters: defaults first, then the listener, and the kit's start last, so both are
    // in place before anything the start sets off.
    AddServerValues();
    if (RemoteValuesPort* remote = Remote()) {
        // The listener holds a Ref so a facade destroyed later is simply skipped.
        remote->AddOnServerFetchedValuesListener([self = platform::RefTo(*this)] {
            if (CustomAdsScript* facade = self.get()) facade->OnServerFetchedValues();
        });
    }
    if (SDKManagerPort* kit = sDKManager.get()) kit->StartMediationPlugin();
}

std::function<bool()> CustomAdsScript::IsPluginInitialized() {
    // Built on the first call and then handed out again. The lambda holds a Ref, not `this`, so a
    // caller may keep the function longer than the facade lives.
    if (!readyTest_) {
        readyTest_ = [self = platform::RefTo(*this)] {
            CustomAdsScript* facade = self.get();
            SDKManagerPort* kit = facade ? facade->sDKManager.get() : nullptr;
            // With the facade or the kit gone the answer is true, so code that waits for readiness
            // is not held up forever.
            if (!kit) return true;
            AdsManagerPort* ads = kit->FacadeAdsManager();
            // The ads manager's answer about the splash ad wins when there is one; the kit's own
            // answer is used only without it.
            const bool splashDone = ads ? ads->IsSplashAdShownNow() : kit->IsSplashAdShownNow();
            return kit->AllSDKInitializedNow() && splashDone;
        };
    }
    return readyTest_;
}

RemoteValue CustomAdsScript::GetKey(std::string_view Key) {
    RemoteValuesPort* remote = Remote();
    return remote ? remote->GetKey(Key) : RemoteValue{};
}

std::vector<RemoteDefault> CustomAdsScript::ServerValues() const {
    // The threshold belongs to the batch, not to a facade field, so the default published is the
    // value the batch currently holds.
    const int threshold = ImpressionRevenueBatch::Of(engine()).CustomAdImpressionCountValue;
    return {
        {"DirectInGame", DIRECT_IN_GAME},
        {"AdOnNextBtn", AdOnNextBtn},
        {"PlayBtnAdValue", int32_t{PlayBtnAdValue}},
        {"Lvl_Progress", int32_t{Lvl_Progress}},
        {"RateUsLevel", int32_t{RateUsLevel}},
        {"ChestAndKeyShow", ChestAndKeyShow},
        {"CustomAdImpressionCountValue", int32_t{threshold}},
        {"UnlimitedBullets", UnlimitedBullets},
        {"RemoveLevelStartDialogues", RemoveLevelStartDialogues},
        {"RemoveLevelSelection", RemoveLevelSelection},
        {"SkipMainMenu", SkipMainMenu},
        {"UpdateGameScreens", UpdateGameScreens},
        {"BulletsPowerups", BulletsPowerups},
        {"newLevels", newLevels},
    };
}

void CustomAdsScript::AddServerValues() {
    if (RemoteValuesPort* remote = Remote()) remote->AddRemotevalues(ServerValues());
}

void CustomAdsScript::OnServerFetchedValues() {
    // Without the remote values there is nothing to read back; the scene values stay.
    if (!Remote()) return;
    // Both readers assign whatever GetKey returns. That is why the early return above is needed:
    // without the remote values GetKey gives an empty RemoteValue, which would replace the scene
    // values.
    auto readBool = [this](std::string_view key, bool& flag) { flag = GetKey(key).BooleanValue; };
    auto readInt = [this](std::string_view key, int& flag) {
        flag = Truncate32(GetKey(key).LongValue);
    };
    readBool("DirectInGame", DIRECT_IN_GAME);
    readBool("AdOnNextBtn", AdOnNextBtn);
    readInt("PlayBtnAdValue", PlayBtnAdValue);
    readInt("Lvl_Progress", Lvl_Progress);
    readInt("RateUsLevel", RateUsLevel);
    readBool("ChestAndKeyShow", ChestAndKeyShow);
    // The reference passed here is the batch's own field, so the fetched threshold takes effect
    // there without a copy in the facade.
    readInt("CustomAdImpressionCountValue",
            ImpressionRevenueBatch::Of(engine()).CustomAdImpressionCountValue);
    readBool("UnlimitedBullets", UnlimitedBullets);
    readBool("RemoveLevelStartDialogues", RemoveLevelStartDialogues);
    readBool("RemoveLevelSelection", RemoveLevelSelection);
    readBool("SkipMainMenu", SkipMainMenu);
    readBool("UpdateGameScreens", UpdateGameScreens);
    readBool("BulletsPowerups", BulletsPowerups);
    readBool("newLevels", newLevels);
}

// ---- ads ------------------------------------------------------------------------------------

void CustomAdsScript::ShowBanner(BannerType bannerType, BannerPosition bannerPosition,
                                 BannerPosition mrecPosition) {
    if (AdsManagerPort* ads = Ads()) ads->ShowBanners(bannerType, bannerPosition, mrecPosition);
}

void CustomAdsScript::ShowIntersitial(std::string_view placement, InterstitialType type,
                                      bool WithTimer, bool ResetTimer) {
    if (AdsManagerPort* ads = Ads()) ads->ShowIntersitial(placement, type, WithTimer, ResetTimer);
}

bool CustomAdsScript::IsInterstitialLoaded() {
    AdsManagerPort* ads = Ads();
    return ads && ads->IsInterstitialLoaded();
}

void CustomAdsScript::ShowRewardedVideo(std::string_view EventTextToSend,
                                        std::function<void()> RewardCallBack) {
    // The callback is moved into the request. Without an ads manager it is simply destroyed with
    // the parameter and never runs.
    if (AdsManagerPort* ads = Ads())
        ads->ShowRewardedVideo(EventTextToSend, std::move(RewardCallBack));
}

bool CustomAdsScript::IsRewardedVideoLoaded() {
    AdsManagerPort* ads = Ads();
    return ads && ads->IsVideoLoaded();
}

bool CustomAdsScript::IsAdShowing() {
    AdsManagerPort* ads = Ads();
    return ads && ads->IsAdShowingNow();
}

void CustomAdsScript::ShowAdOnPlayButtonSenario(int MissionValue) {
    // With PlayBtnAdValue 3, missions 3 and 6 ask for the ad and 4 does not. The period test must
    // come first because it keeps a zero out of the modulo, and mission 0 needs its own test since
    // 0 % 3 is also 0.
    if (PlayBtnAdValue < 1 || MissionValue == 0 || MissionValue % PlayBtnAdValue != 0) return;
    ShowIntersitial("ShowAdOnPlayButtonSenario", InterstitialType::Mediation, true, true);
}

void CustomAdsScript::RemoveAds() {
    platform::KeyValueStore& prefs = engine().prefs();
    // Any stored value but 0 counts as already removed, so repeated calls neither write again nor
    // send another banner request.
    if (prefs.GetInt(kRemoveAdsKey, 0) != 0) return;
    // Stored before the banner request, so code that reads the key while handling that request
    // already finds ads removed. The NONE banner type then stands for no banner at all, and the
    // positions are only fillers.
    prefs.SetInt(kRemoveAdsKey, 1);
    ShowBanner(BannerType::NONE, BannerPosition::BottomCenter, BannerPosition::BottomCenter);
}

bool CustomAdsScript::IsAdsRemoved() {
    return engine().prefs().GetInt(kRemoveAdsKey, 0) != 0;
}

float CustomAdsScript::AdTimerLeft() {
    AdsManagerPort* ads = Ads();
    return ads ? static_cast<float>(ads->AdTimeExtraNow()) : 0.f;
}

float CustomAdsScript::SeassionNumber() {
    return static_cast<float>(engine().prefs().GetInt(kSessionKey, 0));
}

// ---- links ----------------------------------------------------------------------------------

void CustomAdsScript::OpenLink(const std::string SDKManagerPort::*link) {
    SDKManagerPort* kit = sDKManager.get();
    if (!kit) return;
    // `link` is a pointer to member, so one routine serves all three links. The text is read from
    // the kit at the moment of the call, and a link changed at run time is followed.
    const std::string& url = kit->*link;
    // An unset link has nothing to open; the device refuses and logs anything but a web address.
    if (!url.empty()) engine().Module<platform::Device>().OpenURL(url);
}

void CustomAdsScript::OpenLink_RateUs() {
    OpenLink(&SDKManagerPort::rateus);
}

void CustomAdsScript::OpenLink_MoreGames() {
    OpenLink(&SDKManagerPort::moregames);
}

void CustomAdsScript::OpenLink_PrivacyPolicy() {
    OpenLink(&SDKManagerPort::privacypolicy);
}

// ---- class-level ----------------------------------------------------------------------------

void CustomAdsScript::GameStartEvent(platform::Engine& engine) {
    if (AnalyticsPort* a = Analytics(engine)) a->GameStartEvent();
}

void CustomAdsScript::SendLevel_Start(platform::Engine& engine, int levelno,
                                      std::string_view LevelType) {
    if (AnalyticsPort* a = Analytics(engine)) a->SendLevelStart(levelno, LevelType);
}

void CustomAdsScript::SendLevel_EndWin(platform::Engine& engine, std::string_view LevelType) {
    if (AnalyticsPort* a = Analytics(engine)) a->SendLevelEnd(MissionOverValue::Win, LevelType);
}

void CustomAdsScript::SendLevel_EndLose(platform::Engine& engine, std::string_view LevelType) {
    if (AnalyticsPort* a = Analytics(engine)) a->SendLevelEnd(MissionOverValue::lose, LevelType);
}

void CustomAdsScript::SendLevelActions(platform::Engine& engine, std::string_view mode,
                                       std::string_view levelno,
                                       const std::vector<std::string>& actions) {
    if (AnalyticsPort* a = Analytics(engine)) a->SendActions(mode, levelno, actions);
}

void CustomAdsScript::SendActions(platform::Engine& engine,
                                  const std::vector<std::string>& actions) {
    if (AnalyticsPort* a = Analytics(engine)) a->SendActions(actions);
}

void CustomAdsScript::TrackAdjustEvents(platform::Engine& engine, std::string_view Tokken) {
    if (AnalyticsPort* a = Analytics(engine)) a->TrackAdjustEvents(Tokken);
}

void CustomAdsScript::TaichiFirebaseAdmobEvent(ImpressionRevenueBatch& batch,
                                               const AdmobPaidValue& args) {
    // Micro-units become units: 1,500,000 gives 1.5. A float holds whole numbers exactly only up
    // to 16,777,216, so larger micro amounts may be rounded before the division, and the later
    // widening to double keeps that rounding.
    const float revenue = static_cast<float>(args.Value) / 1000000.f;
    batch.Post(static_cast<double>(revenue));
}

void CustomAdsScript::TaichiFirebaseMaxEvent(ImpressionRevenueBatch& batch,
                                             const MaxAdInfo& adInfo) {
    // Revenue is already in currency units here, so it is queued unscaled and in full double
    // precision.
    batch.Post(adInfo.Revenue);
}

// The quoted names are what callers look up, so renaming a method must leave its string alone. The
// table is a function-level static, built once on first use, which keeps the returned reference
// valid afterwards.
const platform::MethodTable& CustomAdsScript::Methods() const {
    // Parameterless operations that buttons and timed calls may name.
    static const platform::MethodTable table{{
        platform::Method<&CustomAdsScript::StartMediationPlugin>("StartMediationPlugin"),
        platform::Method<&CustomAdsScript::AddServerValues>("AddServerValues"),
        platform::Method<&CustomAdsScript::OnServerFetchedValues>("OnServerFetchedValues"),
        platform::Method<&CustomAdsScript::RemoveAds>("RemoveAds"),
        platform::Method<&CustomAdsScript::OpenLink_RateUs>("OpenLink_RateUs"),
        platform::Method<&CustomAdsScript::OpenLink_MoreGames>("OpenLink_MoreGames"),
        platform::Method<&CustomAdsScript::OpenLink_PrivacyPolicy>("OpenLink_PrivacyPolicy"),
    }};
    return table;
}

}  // namespace KorvaneMediation
