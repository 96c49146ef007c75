// mission_world.h: a small controller scene built in code for the mission tests: a facade with
// recording kit stand-ins, a mission session, one mission loader per set with a handful of
// missions on the real environment scenes, a recording player rig and the screens the session
// switches. Each piece can be left out to show what an absent piece does.
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "game/core/addtive_script.h"
#include "game/core/game_analytics_handler.h"
#include "game/core/game_manager.h"
#include "game/core/mission_data_setter.h"
#include "game/core/mission_ports.h"
#include "game/game_components.h"
#include "kit/facade/custom_ads_script.h"
#include "kit/facade/kit_ports.h"
#include "kit/utilities/rate_us_api_script.h"
#include "platform/camera/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace mission_test {

using game::core::AddtiveScript;
using game::core::GameManager;
using game::core::MissionDataSetter;
using KorvaneMediation::CustomAdsScript;
using platform::GameObject;
using platform::Ref;
using platform::RefTo;

/// Every call that leaves the mission code for the kit or a mission piece, in order.
using CallLog = std::vector<std::string>;

class RecordingAds : public KorvaneMediation::AdsManagerPort {
public:
    CallLog* log = nullptr;
    bool interstitialLoaded = false;
    std::function<void()> pendingReward;
    /// Every banner layout asked for, as "type position mrecPosition" (kept apart from `log`).
    CallLog banners;

    void ShowBanners(KorvaneMediation::BannerType type, KorvaneMediation::BannerPosition position,
                     KorvaneMediation::BannerPosition mrec) override {
        banners.push_back(fmt::format("{} {} {}", int(type), int(position), int(mrec)));
    }
    void ShowIntersitial(std::string_view placement, KorvaneMediation::InterstitialType type,
                         bool withTimer, bool resetTimer) override {
        // The type is written as a number and the flags as words, for example "ShowIntersitial
        // ShowAdsonGameover 1 true true".
        log->push_back(fmt::format("ShowIntersitial {} {} {} {}", placement, int(type), withTimer,
                                   resetTimer));
    }
    bool IsInterstitialLoaded() const override { return interstitialLoaded; }
    // The reward is kept, not run, so a test can act while the video is pending. A newer request
    // replaces an older one.
    void ShowRewardedVideo(std::string_view placement, std::function<void()> reward) override {
        log->push_back(fmt::format("ShowRewardedVideo {}", placement));
        pendingReward = std::move(reward);
    }
    // A video is always reported as ready, so a request is never held back for want of one.
    bool IsVideoLoaded() const override { return true; }
    double AdTimeExtraNow() const override { return 0; }
    bool IsSplashAdShownNow() const override { return true; }
    /// The network grants the reward of the last rewarded request.
    void Grant() {
        // The callback is taken out before it runs. A second Grant therefore pays nothing, and a
        // reward that asks for another video does not have its new callback wiped.
        if (auto reward = std::exchange(pendingReward, nullptr)) reward();
    }
};

class RecordingKit : public KorvaneMediation::SDKManagerPort {
public:
    Ref<RecordingAds> ads;
    KorvaneMediation::AdsManagerPort* FacadeAdsManager() override { return ads.get(); }
    // No remote values are supplied; the flags a test wants are written straight into the facade's
    // fields by MakeFacade.
    KorvaneMediation::RemoteValuesPort* FacadeRemoteValues() override { return nullptr; }
    void StartMediationPlugin() override {}
    bool AllSDKInitializedNow() const override { return true; }
};

class RecordingAnalytics : public KorvaneMediation::AnalyticsPort {
public:
    explicit RecordingAnalytics(CallLog& log) : log_(log) {}
    void GameStartEvent() override {}
    void SendLevelStart(int levelno, std::string_view mode) override {
        log_.push_back(fmt::format("SendLevelStart {} {}", levelno, mode));
    }
    void SendLevelEnd(KorvaneMediation::MissionOverValue value, std::string_view mode) override {
        // The result is written as a number: the tests expect 0 for a victory and 1 for a defeat.
        log_.push_back(fmt::format("SendLevelEnd {} {}", int(value), mode));
    }
    void SendActions(std::string_view mode, std::string_view levelno,
                     const std::vector<std::string>& actions) override {
        // The actions are joined by commas without spaces into one line, so their order matters
        // when comparing.
        log_.push_back(fmt::format("SendActions {} {} {}", mode, levelno, fmt::join(actions, ",")));
    }
    // This overload and the two events below leave no line in the log, so tests cannot count them.
    void SendActions(const std::vector<std::string>&) override {}
    void TrackAdjustEvents(std::string_view) override {}
    void LogValueEvent(std::string_view, double, std::string_view) override {}

private:
    CallLog& log_;
};

/// Stands in for the player movement: it clears the hold when created, as the real one does,
/// and takes its first step in the first update that finds the hold clear.
class RecordingRig : public game::core::PlayerMovementPort {
public:
    /// Frame in which the first move was scheduled; 0 while it has not been.
    int64_t firstMoveFrame = 0;
    platform::Component* agent = nullptr;

    void Awake() override { StartFirstMove = false; }
    void Update() override {
        // The flag is the hold itself. While it is set nothing is recorded; the first update that
        // finds it clear sets it, so the frame is noted once unless the flag is cleared again.
        if (StartFirstMove) return;
        StartFirstMove = true;
        firstMoveFrame = engine().time().frameCount();
    }
    // Returns null unless Build has attached the stub.
    platform::Component* NavigationAgent() override { return agent; }
};

/// The navigation agent stand-in: only its enabled state matters here.
class AgentStub : public platform::Component {};

class RecordingOverlay : public game::core::AdsOverlayPort {
public:
    // Points to the world's log and must be set before the first call, since the methods write
    // through it directly; MakeServices does so as it adds the component.
    CallLog* log = nullptr;
    void GameEnd_Call_ShowAds() override { log->push_back("GameEnd_Call_ShowAds"); }
    void OnFreeGoldVideo() override { log->push_back("OnFreeGoldVideo"); }
};

class RecordingPerks : public game::core::PerkBulletsPort {
public:
    CallLog* log = nullptr;
    void CheckForPerksShow() override { log->push_back("CheckForPerksShow"); }
};

class RecordingChest : public game::core::ChestAndKeyPort {
public:
    CallLog* log = nullptr;
    // The answer is no for every level, so a test that wants a chest calls the session's
    // ChestSetup itself.
    bool CanSpawnTarget(int) override { return false; }
    void AddNewKey(platform::Transform& from, platform::Camera* camera, int level) override {
        // Gives lines such as "AddNewKey KeyIcon BackCamera 6"; a null camera is written as
        // "none".
        log->push_back(fmt::format("AddNewKey {} {} {}", from.gameObject().name(),
                                   camera ? camera->gameObject().name() : "none", level));
    }
    void CheckForPopupToShow() override { log->push_back("CheckForPopupToShow"); }
    void InMainMenuActive(bool active) override {
        log->push_back(fmt::format("InMainMenuActive {}", active));
    }
};

// The choices are read while the world is being constructed, so changing them afterwards does not
// rebuild anything. The defaults give a counting-free first level with facade, rig and nine
// missions per set.
struct WorldOptions {
    /// The stored level when the controller starts; below 0 leaves the key unset.
    int storedLevel = 1;
    /// Missions per set after the test mission.
    int missions = 9;
    // When false, the world's facade and ads pointers stay null and the remote flags below have
    // nowhere to go.
    bool facade = true;
    bool newLevels = false;
    bool unlimitedBullets = false;
    bool removeLevelStartDialogues = true;
    bool skipMainMenu = false;
    bool adOnNextBtn = false;
    bool updateGameScreens = false;
    int rateUsLevel = 0;
    // When false there are no cameras either: rig, backCamera and gunCamera stay null, and the
    // session's references to them stay empty.
    bool rig = true;
    /// The rig is known to the session only and wakes (its own creation clears the hold) after
    /// the session and its loader have set the mission up, as when it comes later in the scene.
    bool lateRig = false;
    // Controls only whether the loaders are given the object; the object itself is built either
    // way.
    bool tryPacks = true;
    int additiveLoadFrames = 1;
    /// The time scale the last scene left behind.
    float timeScale = 1.f;
    /// Bullets, coins and environment of mission position p.
    std::function<int(int)> bullets = [](int p) { return 10 + p; };
    // Position 4 pays 400 for a victory and 40 for a defeat unless a test supplies its own
    // function.
    std::function<int(int)> winMoney = [](int p) { return 100 * p; };
    std::function<int(int)> loseMoney = [](int p) { return 10 * p; };
    // Positions 0 to 34 map to scenes 2 to 36, and position 35 starts again at 2.
    std::function<int(int)> scene = [](int p) { return 2 + p % 35; };
};

/// The world, built and awake after Build(); nothing has started until the first Tick.
class MissionWorld {
public:
    // The order matters. Stored values and the analytics recorder come before any session exists,
    // and the services come before Build, because the loaders made there take a reference to the
    // reporter.
    explicit MissionWorld(WorldOptions o = {}) : options(std::move(o)) {
        game::RegisterGameComponents(engine.registry());
        engine.scenes().LoadBuildIndex();
        engine.scenes().SetAdditiveLoadFrames(options.additiveLoadFrames);
        // Written before the session wakes in Build, so the session and its loader see the wanted
        // level from the start.
        if (options.storedLevel >= 0) engine.prefs().SetInt("SS_MN", options.storedLevel);
        // An installation past its first run: the main menu leaves coins and flags alone.
        engine.prefs().SetInt("PrivacyPolicyAccept", 1);
        KorvaneMediation::KitSeams::Of(engine).analytics =
            std::make_unique<RecordingAnalytics>(calls);
        engine.time().SetTimeScale(options.timeScale);
        if (options.facade) MakeFacade();
        MakeServices();
        Build();
    }

    // Makes the kit first and then the facade that points to it, on separate objects.
    void MakeFacade() {
        GameObject& kitObject = engine.CreateObject("Kit");
        auto& adsComp = kitObject.AddComponent<RecordingAds>();
        adsComp.log = &calls;
        ads = &adsComp;
        auto& kit = kitObject.AddComponent<RecordingKit>();
        kit.ads = RefTo(adsComp);
        GameObject& facadeObject = engine.CreateObject("Facade");
        // Kept inactive while its fields are filled in, so the facade wakes with its kit and flags
        // already set instead of with defaults.
        facadeObject.SetActive(false);
        auto& f = facadeObject.AddComponent<CustomAdsScript>();
        f.sDKManager = RefTo<KorvaneMediation::SDKManagerPort>(kit);
        f.newLevels = options.newLevels;
        f.UnlimitedBullets = options.unlimitedBullets;
        f.RemoveLevelStartDialogues = options.removeLevelStartDialogues;
        f.SkipMainMenu = options.skipMainMenu;
        f.AdOnNextBtn = options.adOnNextBtn;
        f.UpdateGameScreens = options.updateGameScreens;
        f.RateUsLevel = options.rateUsLevel;
        facadeObject.SetActive(true);
        facade = &f;
    }

    // Only the reporter and the review component are kept as pointers; the other services are
    // observed through the log.
    void MakeServices() {
        GameObject& services = engine.CreateObject("Services");
        reporter = &services.AddComponent<game::core::GameAnalyticsHandler>();
        services.AddComponent<RecordingOverlay>().log = &calls;
        services.AddComponent<RecordingPerks>().log = &calls;
        review = &services.AddComponent<KorvaneMediation::RateUSAPI::RateUsAPIScript>();
        services.AddComponent<RecordingChest>().log = &calls;
    }

    // The object is switched before the caller adds any component, so components added to an
    // inactive child do not wake until it is activated.
    GameObject& Child(GameObject& parent, const std::string& name, bool active = true) {
        GameObject& o = engine.CreateObject(name, &parent.transform());
        o.SetActive(active);
        return o;
    }

    // Builds one loader with its missions, buttons and links, and leaves it inactive. The reporter
    // and the multiplier must already exist, since both are dereferenced here.
    AddtiveScript& MakeLoader(GameObject& root, const std::string& name,
                              std::vector<Ref<GameObject>>& missionsOut) {
        GameObject& loaderObject = Child(root, name, false);
        auto& loader = loaderObject.AddComponent<AddtiveScript>();
        // Position 0 is the test mission, so the default of 9 gives ten missions, and the index in
        // the list equals the position.
        for (int p = 0; p <= options.missions; ++p) {
            GameObject& mission = Child(loaderObject, fmt::format("{}_Mission_{}", name, p), false);
            auto& setter = mission.AddComponent<MissionDataSetter>();
            setter.Connected_Scene = options.scene(p);
            setter.MissionBullets = options.bullets(p);
            setter.WinMoney = options.winMoney(p);
            setter.LoseMoney = options.loseMoney(p);
            // A late rig is left out here, which leaves the session as the only one that knows it.
            if (rig && !options.lateRig)
                setter.ThePlayer = RefTo<game::core::PlayerMovementPort>(*rig);
            GameObject& start = Child(mission, "Start");
            // The x coordinate equals the mission position, so a player placed at a start shows
            // which mission was set up: x = 4 means mission 4.
            start.transform().SetPosition({float(p), 0, -10});
            start.transform().SetRotation(platform::Quat::Euler({0, 90, 0}));
            setter.StartPostion = RefTo(start);
            setter.EndPostion = RefTo(Child(mission, "End"));
            for (int i = 0; i < 3; ++i) {
                setter.MovePostion.push_back(RefTo(Child(mission, fmt::format("Move{}", i))));
                setter.EnemyPostion.push_back(RefTo(Child(mission, fmt::format("Enemy{}", i))));
            }
            // The same mission goes into both lists: the test's list and the one the loader
            // chooses from.
            missionsOut.push_back(RefTo(mission));
            loader.MissionSet.push_back(RefTo(mission));
        }
        // The buttons hang under the root and not under the loader, so their own state does not
        // depend on which loader is active.
        loader.winNextBtn = RefTo(Child(root, name + "_Next").AddComponent<platform::Button>());
        loader.x2MultiplierBtn = RefTo(Child(root, name + "_2X").AddComponent<platform::Button>());
        loader.gameAnalyticsHandler = RefTo(*reporter);
        loader.multiplier = RefTo(*multiplier);
        if (options.tryPacks) loader.InGameTryPacks = RefTo(*tryPacks);
        return loader;
    }

    // The parts are made in order of need: rig and cameras, multiplier and packs, session and
    // screens, then the loaders that link to them. The session is woken only when everything is
    // connected.
    void Build() {
        GameObject& root = engine.CreateObject("Controller");
        if (options.rig) {
            // A late rig starts inactive, so its Awake, which clears the hold, waits until the end
            // of this method.
            GameObject& rigObject = Child(root, "Player", !options.lateRig);
            rig = &rigObject.AddComponent<RecordingRig>();
            auto& agentStub = rigObject.AddComponent<AgentStub>();
            // Starts disabled, so a test can tell whether the mission code has enabled it.
            agentStub.SetEnabled(false);
            rig->agent = &agentStub;
            // The back camera starts active and the gun camera inactive, which is the view without
            // the scope.
            backCamera = &Child(rigObject, "BackCamera").AddComponent<platform::Camera>();
            gunCamera = &Child(rigObject, "GunCamera", false).AddComponent<platform::Camera>();
        }
        multiplier =
            &Child(root, "Multiplier").AddComponent<game::core::VictoryRewardMultiplierPort>();
        tryPacks = &Child(root, "InGameTryPacks", false);

        // Inactive until the end, because a session that woke now would find its screens and
        // loaders missing.
        GameObject& sessionObject = Child(root, "GameManager", false);
        session = &sessionObject.AddComponent<GameManager>();
        // These are coins per shot: two head shots and one explosion add 2 × 10 + 1 × 20 = 40 to a
        // reward.
        session->HeadShotMultiplier = 10;
        session->ExplotionMultiplier = 20;
        if (rig) {
            session->playerMovement = RefTo<game::core::PlayerMovementPort>(*rig);
            session->back = RefTo(*backCamera);
            session->Gun = RefTo(*gunCamera);
            session->BackCameraObj = RefTo(backCamera->gameObject());
            session->GunCameraObj = RefTo(gunCamera->gameObject());
        }
        auto panel = [&](const std::string& name, bool active) {
            return RefTo(Child(root, name, active));
        };
        // The panels start as in a running mission: play screens visible, settings, revive and end
        // screens hidden. Tests that expect a panel to appear or vanish rely on these starting
        // states.
        session->MainPanal = panel("MainPanal", true);
        session->MainPanalSettings = panel("MainPanalSettings", false);
        session->ChancePanal = panel("ChancePanal", false);
        session->HostageLosePanal = panel("HostageLosePanal", false);
        session->WinPanalObj = panel("WinPanal", false);
        session->LosePanalObj = panel("LosePanal", false);
        session->WinVFXPanalObj = panel("WinVFX", false);
        session->LoseVFXPanalObj = panel("LoseVFX", false);
        session->PlayerCanves = panel("PlayerCanves", true);
        session->HUDUI = panel("HUDUI", true);
        session->GamplayUI = panel("GamplayUI", true);
        session->ScreenLockerPanal = panel("ScreenLocker", true);
        session->FireButton = panel("FireButton", true);
        session->BulletUnlimitedIcon = panel("BulletUnlimitedIcon", false);
        session->MoreBulletsBtnGameplay = panel("MoreBullets", false);
        session->EnemyTextBase = panel("EnemyTextBase", false);
        auto text = [&](const std::string& name) {
            return RefTo(Child(root, name).AddComponent<platform::Text>());
        };
        session->BulletText = text("BulletText");
        session->EnemyText = text("EnemyText");
        session->LevelText = text("LevelText");
        session->WHeaderMoney = text("WHeaderMoney");
        session->LHeaderMoney = text("LHeaderMoney");
        session->WKills = text("WKills");
        session->WHeadShot = text("WHeadShot");
        session->WMoney = text("WMoney");
        session->LKills = text("LKills");
        session->LHeadShot = text("LHeadShot");
        session->LMoney = text("LMoney");
        session->RewardMultiplierObj = RefTo(*multiplier);
        session->RewardClaimBtn = RefTo(Child(root, "Claim").AddComponent<platform::Image>());
        session->NewClaimImg = {"claim_boosted"};
        for (int i = 0; i < 2; ++i) {
            // Pictures and their boosted replacements are paired by index, so both lists must grow
            // together.
            session->RewardImg.push_back(
                RefTo(Child(root, fmt::format("Zone{}", i)).AddComponent<platform::Image>()));
            session->NewRewardImg.push_back({fmt::format("zone{}_boosted", i)});
        }
        // All eight variants start hidden. The map and the session refer to the same objects, so a
        // test can look them up by name.
        for (const char* name : {"winNormal", "winNormalNew", "winTest", "winTestNew", "loseNormal",
                                 "loseNormalNew", "loseTest", "loseTestNew"})
            screens[name] = panel(name, false);
        session->winPanelNormalUI = screens["winNormal"];
        session->winPanelNormalUINew = screens["winNormalNew"];
        session->winPanelTestUI = screens["winTest"];
        session->winPanelTestUINew = screens["winTestNew"];
        session->losePanelNormalUI = screens["loseNormal"];
        session->losePanelNormalUINew = screens["loseNormalNew"];
        session->losePanelTestUI = screens["loseTest"];
        session->losePanelTestUINew = screens["loseTestNew"];

        oldLoader = &MakeLoader(root, "OldMissionLoader", oldMissions);
        newLoader = &MakeLoader(root, "NewMissionLoader", newMissions);
        session->OldMissionLoader = RefTo(oldLoader->gameObject());
        session->NewMissionLoader = RefTo(newLoader->gameObject());
        // Wakes the session with all its references in place; from here it can choose and activate
        // a loader.
        sessionObject.SetActive(true);
        // Comes after the session on purpose: the rig's Awake clears a hold that the mission
        // set-up may already have placed.
        if (options.lateRig && rig) rig->gameObject().SetActive(true);
    }

    /// The loader the session activated.
    AddtiveScript& loader() {
        // If neither loader is active this returns the new one, so the answer means something only
        // after the session has made its choice.
        return oldLoader->gameObject().activeInHierarchy() ? *oldLoader : *newLoader;
    }
    // A key that was never stored also reads as 0, so the result does not tell the two apart.
    int Stored(const char* key) { return engine.prefs().GetInt(key, 0); }
    void Frames(int n) { engine.RunFrames(n); }
    /// Runs `seconds` of real time at 60 frames per second.
    void Run(double seconds) { engine.RunFor(seconds); }
    /// Calls recorded since the last Take().
    CallLog Take() { return std::exchange(calls, {}); }
    bool Has(const std::string& call) const {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    // Compares complete lines, so "SendLevelEnd 0 normal" does not count a line with another
    // result or mode.
    int Count(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }

    WorldOptions options;
    // The scene objects are created through this engine; the plain pointers below only refer to
    // them and do not own them.
    platform::Engine engine;
    CallLog calls;
    CustomAdsScript* facade = nullptr;
    RecordingAds* ads = nullptr;
    game::core::GameAnalyticsHandler* reporter = nullptr;
    KorvaneMediation::RateUSAPI::RateUsAPIScript* review = nullptr;
    RecordingRig* rig = nullptr;
    platform::Camera* backCamera = nullptr;
    platform::Camera* gunCamera = nullptr;
    game::core::VictoryRewardMultiplierPort* multiplier = nullptr;
    GameObject* tryPacks = nullptr;
    GameManager* session = nullptr;
    AddtiveScript* oldLoader = nullptr;
    AddtiveScript* newLoader = nullptr;
    // Indexed by mission position, with the test mission at 0.
    std::vector<Ref<GameObject>> oldMissions, newMissions;
    std::map<std::string, Ref<GameObject>> screens;
};

}  // namespace mission_test
