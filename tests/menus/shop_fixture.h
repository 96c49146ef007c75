// shop_fixture.h: a loadout shop built in code: a small catalogue of each kind, one button per
// item with its locked, unlocked and selected objects, the buy and play buttons, the
// try-and-unlock component, and a recording stand-in for the facade's rewarded videos and the
// analytics. Everything is built inactive and woken by Wake(), so fields are set before the
// components are created, as a scene load does.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include "game/core/game_analytics_handler.h"
#include "game/game_components.h"
#include "game/menus/item_btn_data.h"
#include "game/menus/load_out_for_human_player.h"
#include "game/menus/main_menu_manager_script.h"
#include "game/menus/unlock_and_try_script.h"
#include "kit/facade/custom_ads_script.h"
#include "kit/facade/kit_ports.h"
#include "platform/engine/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace menu_test {

using game::menus::BtnType;
using game::menus::LoadOutState;
using platform::GameObject;
using platform::Ref;
using platform::RefTo;

/// What left the menu code: rewarded requests and analytics lists, in order.
using CallLog = std::vector<std::string>;

// Keeps only the two kinds of action lists; the other events are dropped, so they never show up in
// a comparison of the log.
class RecordingAnalytics : public KorvaneMediation::AnalyticsPort {
public:
    // Holds a reference to the fixture's list and not a copy, so analytics and rewarded requests
    // land in one sequence and their relative order can be tested.
    explicit RecordingAnalytics(CallLog& log) : log_(log) {}
    void GameStartEvent() override {}
    void SendLevelStart(int, std::string_view) override {}
    void SendLevelEnd(KorvaneMediation::MissionOverValue, std::string_view) override {}
    void SendActions(std::string_view, std::string_view,
                     const std::vector<std::string>& actions) override {
        // The two leading arguments are left out of the entry. Actions "A" and "B" give
        // "LevelActions A,B", and the differing first word keeps this overload apart from the
        // plain one below.
        log_.push_back(fmt::format("LevelActions {}", fmt::join(actions, ",")));
    }
    void SendActions(const std::vector<std::string>& actions) override {
        log_.push_back(fmt::format("Actions {}", fmt::join(actions, ",")));
    }
    void TrackAdjustEvents(std::string_view) override {}
    void LogValueEvent(std::string_view, double, std::string_view) override {}

private:
    CallLog& log_;
};

/// The ads manager behind the facade: remembers rewarded requests; Grant() is the network
/// granting the last one.
class RecordingAds : public KorvaneMediation::AdsManagerPort {
public:
    // Has no default target and is dereferenced on each rewarded request, so it must be set before
    // the first one; MenuWorld does this right after creating the component.
    CallLog* log = nullptr;
    std::function<void()> pending;
    void ShowBanners(KorvaneMediation::BannerType, KorvaneMediation::BannerPosition,
                     KorvaneMediation::BannerPosition) override {}
    void ShowIntersitial(std::string_view, KorvaneMediation::InterstitialType, bool,
                         bool) override {}
    bool IsInterstitialLoaded() const override { return false; }
    void ShowRewardedVideo(std::string_view placement, std::function<void()> reward) override {
        log->push_back(fmt::format("Rewarded {}", placement));
        // A newer request replaces one that was not granted, yet both stay in the log. Nothing is
        // rewarded until the test calls Grant().
        pending = std::move(reward);
    }
    bool IsVideoLoaded() const override { return true; }
    double AdTimeExtraNow() const override { return 0; }
    bool IsSplashAdShownNow() const override { return true; }
    bool Grant() {
        // The callback is taken out before it runs. A second Grant() therefore returns false, and
        // a reward that itself asks for another video leaves that new request pending instead of
        // having it wiped.
        auto reward = std::exchange(pending, nullptr);
        if (!reward) return false;
        reward();
        return true;
    }
};

// The link between the facade and the recording ads. It reports the SDKs as initialised from the
// start and offers no remote values, so the facade gets a null pointer for those.
class RecordingKit : public KorvaneMediation::SDKManagerPort {
public:
    Ref<RecordingAds> ads;
    KorvaneMediation::AdsManagerPort* FacadeAdsManager() override { return ads.get(); }
    KorvaneMediation::RemoteValuesPort* FacadeRemoteValues() override { return nullptr; }
    void StartMediationPlugin() override {}
    bool AllSDKInitializedNow() const override { return true; }
};

/// The base of the menu fixtures: an engine with the game's components, a facade whose
/// rewarded videos and analytics are recorded.
struct MenuWorld {
    MenuWorld() {
        game::RegisterGameComponents(engine.registry());
        // The seam belongs to this engine and takes ownership of the recorder. It is filled before
        // any object is created, so no component can wake ahead of it.
        KorvaneMediation::KitSeams::Of(engine).analytics =
            std::make_unique<RecordingAnalytics>(calls);
        GameObject& kit = engine.CreateObject("Kit");
        ads = &kit.AddComponent<RecordingAds>();
        ads->log = &calls;
        kit.AddComponent<RecordingKit>().ads = RefTo(*ads);
        GameObject& facadeObject = engine.CreateObject("Facade");
        // Inactive while its manager reference is assigned, so the facade wakes with the kit
        // already in place. Setting the reference after activation would be too late for anything
        // it does on waking.
        facadeObject.SetActive(false);
        facade = &facadeObject.AddComponent<KorvaneMediation::CustomAdsScript>();
        facade->sDKManager = RefTo(*kit.GetComponent<RecordingKit>());
        facadeObject.SetActive(true);
        GameObject& analyticsObject = engine.CreateObject("Analytics");
        analytics = &analyticsObject.AddComponent<game::core::GameAnalyticsHandler>();
    }

    /// An inactive object (its components wake when it is activated).
    GameObject& Dormant(std::string name, GameObject* parent = nullptr) {
        GameObject& o =
            engine.CreateObject(std::move(name), parent ? &parent->transform() : nullptr);
        // Switched off before it is returned, so components the caller adds stay asleep and their
        // fields can be filled first. Without a parent the object becomes a root of its own.
        o.SetActive(false);
        return o;
    }
    // Matches at the start of an entry only, so "Actions" does not pick up "LevelActions A,B". The
    // entries come back in the order in which they were logged.
    std::vector<std::string> Calls(std::string_view prefix) const {
        std::vector<std::string> out;
        for (auto& c : calls)
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }

    // The pointers below refer to objects this engine holds; they own nothing and are valid only
    // as long as those objects exist.
    platform::Engine engine;
    CallLog calls;
    RecordingAds* ads = nullptr;
    KorvaneMediation::CustomAdsScript* facade = nullptr;
    game::core::GameAnalyticsHandler* analytics = nullptr;
};

/// One item button with its three object lists.
template <class Btn>
struct ItemButton {
    Btn* data = nullptr;
    GameObject* locked = nullptr;
    GameObject* unlocked = nullptr;
    GameObject* selected = nullptr;
};

struct ShopOptions {
    int outfits = 4;
    int guns = 5;
    int bullets = 3;
    bool mission = false;
    /// The main menu's coordinator in the scene, and whether it comes before the shop.
    bool menu = true;
    bool menuFirst = true;
    /// Indices of the daily-reward items among the guns.
    std::vector<int> dailyGuns;
};

struct ShopWorld : MenuWorld {
    // Builds everything but wakes nothing. A test can still write stored keys and change fields
    // after construction, and then has to call Wake() itself.
    explicit ShopWorld(ShopOptions o = {}) : options(std::move(o)) { Build(); }

    // The shop and the unlock component sit on one object and refer to each other, so both are
    // created and linked while that object is still inactive.
    void Build() {
        shopObject = &Dormant("Shop");
        shop = &shopObject->AddComponent<game::menus::LoadOutForHumanPlayer>();
        unlock = &shopObject->AddComponent<game::menus::UnlockAndTryScript>();
        shop->IsGame = options.mission;
        shop->unlockAndTryScript = RefTo(*unlock);
        shop->gameAnalyticsHandler = RefTo(*analytics);
        unlock->loadOutForHumanPlayer = RefTo(*shop);
        unlock->gameAnalyticsHandler = RefTo(*analytics);
        gold = &Dormant("GoldText", shopObject).AddComponent<platform::Text>();
        shop->GoldText = RefTo(*gold);
        for (int i = 0; i < options.outfits; ++i) {
            game::menus::OutfitPreset o;
            o.name = fmt::format("Outfit{}", i);
            // Item 0 is free and the price rises with the index: 0, 100, 200 and 300 for the
            // default four outfits. Guns and bullets follow the same pattern in steps of 500 and
            // 200.
            o.Price = 100 * i;
            o.OutfitMat.assetName = fmt::format("outfit_{}", i);
            // Odd outfits wear glasses and outfit 2 alone the mask, so the default four cover
            // glasses, mask and neither, but no outfit has both.
            o.Glasses = i % 2 == 1;
            o.SkullMask = i == 2;
            shop->AllOutfits.push_back(o);
            outfitButtons.push_back(MakeButton<game::menus::OutfitBtnData>("Outfit", i));
            shop->AllOutfitBtns.push_back(RefTo(*outfitButtons.back().data));
        }
        for (int i = 0; i < options.guns; ++i) {
            game::menus::GunPresets g;
            g.name = fmt::format("Gun{}", i);
            g.Price = 500 * i;
            // The id is an index into the effects created further down: gun 1 uses effect 0 and
            // gun 3 uses effect 2, while gun 0 gets -1.
            g.VFXEffectId = i - 1;  // gun 0 has none
            g.WeaponSound.assetName = fmt::format("shot_{}", i);
            shop->AllGuns.push_back(g);
            // Added once per gun, so that a gun's index also finds its scope sprite.
            shop->ScopeSprites.push_back({fmt::format("scope_{}", i)});
            gunButtons.push_back(MakeButton<game::menus::GunBtnData>("Gun", i));
            // With dailyGuns = {2}, the third gun's button becomes a daily-reward item. An index
            // with no gun behind it matches nothing and is ignored.
            for (int d : options.dailyGuns)
                if (d == i) gunButtons.back().data->IsIAP = BtnType::DailyRewardPurchase;
            shop->AllGunBtns.push_back(RefTo(*gunButtons.back().data));
            // An empty entry per gun keeps this list as long as the shop's, so one index serves
            // both. The bullets are treated the same way.
            unlock->Guns.push_back({});
        }
        for (int i = 0; i < options.bullets; ++i) {
            game::menus::BulletPresets b;
            b.name = fmt::format("Bullet{}", i);
            b.Price = 200 * i;
            shop->AllBullets.push_back(b);
            bulletButtons.push_back(MakeButton<game::menus::BulletBtnData>("Bullet", i));
            shop->AllBulletBtns.push_back(RefTo(*bulletButtons.back().data));
            unlock->Bullets.push_back({});
        }
        for (int i = 0; i < 3; ++i) {
            effects.push_back(&Dormant(fmt::format("Effect{}", i), shopObject));
            effects.back()->SetActive(true);  // on until the shop says otherwise
            shop->GunParticleEffects.push_back(RefTo(*effects.back()));
        }
        // Only the first entry spells out std::pair, and the others take their type from it, so
        // each field listed must be a Ref<GameObject>.
        for (auto [field, name] : {std::pair{&shop->OutfitBuyBtn, "OutfitBuy"},
                                   {&shop->GunBuyBtn, "GunBuy"},
                                   {&shop->GunPlayBtn, "GunPlay"},
                                   {&shop->GunBuyBtnDollerIcon, "GunDollar"},
                                   {&shop->GunBuyBtnGoldIcon, "GunGold"},
                                   {&shop->BulletBuyBtn, "BulletBuy"},
                                   {&shop->BulletPlayBtn, "BulletPlay"},
                                   {&shop->GunBuyEffect, "GunEffect"},
                                   {&shop->GlassesOBJ, "Glasses"},
                                   {&shop->SkullMask, "Skull"}}) {
            GameObject& o = Dormant(name, shopObject);
            // Active in itself but still under the dormant shop. After Wake(), an object found
            // switched off was therefore switched off by the menu code.
            o.SetActive(true);
            *field = RefTo(o);
        }
        gunPrice = &Dormant("GunPrice", shopObject).AddComponent<platform::Text>();
        gunPrice->gameObject().SetActive(true);
        shop->GunBuyBtnPriceText = RefTo(*gunPrice);
        videoLabel = &Dormant("GunVideoText", shopObject).AddComponent<platform::Text>();
        videoLabel->gameObject().SetActive(true);
        unlock->GunTryAndUnlockVideoText = RefTo(*videoLabel);
        bulletLabel = &Dormant("BulletVideoText", shopObject).AddComponent<platform::Text>();
        bulletLabel->gameObject().SetActive(true);
        unlock->BulletTryAndUnlockVideoText = RefTo(*bulletLabel);
        scope = &Dormant("Scope", shopObject).AddComponent<platform::Image>();
        scope->gameObject().SetActive(true);
        shop->ScopeImage = RefTo(*scope);
        // Without the menu, menuObject, menu and daily stay null, and Wake() skips the menu
        // object.
        if (options.menu) {
            menuObject = &Dormant("Menu");
            menu = &menuObject->AddComponent<game::menus::MainMenuManager_script>();
            menu->unlockAndTryScript = RefTo(*unlock);
            // A root object that starts closed, so finding it active means that something opened
            // it.
            daily = &Dormant("DailyRewardDialogue");
            menu->DailyRewardDialogue = RefTo(*daily);
        }
    }

    template <class Btn>
    ItemButton<Btn> MakeButton(const std::string& kind, int i) {
        ItemButton<Btn> b;
        GameObject& object = Dormant(fmt::format("{}Btn{}", kind, i), shopObject);
        object.SetActive(true);
        b.data = &object.template AddComponent<Btn>();
        // All three state objects start inactive, so whichever is on after Wake() was switched on
        // by the code under test and not by the fixture.
        b.locked = &Dormant("Locked", &object);
        b.unlocked = &Dormant("Unlocked", &object);
        b.selected = &Dormant("Selected", &object);
        std::vector<Ref<GameObject>> l{RefTo(*b.locked)}, u{RefTo(*b.unlocked)},
            s{RefTo(*b.selected)};
        // The lists have different names on each button type, so the choice is made at compile
        // time and the branches for other types are dropped. A type that is neither gun nor outfit
        // must have the bullet lists to compile.
        if constexpr (std::is_same_v<Btn, game::menus::GunBtnData>) {
            b.data->GunLockedObjs = l;
            b.data->GunUnLockedObjs = u;
            b.data->GunSelectedObjs = s;
        } else if constexpr (std::is_same_v<Btn, game::menus::OutfitBtnData>) {
            b.data->OutfitLockedObjs = l;
            b.data->OutfitUnLockedObjs = u;
            b.data->OutfitSelectedObjs = s;
        } else {
            b.data->BulletLockedObjs = l;
            b.data->BulletUnLockedObjs = u;
            b.data->BulletSelectedObjs = s;
        }
        // Returned by value, which copies only four pointers; the button object itself stays in
        // the engine.
        return b;
    }

    /// Creates the components (menu and shop in the configured order) and runs the first frame.
    void Wake() {
        // Activating an object wakes its components, so these lines decide whether the menu or the
        // shop comes first. Stored keys and fields that matter on waking must be set before this
        // call.
        if (menuObject && options.menuFirst) menuObject->SetActive(true);
        shopObject->SetActive(true);
        if (menuObject && !options.menuFirst) menuObject->SetActive(true);
        engine.Tick(1.0 / 60);
    }

    int Stored(std::string_view key, int fallback = -100) {
        // The default fallback of -100 tells a key that was never written from one that holds 0.
        return engine.prefs().GetInt(key, fallback);
    }
    /// The stored keys of an installation past its first start.
    void Installed(int gold) {
        auto& p = engine.prefs();
        p.SetInt("PrivacyPolicyAccept", 1);
        p.SetInt("Pref_IniSetup_TryWeapons", 1);
        p.SetInt("SS_MN", 1);
        p.SetInt("_Gold", gold);
        // Marks item 0 of each kind as owned. The selected ids are left unwritten, unlike in the
        // helper of the same name for the real scenes, so the shop wakes without a stored
        // selection.
        for (const char* key : {"D_OutfitBtns_0", "D_GunBtns_0", "D_BulletBtns_0"})
            p.SetInt(key, 1);
    }

    // Set before the constructor body calls Build(), which reads it; Wake() reads menuFirst later
    // on.
    ShopOptions options;
    GameObject* shopObject = nullptr;
    GameObject* menuObject = nullptr;
    GameObject* daily = nullptr;
    game::menus::LoadOutForHumanPlayer* shop = nullptr;
    game::menus::UnlockAndTryScript* unlock = nullptr;
    game::menus::MainMenuManager_script* menu = nullptr;
    platform::Text* gold = nullptr;
    platform::Text* gunPrice = nullptr;
    platform::Text* videoLabel = nullptr;
    platform::Text* bulletLabel = nullptr;
    platform::Image* scope = nullptr;
    std::vector<GameObject*> effects;
    // In these three lists the position equals the item's index in the shop's catalogue, so
    // gunButtons[2] belongs to AllGuns[2].
    std::vector<ItemButton<game::menus::OutfitBtnData>> outfitButtons;
    std::vector<ItemButton<game::menus::GunBtnData>> gunButtons;
    std::vector<ItemButton<game::menus::BulletBtnData>> bulletButtons;
};

}  // namespace menu_test
