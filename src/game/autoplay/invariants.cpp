// invariants.cpp: the per-frame checks of the autoplay drivers.
#include "game/autoplay/invariants.h"

#include <fmt/format.h>

#include "game/core/game_manager.h"
#include "game/core/gameplay_scenes.h"
#include "game/core/loading_screen.h"
#include "game/core/strings_script.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_manager.h"
#include "platform/services/service_names.h"
#include "platform/services/services.h"

namespace game::autoplay {

namespace {

/// The game's stored keys whose type is fixed: every one an int but the sensitivity.
bool IsGameIntKey(std::string_view key) {
    using S = core::StringsScript;
    for (std::string_view k :
         {S::Pref_LevelNumber, S::Pref_Gold, S::Pref_MissionToMenu, S::Pref_Outfit_id,
          S::Pref_Gun_id, S::Pref_Bullet_id, S::Pref_Vibration, S::Pref_Music, S::Pref_Sound,
          S::Pref_IniSetup, S::Pref_MoreBulletsReward, S::ChestAndKey_KeysString})
        if (key == k) return true;
    for (std::string_view prefix :
         {S::Pref_D_OutfitBtns_, S::Pref_D_GunBtns_, S::Pref_D_BulletBtns_})
        if (key.starts_with(prefix)) return true;
    return false;
}

/// Seconds the loading picture may stay up: a scene load takes a few frames.
constexpr double kLongestLoad = 20;
/// Frames between two reads of every stored key's type.
constexpr int kTypeCheckFrames = 10;

}  // namespace

bool Invariants::Expected(std::string_view text) const {
    if (!allowInjected_) return false;
    namespace names = platform::service_names;
    for (std::string_view service :
         {names::kFirstAdNetwork, names::kMediationNetwork, names::kConsent, names::kRemoteConfig,
          names::kRemoteAnalytics, names::kGameAnalytics, names::kAttribution,
          names::kSecondAnalytics, names::kReview})
        if (text.find(fmt::format("{}: ", service)) != std::string_view::npos) return true;
    return false;
}

Invariants::Invariants(platform::Engine& engine) : engine_(engine) {
    sink_ = engine.log().AddSink(
        [this](platform::LogLevel, std::string_view line) {
            if (logged_) return;
            if (Expected(line)) return;
            logged_ = fmt::format("an error reached the log: {}", line);
        },
        platform::LogLevel::Error);
}

Invariants::~Invariants() {
    engine_.log().RemoveSink(sink_);
}

std::optional<std::string> Invariants::Check() {
    if (logged_) return logged_;
    using S = core::StringsScript;
    auto& prefs = engine_.prefs();
    // The type check reads the whole store; a wrong type stays, so every few frames finds it,
    // and a store that has not changed since the last read cannot hold a new one.
    if (++checks_ % kTypeCheckFrames == 1 && prefs.Revision() != typesCheckedAt_) {
        typesCheckedAt_ = prefs.Revision();
        for (const auto& entry : prefs.List()) {
            const bool isInt = std::holds_alternative<int32_t>(entry.value);
            if (IsGameIntKey(entry.key) && !isInt)
                return fmt::format("stored \"{}\" is no longer an int", entry.key);
            if (entry.key == S::Pref_Sensitivty && !std::holds_alternative<float>(entry.value))
                return fmt::format("stored \"{}\" is no longer a float", entry.key);
        }
    }
    // The stored values below held at the last read; they can only break with a change.
    if (const uint64_t revision = prefs.Revision(); revision != valuesCheckedAt_) {
        if (const int gold = prefs.GetInt(S::Pref_Gold, 0); gold < 0)
            return fmt::format("stored coins went below zero ({})", gold);
        if (const int keys = prefs.GetInt(S::ChestAndKey_KeysString, 0); keys < 0)
            return fmt::format("stored keys went below zero ({})", keys);
        // The level only moves on, one mission at a time (a victory, or a defeat skipped by a
        // video).
        const int level = prefs.GetInt(S::Pref_LevelNumber, 0);
        if (level != level_) {
            if (level_ > 0 && (level < level_ || level > level_ + 1))
                return fmt::format("the stored level went from {} to {}", level_, level);
            level_ = level;
        }
        valuesCheckedAt_ = revision;
    }
    // Slow motion belongs to a mission: the menu always runs at normal speed.
    if (const platform::Scene* active = engine_.scenes().GetActiveScene();
        active && active->buildIndex == static_cast<int>(core::GameplayScenes::MainMenu) &&
        !core::GameManager::Class(engine_).instance && engine_.time().timeScale() != 1.f)
        return fmt::format("the main menu runs at time scale {}", engine_.time().timeScale());

    if (core::GameManager* session = core::GameManager::Class(engine_).instance.get()) {
        const uint64_t id = session->gameObject().instanceId();
        if (id != session_) {
            session_ = id;
            endings_ = 0;
            sawWin_ = sawLose_ = false;
        }
        if (!session->UnlimitedBullets && session->TotalBullets < 0)
            return fmt::format("bullets went below zero ({})", session->TotalBullets);
        const bool win = session->WinPanalObj && session->WinPanalObj->activeInHierarchy();
        const bool lose =
            (session->LosePanalObj && session->LosePanalObj->activeInHierarchy()) ||
            (session->HostageLosePanal && session->HostageLosePanal->activeInHierarchy());
        sawWin_ = sawWin_ || win;
        sawLose_ = sawLose_ || lose;
        if (sawWin_ && sawLose_)
            return std::string("a mission showed both its victory and its defeat");
    }

    const double now = engine_.time().unscaledTime();
    auto* loading = core::LoadingScreen::Class(engine_).instance.get();
    const bool covering =
        loading && loading->LoadScreenObject && loading->LoadScreenObject->activeInHierarchy();
    if (!covering)
        loadingSince_ = -1;
    else if (loadingSince_ < 0)
        loadingSince_ = now;
    else if (now - loadingSince_ > kLongestLoad)
        return fmt::format("the loading picture has been up for {:.0f} s", now - loadingSince_);

    auto& calls = engine_.Module<platform::Services>().calls();
    if (calls.total() != callsSeen_) {
        for (const platform::CallRecord& r : calls.RecordsSince(callsSeen_)) {
            if (r.call != "AddErrorEvent") continue;
            const std::string text = r.params.dump();
            if (!Expected(text))
                return fmt::format("an error report reached {}: {}", r.service, text);
        }
        callsSeen_ = calls.total();
    }
    return std::nullopt;
}

}  // namespace game::autoplay
