// reward_world.h: the mission tests' controller scene (mission_world.h) with the reward pieces
// added in code: the perk-bullet offer with its popup and buttons, the victory multiplier with
// its sweep, claim button and texts, the revive countdown on the chance panel and the game-side
// ad placements. The recording ads stand-in holds each rewarded request until Grant().
#pragma once

#include <string>

#include "game/rewards/ads_overlay_script.h"
#include "game/rewards/chance_timeout_script.h"
#include "game/rewards/perk_bullet_manager.h"
#include "game/rewards/victory_reward_multiplier.h"
#include "missions/mission_world.h"
#include "platform/animation/animation_library.h"
#include "platform/animation/animation_player.h"

namespace reward_test {

using mission_test::MissionWorld;
using mission_test::WorldOptions;
using platform::GameObject;
using platform::RefTo;

struct PerkPopup {
    game::rewards::PerkBulletManager* manager = nullptr;
    GameObject* popup = nullptr;
    GameObject* freeInfo = nullptr;
    GameObject* videoInfo = nullptr;
    platform::Button* fire = nullptr;
    platform::Button* ice = nullptr;
    platform::Button* lightning = nullptr;
    platform::Button* noThanks = nullptr;
};

/// The perk offer of the world's controller scene.
inline PerkPopup AddPerks(MissionWorld& w) {
    PerkPopup p;
    GameObject& root = w.engine.CreateObject("PerkBullets");
    p.popup = &w.Child(root, "Popup", false);
    p.freeInfo = &w.Child(*p.popup, "FreeInfo");
    p.videoInfo = &w.Child(*p.popup, "VideoInfo");
    auto button = [&](const char* name) {
        return &w.Child(*p.popup, name).AddComponent<platform::Button>();
    };
    p.fire = button("Fire");
    p.ice = button("Ice");
    p.lightning = button("Lightning");
    p.noThanks = button("NoThanks");
    p.manager = &root.AddComponent<game::rewards::PerkBulletManager>();
    p.manager->PerkPopupBase = RefTo(*p.popup);
    p.manager->FreePreksItems = {RefTo(*p.freeInfo)};
    p.manager->RewardedPreksItems = {RefTo(*p.videoInfo)};
    p.manager->PerkBullet_Fire = RefTo(*p.fire);
    p.manager->PerkBullet_Ice = RefTo(*p.ice);
    p.manager->PerkBullet_Lighting = RefTo(*p.lightning);
    p.manager->NoThanks = RefTo(*p.noThanks);
    return p;
}

struct Multiplier {
    game::rewards::VictoryRewardMultiplier* multiplier = nullptr;
    platform::AnimationPlayer* sweep = nullptr;
    platform::Button* claim = nullptr;
    platform::Text* value = nullptr;
    platform::Text* header = nullptr;
    std::vector<platform::Text*> labels;
};

/// A sweep clip made in code: one pass over `zones`, an event per zone every 0.4 s.
inline void DefineSweep(platform::Engine& engine, const std::vector<int>& zones) {
    platform::AnimationClipData clip;
    clip.name = "TestSweep";
    clip.wrapMode = platform::WrapMode::Loop;
    clip.length = 0.4f * static_cast<float>(zones.size());
    for (size_t i = 0; i < zones.size(); ++i)
        clip.events.push_back({0.4f * static_cast<float>(i) + 0.2f, "MultiplierEvent", zones[i]});
    engine.Module<platform::AnimationLibrary>().DefineClip(clip);
}

/// The victory multiplier on the world's victory screen, linked to the session and both loaders
/// in place of the recording one.
inline Multiplier AddMultiplier(MissionWorld& w, const std::vector<int>& zones) {
    Multiplier m;
    DefineSweep(w.engine, zones);
    GameObject& win = *w.session->WinPanalObj.get();
    GameObject& pointer = w.Child(win, "Pointer");
    m.sweep = &pointer.AddComponent<platform::AnimationPlayer>();
    m.sweep->clip = {"TestSweep"};
    m.claim = &w.Child(win, "ClaimButton").AddComponent<platform::Button>();
    m.value = &w.Child(win, "RewardValue").AddComponent<platform::Text>();
    m.multiplier = &pointer.AddComponent<game::rewards::VictoryRewardMultiplier>();
    m.multiplier->m_animation = RefTo(*m.sweep);
    m.multiplier->rewardClaimBtn = RefTo(*m.claim);
    m.multiplier->rewardValueText = RefTo(*m.value);
    m.multiplier->goldHeaderText = w.session->WHeaderMoney;
    m.multiplier->gameAnalyticsHandler = RefTo(*w.reporter);
    platform::Ref<game::rewards::VictoryRewardMultiplier> target = RefTo(*m.multiplier);
    m.claim->onClick.AddListener([target] {
        if (auto* multiplier = target.get()) multiplier->OnClickCollectRewardFunction();
    });
    for (size_t i = 0; i < zones.size(); ++i) {
        m.labels.push_back(
            &w.Child(win, "Zone" + std::to_string(i)).AddComponent<platform::Text>());
        m.multiplier->zoneTexts.push_back(RefTo(*m.labels.back()));
    }
    w.session->RewardMultiplierObj = RefTo<game::core::VictoryRewardMultiplierPort>(*m.multiplier);
    w.oldLoader->multiplier = w.session->RewardMultiplierObj;
    w.newLoader->multiplier = w.session->RewardMultiplierObj;
    return m;
}

/// The revive countdown on the session's chance panel, with the shipped ring clip (its fill 0 to 1
/// over 5 s, and the event that starts the countdown when the panel shows).
struct Revive {
    game::rewards::ChanceTimeout_Script* countdown = nullptr;
    platform::Image* ring = nullptr;
    platform::Text* seconds = nullptr;
};

inline Revive AddRevive(MissionWorld& w) {
    Revive r;
    GameObject& panel = *w.session->ChancePanal.get();
    r.ring = &w.Child(panel, "Filler").AddComponent<platform::Image>();
    r.seconds = &w.Child(panel, "Seconds").AddComponent<platform::Text>();
    r.countdown = &panel.AddComponent<game::rewards::ChanceTimeout_Script>();
    r.countdown->TimeOutFiller = RefTo(*r.ring);
    r.countdown->TimeOutText = RefTo(*r.seconds);
    auto& ring = panel.AddComponent<platform::AnimationPlayer>();
    ring.clip = {"ReviveRing"};
    return r;
}

/// The game-side ad placements, on an object of their own.
inline game::rewards::AdsOverlayScript& AddOverlay(MissionWorld& w) {
    GameObject& object = w.engine.CreateObject("AdsOverlay");
    object.SetActive(false);
    auto& overlay = object.AddComponent<game::rewards::AdsOverlayScript>();
    overlay.oldaddtiveScript = RefTo(*w.oldLoader);
    overlay.newaddtiveScript = RefTo(*w.newLoader);
    overlay.gameAnalyticsHandler = RefTo(*w.reporter);
    object.SetActive(true);
    return overlay;
}

}  // namespace reward_test
