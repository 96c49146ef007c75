/*
 * Turns each kit report into separately guarded calls on the service adapters, so a failing
 * service loses only its own copy of the report. The facade's calls enter through FacadeAnalytics.
 * Level reports share LevelStartEventIsSent and currentLevel, so a start has to come before its
 * end. A paid impression goes from a per-format method, which holds a constant description of the
 * format, to one of two shared senders, one per ad network. Consent is kept in the preference
 * store and reaches the services only through ConsentCallBack.
 */
#include "kit/analytics/analytics_manager.h"

#include <string>

#include "kit/facade/kit_flags.h"
#include "kit/facade/kit_ports.h"
#include "kit/utilities/print.h"
#include "platform/engine/engine.h"
#include "platform/services/services.h"

namespace KorvaneMediation {

namespace {

using GA = platform::GAProgressionStatus;
using AmFormat = AppmetricaAnalytics::AdFormat;

// Level 7 becomes Level_7, the middle element of the AppMetrica path; the GameAnalytics names are
// put together separately in the methods below.
std::string LevelText(int level) {
    return "Level_" + std::to_string(level);
}

/// The router as the facade sees it.
class FacadeAnalytics final : public AnalyticsPort {
public:
    // Holds a plain reference, so the router must outlive this port.
    explicit FacadeAnalytics(AnalyticsManager& router) : router_(router) {}
    void GameStartEvent() override {
        // This call goes straight to an adapter, which rethrows its failures, so it needs a guard
        // here; the level and action reports are guarded inside the router.
        Guard([&] { router_.gameAnalytics().GameStartEvent(); });
    }
    void SendLevelStart(int levelno, std::string_view Mode) override {
        router_.SendLevelStart(levelno, Mode);
    }
    void SendLevelEnd(MissionOverValue value, std::string_view Mode) override {
        router_.SendLevelEnd(value, Mode);
    }
    void SendActions(std::string_view mode, std::string_view levelno,
                     const std::vector<std::string>& actions) override {
        router_.SendActions(mode, levelno, actions);
    }
    void SendActions(const std::vector<std::string>& actions) override {
        router_.SendActions(actions);
    }
    void TrackAdjustEvents(std::string_view Tokken) override {
        Guard([&] { router_.adjust().TrackAdjustEvents(Tokken); });
    }
    void LogValueEvent(std::string_view name, double value, std::string_view currency) override {
        Guard([&] { router_.firebase().LogValueEvent(name, value, currency); });
    }

private:
    /// Failures inside the kit never reach the game; the adapter has logged it.
    template <class F>
    static void Guard(F&& call) {
        platform::GuardedCall(std::forward<F>(call), [](std::string_view) {});
    }

    AnalyticsManager& router_;
};

}  // namespace

/// How one first-network format reports its paid impressions.
struct AnalyticsManager::AdmobPaid {
    AmFormat format;
    // When false, AppMetrica gets an empty placement whatever the caller passed.
    bool withPlacement;
    // When false, GameAnalytics gets no event and the action and type below are not read.
    bool gameAnalyticsEvent;
    platform::GAAdAction action;
    platform::GAAdType type;
    // Views a string literal, so it stays valid for as long as the static descriptions that hold
    // it.
    std::string_view logText;
};

/// How one second-network format reports its paid impressions.
struct AnalyticsManager::MaxPaid {
    // Its name starts the unit text sent to Adjust, while the next field picks the format for
    // AppMetrica; the two enumerations are separate.
    AdFormat attributionFormat;
    AmFormat format;
    bool withPlacement;
    bool gameAnalyticsEvent;
    platform::GAAdAction action;
    platform::GAAdType type;
    std::string_view logText;
};

// Members are built in the order the class declares them: context_ first because the adapters take
// it, and encoder_ ahead of appmetrica_, which is built from it. Reordering the fields would pass
// on objects that are not constructed yet.
AnalyticsManager::AnalyticsManager(platform::Engine& engine)
    : EngineModule(engine),
      context_(engine),
      encoder_(context_),
      firebase_(context_),
      adjust_(context_),
      gameAnalytics_(context_),
      appmetrica_(encoder_) {}

AnalyticsManager& AnalyticsManager::Of(platform::Engine& engine) {
    // An existing router returns at once, so the port is installed only on the call that makes the
    // module. Code that made the module through engine.Module itself would leave the facade
    // without this port.
    if (AnalyticsManager* existing = engine.FindModule<AnalyticsManager>()) return *existing;
    AnalyticsManager& router = engine.Module<AnalyticsManager>();
    auto& seams = KitSeams::Of(engine);
    // A port that is already in place is kept.
    if (!seams.analytics) seams.analytics = std::make_unique<FacadeAnalytics>(router);
    return router;
}

// The parts are views, some of them onto temporaries of the calling expression, so they are valid
// only until this call returns.
void AnalyticsManager::Log(std::initializer_list<std::string_view> parts) const {
    if (context_.print.IsEnabled()) context_.print.Message(parts);
}

// ---- levels and actions ---------------------------------------------------------------------

void AnalyticsManager::SendLevelStart(int levelno, std::string_view Mode) {
    // A second start before the end is ignored and currentLevel keeps the first number: after
    // starts for 3 and 4, the end reports level 3.
    if (LevelStartEventIsSent) return;
    currentLevel = levelno;
    const std::string mode(Mode);
    // Level 3 in mode Easy gives AppMetrica the path Easy, Level_3, Start and GameAnalytics the
    // name Start_Level_3_Easy.
    Unchecked([&] {
        appmetrica_.ReportCustomEvent(AnalyticsType::GameData,
                                      {mode, LevelText(currentLevel), "Start"});
    });
    Unchecked([&] {
        gameAnalytics_.ProgressionEvent(GA::Start,
                                        "Start_Level_" + std::to_string(levelno) + "_" + mode);
    });
    // Set even if a service call failed, since Unchecked drops failures; the level counts as open
    // and its end will be reported.
    LevelStartEventIsSent = true;
    Log({Print::analytics, "Level_Started", std::to_string(levelno), "Mode", Mode});
}

void AnalyticsManager::SendLevelEnd(MissionOverValue value, std::string_view Mode) {
    // An end without an open start is dropped, and so is a second end for the same level. The
    // level number comes from the stored start, because the caller does not pass one.
    if (!LevelStartEventIsSent) return;
    const std::string mode(Mode);
    const std::string level = std::to_string(currentLevel);
    // A value other than lose takes the completion branch, which also sends Level_Finished to
    // Firebase; a lost level sends nothing there.
    if (value == MissionOverValue::lose) {
        Unchecked([&] {
            appmetrica_.ReportCustomEvent(AnalyticsType::GameData,
                                          {mode, LevelText(currentLevel), "Fail"});
        });
        Unchecked(
            [&] { gameAnalytics_.ProgressionEvent(GA::Fail, "Lose_Level_" + level + "_" + mode); });
    } else {
        Unchecked([&] {
            appmetrica_.ReportCustomEvent(AnalyticsType::GameData,
                                          {mode, LevelText(currentLevel), "Complete"});
        });
        Unchecked([&] {
            gameAnalytics_.ProgressionEvent(GA::Complete, "Win_Level_" + level + "_" + mode);
        });
        Unchecked([&] {
            firebase_.LogEvent("Level_Finished", {{"Complete", int64_t{currentLevel}}});
        });
    }
    // The calls above read currentLevel when they run, so the state is reset only after the last
    // of them. Clearing the flag lets the next SendLevelStart through.
    LevelStartEventIsSent = false;
    currentLevel = 0;
    Log({Print::analytics, "Level_Finished", value == MissionOverValue::Win ? "Win" : "lose",
         "Mode", Mode});
}

void AnalyticsManager::SendActions(std::string_view mode, std::string_view levelno,
                                   const std::vector<std::string>& actions) {
    // Mode and level become the first two elements of the path: mode Easy, level 3 and the actions
    // Shop, Open give Easy, Level_3, Shop, Open. With no actions the level is the last element.
    std::vector<std::string> data;
    data.reserve(actions.size() + 2);
    data.emplace_back(mode);
    data.push_back("Level_" + std::string(levelno));
    data.insert(data.end(), actions.begin(), actions.end());
    SendActions(data);
}

// The log gets one line per entry, while AppMetrica gets the whole list as a single GameData
// event. The overload with mode and level ends here too.
void AnalyticsManager::SendActions(const std::vector<std::string>& actions) {
    if (context_.print.IsEnabled())
        for (const std::string& entry : actions)
            context_.print.Message({Print::analytics, entry});
    Unchecked([&] { appmetrica_.ReportCustomEvent(AnalyticsType::GameData, actions); });
}

// Works like SendActions but under the ABTestEvent type, which keeps test events apart from the
// GameData ones.
void AnalyticsManager::SendABTestEvents(const std::vector<std::string>& actions) {
    if (context_.print.IsEnabled())
        for (const std::string& entry : actions)
            context_.print.Message({Print::analytics, entry});
    Unchecked([&] { appmetrica_.ReportCustomEvent(AnalyticsType::ABTestEvent, actions); });
}

// ---- errors and consent ---------------------------------------------------------------------

void AnalyticsManager::SendErrorsEvent(std::string_view error) {
    // The error "timeout" reaches GameAnalytics as one text, all_try_catch_errostimeout, with no
    // separator. AppMetrica gets the prefix and the error as two path elements, so errors are
    // grouped under the prefix there.
    std::string message(kErrorPrefix);
    message += error;
    Unchecked([&] { gameAnalytics_.ErrorEvent(platform::GAErrorSeverity::Critical, message); });
    Unchecked([&] {
        appmetrica_.ReportCustomEvent(AnalyticsType::Extras,
                                      {std::string(kErrorPrefix), std::string(error)});
    });
    Log({Print::error, "All Try Catch Errors", "Mediation_Plugin_Error" + std::string(error)});
}

bool AnalyticsManager::ISGDPRAPPLIES() const {
    // A missing value, or a stored number other than 1, reads as false.
    return context_.prefs.GetInt(kGdprAppliesKey, 0) == 1;
}

void AnalyticsManager::SetISGDPRAPPLIES(bool value) {
    // Only stores the answer; the services learn of it at the next ConsentCallBack, so both
    // consent values should be stored before that call.
    context_.prefs.SetInt(kGdprAppliesKey, value ? 1 : 0);
}

bool AnalyticsManager::ISPERSONALIZEDADS() const {
    // A missing value reads as 1, so personalised ads count as allowed until something other than
    // 1 is stored.
    return context_.prefs.GetInt(kPersonalizedAdsKey, 1) == 1;
}

void AnalyticsManager::SetISPERSONALIZEDADS(bool value) {
    context_.prefs.SetInt(kPersonalizedAdsKey, value ? 1 : 0);
}

void AnalyticsManager::ConsentCallBack() {
    // Both values are read once before the first send, so the services and the log line describe
    // the same state.
    const bool gdprApplies = ISGDPRAPPLIES();
    const bool personalized = ISPERSONALIZEDADS();
    Unchecked([&] { firebase_.SetConsent(personalized); });
    // The GDPR answer goes to Adjust alone; the other services get only the personalisation
    // choice.
    Unchecked([&] { adjust_.TrackThirdPartySharing(gdprApplies, personalized); });
    Unchecked([&] {
        // The mediation network is called without an adapter, so Call is used here directly to log
        // a failure before Unchecked drops it.
        context_.Call("Max SetHasUserConsent", [&] {
            context_.services.mediationNetwork().SetHasUserConsent(personalized);
        });
    });
    Unchecked([&] {
        // Do-not-sell is the inverse of consent: personalised ads allowed sends consent true and
        // do-not-sell false.
        context_.Call("Max SetDoNotSell",
                      [&] { context_.services.mediationNetwork().SetDoNotSell(!personalized); });
    });
    Log({Print::gdpr, "GDPR Values That Has Been Sent Are", "ISGDPRAPPLIES",
         gdprApplies ? "True" : "False", "ISPERSONALIZEDADS", personalized ? "True" : "False"});
}

// ---- paid impressions -----------------------------------------------------------------------

void AnalyticsManager::ReportAdmobPaid(const AdmobPaid& kind, const AdmobPaidValue& args,
                                       std::string_view _id, std::string_view _placement) {
    // Single precision on purpose: the first network's micro-units are converted this way.
    const float revenue = static_cast<float>(args.Value) / 1000000.f;
    // A Value of 12500 micro-units gives 0.0125. AppMetrica's encoder repeats this conversion from
    // the raw args, so change both together or the two services will get different amounts for one
    // impression. Network and unit stay empty for this ad network.
    Unchecked([&] { adjust_.TrackAdRevenue("admob_sdk", static_cast<double>(revenue), {}, {}); });
    Unchecked([&] {
        appmetrica_.ReportRevenue_Admob(args, kind.format, _id,
                                        kind.withPlacement ? _placement : std::string_view{});
    });
    // The placement is passed unfiltered here; in the descriptions below, each format with this
    // flag set also has withPlacement set.
    if (kind.gameAnalyticsEvent)
        Unchecked([&] { gameAnalytics_.AdEvent(kind.action, kind.type, "admob", _placement); });
    Log({Print::onpaid, kind.logText});
}

void AnalyticsManager::ReportMaxPaid(const MaxPaid& kind, const MaxAdInfo& adInfo,
                                     std::string_view _placement) {
    // Firebase gets an impression event for this network only; ReportAdmobPaid sends none. Revenue
    // goes out as it comes, with no micro-unit division.
    Unchecked([&] {
        firebase_.LogEvent(platform::kAnalyticsEventAdImpression,
                           {{"ad_platform", std::string("AppLovin")},
                            {"ad_source", adInfo.NetworkName},
                            {"ad_unit_name", adInfo.AdUnitIdentifier},
                            {"ad_format", adInfo.AdFormat},
                            {"value", adInfo.Revenue},
                            {"currency", std::string("USD")}});
    });
    // The format name and the ad-unit id share Adjust's one unit field: an interstitial with unit
    // abc is sent as Interstitial_abc.
    const std::string unit =
        std::string(AdFormatName(kind.attributionFormat)) + "_" + adInfo.AdUnitIdentifier;
    Unchecked([&] {
        adjust_.TrackAdRevenue("applovin_max_sdk", adInfo.Revenue, adInfo.NetworkName, unit);
    });
    Unchecked([&] {
        appmetrica_.ReportRevenue_Applovin(adInfo, kind.format,
                                           kind.withPlacement ? _placement : std::string_view{});
    });
    if (kind.gameAnalyticsEvent)
        Unchecked([&] { gameAnalytics_.AdEvent(kind.action, kind.type, "max", _placement); });
    Log({Print::onpaid, kind.logText});
}

namespace {
using Action = platform::GAAdAction;
using Type = platform::GAAdType;
}  // namespace

void AnalyticsManager::AppOpenAdmobEvent(const AdmobPaidValue& args, std::string_view _id) {
    // The static is const and C++ makes its initialisation thread-safe, so callbacks on several ad
    // threads can share it without a lock. The same holds for the descriptions in the methods
    // below.
    static const AdmobPaid kind{
        AmFormat::AppOpen, false,           false,
        Action::Undefined, Type::Undefined, "Admob AppOpen On Paid Event Sent"};
    ReportAdmobPaid(kind, args, _id, {});
}

void AnalyticsManager::BannerAdmobEvent(const AdmobPaidValue& args, std::string_view _id) {
    static const AdmobPaid kind{
        AmFormat::Banner,  false,           false,
        Action::Undefined, Type::Undefined, "Admob Banner On Paid Event Sent"};
    ReportAdmobPaid(kind, args, _id, {});
}

void AnalyticsManager::SqaureBannerAdmobEvent(const AdmobPaidValue& args, std::string_view _id) {
    // Uses the MREC format, so the encoder's ad type is Mrec and these impressions stay apart from
    // ordinary banners.
    static const AdmobPaid kind{AmFormat::MREC,  false,
                                false,           Action::Undefined,
                                Type::Undefined, "Admob Sqaure banner On Paid Event Sent"};
    ReportAdmobPaid(kind, args, _id, {});
}

void AnalyticsManager::InterstitialAdmobEvent(const AdmobPaidValue& args, std::string_view _id,
                                              std::string_view _placement) {
    // With both flags on, the placement goes to AppMetrica's adapter and GameAnalytics gets a Show
    // event.
    static const AdmobPaid kind{AmFormat::Interstitial,
                                true,
                                true,
                                Action::Show,
                                Type::Interstitial,
                                "Admob Interstitial On Paid Event Sent"};
    ReportAdmobPaid(kind, args, _id, _placement);
}

void AnalyticsManager::RewardedAdmobEvent(const AdmobPaidValue& args, std::string_view _id,
                                          std::string_view _placement) {
    // For a rewarded video it is the paid report that sends GameAnalytics its RewardReceived
    // action.
    static const AdmobPaid kind{AmFormat::Rewarded,
                                true,
                                true,
                                Action::RewardReceived,
                                Type::RewardedVideo,
                                "Admob Rewarded Video On Paid Event Sent"};
    ReportAdmobPaid(kind, args, _id, _placement);
}

void AnalyticsManager::RewardedInterstitialAdmobEvent(const AdmobPaidValue& args,
                                                      std::string_view _id,
                                                      std::string_view _placement) {
    // GameAnalytics gets the same action and type as for a rewarded video. The encoder's GetAdType
    // gives Other for this format, and its Placement leaves the name out.
    static const AdmobPaid kind{AmFormat::RewardedInterstitial,
                                true,
                                true,
                                Action::RewardReceived,
                                Type::RewardedVideo,
                                "Admob Rewarded Interstitial On Paid Event Sent"};
    ReportAdmobPaid(kind, args, _id, _placement);
}

void AnalyticsManager::BannerMaxEvent(const MaxAdInfo& adInfo) {
    // The values are positional and must follow the field order of MaxPaid; the first two look
    // alike but belong to different enumerations.
    static const MaxPaid kind{AdFormat::Banner,
                              AmFormat::Banner,
                              false,
                              false,
                              Action::Undefined,
                              Type::Undefined,
                              "Max Banner On Paid Event Sent"};
    ReportMaxPaid(kind, adInfo, {});
}

void AnalyticsManager::MrecMaxEvent(const MaxAdInfo& adInfo) {
    // One format under two names: Adjust's unit text starts with SqaureBanner, while AppMetrica
    // gets MREC.
    static const MaxPaid kind{AdFormat::SqaureBanner,
                              AmFormat::MREC,
                              false,
                              false,
                              Action::Undefined,
                              Type::Undefined,
                              "Max Sqaure Banner On Paid Event Sent"};
    ReportMaxPaid(kind, adInfo, {});
}

void AnalyticsManager::InterstitialMaxEvent(const MaxAdInfo& adInfo, std::string_view _placement) {
    // Sends GameAnalytics the same Show action as the first network's interstitial, but with "max"
    // as the network name.
    static const MaxPaid kind{AdFormat::Interstitial,
                              AmFormat::Interstitial,
                              true,
                              true,
                              Action::Show,
                              Type::Interstitial,
                              "Max Interstitial On Paid Event Sent"};
    ReportMaxPaid(kind, adInfo, _placement);
}

void AnalyticsManager::RewardedMaxEvent(const MaxAdInfo& adInfo, std::string_view _placement) {
    static const MaxPaid kind{AdFormat::Rewarded,
                              AmFormat::Rewarded,
                              true,
                              true,
                              Action::RewardReceived,
                              Type::RewardedVideo,
                              "Max Rewarded On Paid Event Sent"};
    ReportMaxPaid(kind, adInfo, _placement);
}

}  // namespace KorvaneMediation
