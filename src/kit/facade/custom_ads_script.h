// custom_ads_script.h: the mediation facade, the one door through which the game reaches the
// kit: start-up, the remote flags, ad requests, analytics reports, the store and policy links
// and the impression-revenue counters.
//
// One facade per run, on a persistent object of the first scene; the newest one created is
// `Instance`. The 13 flags hold their scene values from creation, are published as remote
// defaults at start and overwritten once when the remote values arrive. Every forward goes
// through the seams of kit_ports.h; where the part behind it is absent the forward is skipped:
// requests do nothing, queries answer false or 0, GetKey answers an empty value, IsAdsRemoved
// reads the store and the ready test answers true.
//
// Class-level operations need no facade object. They take the run (the engine) whose analytics
// side they reach; the two paid-impression operations take the run's ImpressionRevenueBatch
// instead and are safe on any thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/analytics/paid_ad_records.h"
#include "kit/facade/kit_enums.h"
#include "kit/facade/kit_ports.h"
#include "kit/remote/remote_value.h"
#include "platform/engine/class_level.h"
#include "platform/engine/component.h"

namespace platform {
class Engine;
}

namespace KorvaneMediation {

class ImpressionRevenueBatch;

class CustomAdsScript : public platform::Component {
public:
    struct ClassState {
        /// The newest facade of the run.
        platform::Ref<CustomAdsScript> Instance;
    };
    /// The class-level state, one per engine.
    static ClassState& Class(platform::Engine& engine) {
        return platform::ClassLevel<ClassState>(engine);
    }

    /// The kit; through it the ads manager, the remote values and the link settings.
    platform::Ref<SDKManagerPort> sDKManager;

    // Remote flags (scene values; remote keys in parentheses where they differ).
    /// ("DirectInGame") Start-up opens the controller scene for stored levels up to 5.
    bool DIRECT_IN_GAME = false;
    /// The game-over path asks for a timed interstitial.
    bool AdOnNextBtn = false;
    /// Period, in levels, of the play-button interstitial; 0 or less switches it off.
    int PlayBtnAdValue = 0;
    /// Published and read back only.
    int Lvl_Progress = 0;
    /// The level whose won mission requests the review prompt.
    int RateUsLevel = 0;
    /// The chest-and-key feature is on.
    bool ChestAndKeyShow = false;
    bool UnlimitedBullets = false;
    bool RemoveLevelStartDialogues = false;
    bool RemoveLevelSelection = false;
    bool SkipMainMenu = false;
    bool UpdateGameScreens = false;
    bool BulletsPowerups = false;
    bool newLevels = false;

    // Instance operations (main thread).
    /// Publishes the flags as remote defaults, listens for the fetched values, starts the kit.
    void StartMediationPlugin();
    /// The kit-ready test: every plug-in started and the splash-ad step done. The same function
    /// object is handed out on every call.
    std::function<bool()> IsPluginInitialized();
    /// The remote-configuration value of `Key`; empty without the remote values.
    RemoteValue GetKey(std::string_view Key);
    /// The 14 (key, value) remote defaults, in their fixed order, from the current values.
    std::vector<RemoteDefault> ServerValues() const;
    /// Publishes ServerValues() to the remote values.
    void AddServerValues();
    /// Reads the flags (and the impression threshold) back from the remote values.
    void OnServerFetchedValues();
    void ShowBanner(BannerType bannerType, BannerPosition bannerPosition,
                    BannerPosition mrecPosition);
    void ShowIntersitial(std::string_view placement, InterstitialType type, bool WithTimer,
                         bool ResetTimer);
    bool IsInterstitialLoaded();
    /// `RewardCallBack` runs only when the network grants the reward; never without the kit.
    void ShowRewardedVideo(std::string_view EventTextToSend, std::function<void()> RewardCallBack);
    bool IsRewardedVideoLoaded();
    /// A full-screen ad is on screen; false without the kit.
    bool IsAdShowing();
    /// The play-button interstitial, every PlayBtnAdValue-th level.
    void ShowAdOnPlayButtonSenario(int MissionValue);
    /// Turns banner, interstitial and app-open ads off for good (stored "RemoveAds" = 1).
    void RemoveAds();
    /// Stored "RemoveAds" is not 0.
    bool IsAdsRemoved();
    void OpenLink_RateUs();
    void OpenLink_MoreGames();
    void OpenLink_PrivacyPolicy();
    /// Seconds left on the interstitial timer; 0 without the ads manager.
    float AdTimerLeft();
    /// The stored session number.
    float SeassionNumber();

    // Class-level operations (main thread).
    static void GameStartEvent(platform::Engine& engine);
    static void SendLevel_Start(platform::Engine& engine, int levelno, std::string_view LevelType);
    static void SendLevel_EndWin(platform::Engine& engine, std::string_view LevelType);
    static void SendLevel_EndLose(platform::Engine& engine, std::string_view LevelType);
    static void SendLevelActions(platform::Engine& engine, std::string_view mode,
                                 std::string_view levelno, const std::vector<std::string>& actions);
    static void SendActions(platform::Engine& engine, const std::vector<std::string>& actions);
    static void TrackAdjustEvents(platform::Engine& engine, std::string_view Tokken);
    // Paid impressions (any thread): queue the revenue for the batch step on the main thread.
    /// Revenue = micro-units in single precision / 1,000,000.
    static void TaichiFirebaseAdmobEvent(ImpressionRevenueBatch& batch, const AdmobPaidValue& args);
    static void TaichiFirebaseMaxEvent(ImpressionRevenueBatch& batch, const MaxAdInfo& adInfo);

    void Awake() override;
    void Fields(platform::FieldVisitor& v) override;
    const platform::MethodTable& Methods() const override;

private:
    AdsManagerPort* Ads() const;
    RemoteValuesPort* Remote() const;
    void OpenLink(const std::string SDKManagerPort::*link);

    std::function<bool()> readyTest_;
};

}  // namespace KorvaneMediation
