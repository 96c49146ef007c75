// menu_game.h: the game's real scenes run headless from the first scene, driven through the UI
// as a player's touches would, with a rewarded-video stand-in whose rewards the test grants.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include "game/core/addtive_script.h"
#include "game/core/game_manager.h"
#include "game/game_components.h"
#include "game/menus/load_out_for_human_player.h"
#include "kit/startup/kit_start_ports.h"
#include "kit/startup/sdk_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_manager.h"
#include "platform/services/services.h"
#include "platform/ui/ui_driver.h"

namespace menu_test {

using platform::UiDriver;

/// The ads manager as far as the game's rewarded videos go: every request is remembered, and
/// the test decides whether the network grants its reward.
class RewardingAds : public KorvaneMediation::AdsManagerStartPort {
public:
    std::vector<std::string> rewardedPlacements;
    std::function<void()> pending;

    void ShowBanners(KorvaneMediation::BannerType, KorvaneMediation::BannerPosition,
                     KorvaneMediation::BannerPosition) override {}
    void ShowIntersitial(std::string_view, KorvaneMediation::InterstitialType, bool,
                         bool) override {}
    bool IsInterstitialLoaded() const override { return false; }
    void ShowRewardedVideo(std::string_view placement, std::function<void()> reward) override {
        rewardedPlacements.emplace_back(placement);
        pending = std::move(reward);
    }
    bool IsVideoLoaded() const override { return true; }
    double AdTimeExtraNow() const override { return 0; }
    bool IsSplashAdShownNow() const override { return true; }
    void StartLoadingAds() override {}
    void ResetTimerOnStartAdTime() override {}
    void ShowSplashAd(int, bool) override {}
    bool DeviceAbove2GBSwitch() const override { return true; }
    KorvaneMediation::AdMobManagerStartPort* AdmobManagerForStart() override { return nullptr; }
    KorvaneMediation::MaxManagerStartPort* MaxManagerForStart() override { return nullptr; }

    /// The network grants the reward of the last request; false when there is none.
    bool Grant() {
        auto reward = std::exchange(pending, nullptr);
        if (!reward) return false;
        reward();
        return true;
    }
};

struct MenuGame {
    /// Runs the first scene; `before` writes stored keys as an earlier run left them.
    /// With `realAds` the game's own ads manager and the stand-in networks serve the videos
    /// (they finish and reward by themselves, as the default scenario says).
    explicit MenuGame(const std::function<void(platform::KeyValueStore&)>& before = {},
                      bool realAds = false)
        : engine(Config()) {
        game::RegisterGameComponents(engine.registry());
        // The stand-ins answer on their own threads; each frame waits for what is due, so a
        // run repeats exactly.
        engine.Module<platform::Services>().SetSettleEachFrame(true);
        if (before) before(engine.prefs());
        engine.scenes().LoadScene(0);
        engine.Tick(1.0 / 60);
        auto* sdk = engine.FindObjectOfType<KorvaneMediation::SDKManager>(true);
        if (sdk && !realAds) {
            auto& ads = sdk->gameObject().AddComponent<RewardingAds>();
            sdk->adsManager = platform::RefTo(ads);
            this->ads = &ads;
        }
    }

    static platform::EngineConfig Config() {
        platform::EngineConfig c;
        c.logFile = false;
        c.settleThreads = true;
        return c;
    }

    int activeScene() { return engine.scenes().GetActiveScene()->buildIndex; }
    bool RunUntilScene(int buildIndex, double seconds = 15) {
        engine.RunFor(seconds, 60, [&] { return activeScene() == buildIndex; });
        // The new scene's objects start in the frame after it loaded.
        engine.RunFrames(2);
        return activeScene() == buildIndex;
    }
    /// Runs until a mission has loaded its environment (the controller scene stays loaded
    /// beneath it).
    bool RunUntilMission(double seconds = 15) {
        auto ready = [&] { return Loader() && Loader()->environmentLoaded(); };
        engine.RunFor(seconds, 60, ready);
        engine.RunFrames(2);
        return ready();
    }
    /// Touches the button at `path` and lets the frame that follows run.
    void Tap(const std::string& path) {
        auto result = UiDriver::Click(engine, path);
        ASSERT_TRUE(result) << path << ": " << result.reason << "\nclickable: "
                            << fmt::format("{}",
                                           fmt::join(UiDriver::ClickableButtons(engine), "\n  "));
        engine.RunFrames(1);
    }
    bool Shown(const std::string& path) { return UiDriver::IsShown(engine, path); }
    std::string Text(const std::string& path) { return UiDriver::TextOf(engine, path); }
    int Stored(std::string_view key, int fallback = -100) {
        return engine.prefs().GetInt(key, fallback);
    }
    /// The mission loader of the running mission, or nullptr outside a mission.
    game::core::AddtiveScript* Loader() {
        return engine.FindObjectOfType<game::core::AddtiveScript>();
    }
    /// The loadout that dresses the player rig in the running mission.
    game::menus::LoadOutForHumanPlayer* MissionLoadout() {
        for (auto* loadout : engine.FindObjectsOfType<game::menus::LoadOutForHumanPlayer>())
            if (loadout->IsGame) return loadout;
        return nullptr;
    }
    /// The main menu's shop.
    game::menus::LoadOutForHumanPlayer* Shop() {
        for (auto* loadout : engine.FindObjectsOfType<game::menus::LoadOutForHumanPlayer>())
            if (!loadout->IsGame) return loadout;
        return nullptr;
    }

    platform::Engine engine;
    RewardingAds* ads = nullptr;
};

/// The stored keys of an installation past its first start, at `level` with `gold` coins.
inline void Installed(platform::KeyValueStore& prefs, int level, int gold) {
    prefs.SetInt("PrivacyPolicyAccept", 1);
    prefs.SetInt("SS_MN", level);
    prefs.SetInt("_Gold", gold);
    for (const char* key : {"D_OutfitBtns_0", "D_GunBtns_0", "D_BulletBtns_0"})
        prefs.SetInt(key, 1);
    for (const char* key : {"_Outfit_id", "_Gun_id", "_Bullet_id"})
        prefs.SetInt(key, 0);
}

// Paths of the main menu's controls.
inline const std::string kMain = "MenuCanvas/MainScreen";
inline const std::string kLevels = "MenuCanvas/LevelSelectionScreen";
inline const std::string kGuns = "MenuCanvas/GunScreen";
inline const std::string kOutfits = "MenuCanvas/OutfitScreen";
inline const std::string kBullets = "MenuCanvas/BulletScreen";
inline const std::string kHeader = "MenuCanvas/Header";
inline const std::string kSettings = "MenuCanvas/SettingsPanel";

}  // namespace menu_test
