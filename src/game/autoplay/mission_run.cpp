// mission_run.cpp: one mission in an engine of its own, driven by the bot.
#include "game/autoplay/mission_run.h"

#include <chrono>
#include <deque>
#include <fstream>
#include <memory>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "game/autoplay/bot.h"
#include "game/autoplay/bot_input.h"
#include "game/autoplay/driver_engine.h"
#include "game/autoplay/invariants.h"
#include "game/autoplay/observation.h"
#include "game/core/game_manager.h"
#include "game/core/gameplay_scenes.h"
#include "game/core/shot_targets.h"
#include "game/core/start_options.h"
#include "game/core/strings_script.h"
#include "game/game_components.h"
#include "game/game_start.h"
#include "game/player/firing_system.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_manager.h"
#include "platform/input/input.h"
#include "platform/services/scenario.h"
#include "platform/services/services.h"

namespace game::autoplay {

using core::StringsScript;

// Plays one mission from start-up to its end in an engine created for that run, and returns what
// was measured and which checks failed. The mission lists in the content folder supply the number
// of missions and the coins a player would hold at a given level. A run first fills the store and
// the service scenario, then starts the game, because the start-up reads both. After that each
// frame goes tick, invariant check, measurement, observation, and the bot's decision becomes the
// input of the following tick. Only a victory without faults is compared with the stored level,
// the coins and the level reports.
const char* MissionSetName(MissionSet set) {
    return set == MissionSet::Old ? "old" : "new";
}

namespace {

// Throws when the file cannot be opened, is not valid JSON or has no "missions" entry. The list is
// returned by value, so it outlives the parsed document.
nlohmann::json MissionList(const std::filesystem::path& contentDir, MissionSet set) {
    const auto file = contentDir / "missions" /
                      (set == MissionSet::Old ? "old_missions.json" : "new_missions.json");
    std::ifstream in(file);
    if (!in) throw std::runtime_error(fmt::format("{}: cannot be read", file.string()));
    return nlohmann::json::parse(in).at("missions");
}

/// The stored keys of a player at `level` with `coins`, past the first start, owning the
/// first outfit, gun and bullets.
void StoreProgress(platform::KeyValueStore& prefs, int level, int coins) {
    using S = StringsScript;
    prefs.SetInt(S::Pref_IniSetup, 1);
    prefs.SetInt(S::Pref_Music, 1);
    prefs.SetInt(S::Pref_Sound, 1);
    prefs.SetInt(S::Pref_Vibration, 1);
    // The one float among these keys: Invariants::Check reports a game key whose stored type
    // differs from the expected one, so SetInt here would fail the run.
    prefs.SetFloat(S::Pref_Sensitivty, 0.3f);
    prefs.SetInt(S::Pref_LevelNumber, level);
    prefs.SetInt(S::Pref_Gold, coins);
    prefs.SetInt(S::Pref_Outfit_id, 0);
    prefs.SetInt(S::Pref_Gun_id, 0);
    prefs.SetInt(S::Pref_Bullet_id, 0);
    // Item 0 of each kind is marked as owned, matching the three selected ids of 0 above.
    for (std::string_view key : {S::Pref_D_OutfitBtns_, S::Pref_D_GunBtns_, S::Pref_D_BulletBtns_})
        prefs.SetInt(fmt::format("{}0", key), 1);
    prefs.SetInt(S::Pref_MissionToMenu, 0);
}

/// Level reports the game-analytics service received: (starts, ends).
std::pair<int, int> LevelReports(platform::Engine& engine) {
    int starts = 0, ends = 0;
    for (const platform::CallRecord& r :
         engine.Module<platform::Services>().calls().RecordsSince(0)) {
        // Counts over the whole run, from the first recorded call; a progression event with
        // another status, or none, counts as neither.
        if (r.service != "game-analytics" || r.call != "AddProgressionEvent") continue;
        const std::string status = r.params.value("status", "");
        if (status == "Start")
            ++starts;
        else if (status == "Complete" || status == "Fail")
            ++ends;
    }
    return {starts, ends};
}

}  // namespace

int MissionCount(const std::filesystem::path& contentDir, MissionSet set) {
    int count = 0;
    // Entries without a level, or with level 0, are not counted.
    for (const auto& m : MissionList(contentDir, set))
        if (m.value("level", 0) > 0) ++count;
    return count;
}

int CoinsBefore(const std::filesystem::path& contentDir, MissionSet set, int level) {
    int coins = 0;
    for (const auto& m : MissionList(contentDir, set)) {
        const int l = m.value("level", 0);
        // For level 3 this adds the WinMoney of levels 1 and 2; for level 1 the sum is 0.
        if (l >= 1 && l < level) coins += m.value("WinMoney", 0);
    }
    return coins;
}

MissionOutcome PlayMission(const MissionPlan& plan) {
    const auto wallStart = std::chrono::steady_clock::now();
    MissionOutcome out;
    out.set = plan.set;
    out.level = plan.level;

    platform::Engine engine(DriverEngineConfig(plan.dataDir, plan.contentDir, plan.seed));
    RegisterGameComponents(engine.registry());
    platform::Scenario scenario;
    // The value is passed as text and has to agree with plan.set, from which the level and coins
    // were chosen.
    scenario.remoteConfig.values["newLevels"] = plan.set == MissionSet::New ? "true" : "false";
    engine.Module<platform::Services>().Apply(scenario);
    StoreProgress(engine.prefs(), plan.level, plan.coins);
    if (!plan.fromMenu) core::StartOptions::Of(engine).openControllerDirectly = true;

    auto input = std::make_unique<DriverInput>();
    // Taken before the move below: ownership goes to the input module, while the object stays at
    // the same address and can still be fed each frame.
    DriverInput& driver = *input;
    engine.Module<platform::Input>().SetSource(std::move(input));
    // Created before StartGame, so an error logged during start-up is kept and reported by the
    // first Check.
    Invariants invariants(engine);
    Bot bot;
    // The game's last log lines, for a run that is not won.
    std::deque<std::string> lastLines;
    const int sink = engine.log().AddSink(
        [&](platform::LogLevel, std::string_view line) {
            lastLines.push_back(fmt::format("t={:.3f} {}", engine.time().time(), line));
            if (lastLines.size() > 40) lastLines.pop_front();
        },
        platform::LogLevel::Info);

    const int controller = static_cast<int>(core::GameplayScenes::Controller);
    int controllerLoads = 0;
    engine.scenes().AddSceneLoadedListener(
        [&](const platform::Scene& scene, platform::LoadSceneMode) {
            // Later loads of this scene are still counted, because a load after the victory shows
            // that the next mission has opened.
            if (scene.buildIndex != controller) return;
            // The bot's touches are kept from the mission's start, as `sim --input` replays them.
            if (++controllerLoads == 1)
                driver.StartRecording(engine.time().time(), engine.time().unscaledTime());
        });
    if (auto issues = StartGame(engine); !issues.empty()) {
        out.result = "stuck";
        out.faults.push_back(issues.front().ToString());
        return out;
    }

    const double frame = 1.0 / plan.fps;
    // Negative means not reached yet; gameSeconds stays 0 unless both are set.
    double missionStart = -1, missionEnd = -1;
    int goldBefore = plan.coins;
    int bulletsBefore = 0;
    bool ended = false, won = false;
    int framesAfterEnd = 0;
    int loadsAtEnd = 0;
    while (engine.time().time() < plan.limitSeconds && !engine.quitRequested()) {
        engine.Tick(frame);
        // A broken invariant ends the run at once. If the mission had not ended by then, the
        // result is "stuck" with the fault listed.
        if (auto broken = invariants.Check()) {
            out.faults.push_back(*broken);
            break;
        }
        core::GameManager* session = core::GameManager::Class(engine).instance.get();
        if (session && missionStart < 0) {
            missionStart = engine.time().time();
            // Read again when the session first appears, so coins that changed during start-up or
            // in the menus are not counted as earned.
            goldBefore = engine.prefs().GetInt(StringsScript::Pref_Gold, 0);
        }
        if (session && !ended) {
            // A shot went off when the bullets went down; it struck when it was no miss.
            if (session->TotalBullets < bulletsBefore) {
                // Going from 5 bullets to 4 adds one shot; a rise, such as the first fill from 0,
                // adds none. A frame adds at most one hit, however many bullets went.
                out.shots += bulletsBefore - session->TotalBullets;
                if (!player::FiringSystem::Class(engine).PlayerMissed) ++out.hits;
            }
            bulletsBefore = session->TotalBullets;
            // Tested after the bullet count, so a shot that ends the mission is still included.
            // The totals are copied now because the session may be gone once another scene loads.
            if (session->MissionEnded() || session->IsWin) {
                ended = true;
                won = session->IsWin;
                missionEnd = engine.time().time();
                out.headShots = session->TotalHeadShots;
                out.kills = session->TotalKills;
                out.explosionKills = session->TotalExplotionShots;
                loadsAtEnd = controllerLoads;
            }
        }
        const Observation seen = Observe(engine, bot.Needs());
        if (ended) {
            // After a defeat the run ends on its screen; after a victory, once the next scene
            // (the menu or the next mission) is up.
            const bool nextUp =
                won &&
                (controllerLoads > loadsAtEnd ||
                 (seen.scene == static_cast<int>(core::GameplayScenes::MainMenu) && !seen.mission));
            // The counter moves only while the defeat screen shows, so the run stops on the 61st
            // such frame, about one second at 60 frames per second.
            if ((!won && seen.mission && seen.mission->defeatShown && ++framesAfterEnd > 60) ||
                nextUp)
                break;
        }
        // Takes effect in the next Tick.
        driver.SetNext(bot.Decide(seen));
    }

    out.runSeconds = engine.time().time();
    out.runRealSeconds = engine.time().unscaledTime();
    out.shots = std::max(out.shots, 0);
    out.coinsShown = std::max(bot.stats().coinsShown, 0);
    out.taps = bot.stats().tapped;
    out.coinsEarned = engine.prefs().GetInt(StringsScript::Pref_Gold, 0) - goldBefore;
    if (missionStart >= 0 && missionEnd >= 0) out.gameSeconds = missionEnd - missionStart;
    // Removed before the lines are read below, so nothing logged from here on alters them.
    engine.log().RemoveSink(sink);
    // Covers the time limit, a quit request and a broken invariant before the mission's end.
    if (!ended) {
        out.result = "stuck";
        out.detail = bot.Describe();
        if (core::GameManager* session = core::GameManager::Class(engine).instance.get()) {
            int live = 0, all = 0;
            for (auto* e : engine.FindObjectsOfType<core::EnemyStatusPort>(true)) {
                ++all;
                // Dead or inactive enemies count only towards the total, so the live number can be
                // compared with the session's EnemysLeft.
                if (!e->IsDead && e->gameObject().activeInHierarchy()) ++live;
            }
            out.detail += fmt::format(
                "\n    session: {} enemies left, {} bullets; {} enemies, {} live and active",
                session->EnemysLeft, session->TotalBullets, all, live);
        }
        for (const std::string& line : lastLines)
            out.detail += "\n    " + line;
    } else {
        out.result = won ? "won" : "lost";
    }
    if (won && out.faults.empty()) {
        // What the player's progress must say after a victory.
        const int stored = engine.prefs().GetInt(StringsScript::Pref_LevelNumber, 0);
        // Winning level 7 must leave 8 stored.
        if (stored != plan.level + 1)
            out.faults.push_back(
                fmt::format("level stored {} after winning level {}", stored, plan.level));
        // If the bot read no amount, coinsShown is 0 and any coins earned are reported as a
        // mismatch.
        if (out.coinsEarned != out.coinsShown)
            out.faults.push_back(fmt::format("coins earned {} but the victory screen showed {}",
                                             out.coinsEarned, out.coinsShown));
        const auto [starts, ends] = LevelReports(engine);
        if (starts != 1 || ends != 1)
            out.faults.push_back(
                fmt::format("{} level start and {} level end reports", starts, ends));
    }
    // Comes after the last reads of the store, and applies to lost and stuck runs too.
    if (!engine.Shutdown()) out.faults.push_back("the store's last commit failed");
    out.wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart)
            .count();
    return out;
}

}  // namespace game::autoplay
