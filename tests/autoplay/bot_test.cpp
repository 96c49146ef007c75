// The bot plays whole missions of both sets through the game's start-up and main menu: the first
// mission of each set and one mission of each kind of object (a hostage beside the soldier, a
// barrel, the container dropped on a squad, a practice target, a helicopter last); where a
// barrel stands among enemies it takes them with the barrel. After each
// win the stored level has advanced, the coins equal the payout the victory screen showed, the
// analytics got one level start and one level end, and no invariant broke on any frame. The
// bot's touches alone, replayed as a touch script, win the mission again: it plays through the
// input and nothing else, and none of its touches lands on the cancel button.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "game/autoplay/bot.h"
#include "game/autoplay/bot_input.h"
#include "game/autoplay/mission_run.h"
#include "game/autoplay/observation.h"
#include "game/core/game_manager.h"
#include "game/core/start_options.h"
#include "game/game_components.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_manager.h"
#include "platform/input/input.h"
#include "platform/input/touch_script.h"
#include "platform/services/services.h"

namespace autoplay_test {
namespace {

using game::autoplay::MissionOutcome;
using game::autoplay::MissionPlan;
using game::autoplay::MissionSet;

struct Case {
    MissionSet set;
    int level;
    const char* what;
    /// Kills the bot must make with a blast (a barrel among a squad is worth its bullet).
    int blastKills = 0;
};

class Wins : public ::testing::TestWithParam<Case> {};

TEST_P(Wins, TheBotWinsThroughTheMenuAndTheStoredProgressFollows) {
    const Case c = GetParam();
    MissionPlan plan;
    plan.set = c.set;
    plan.level = c.level;
    plan.coins = game::autoplay::CoinsBefore(SNIPER_CONTENT_DIR, c.set, c.level);
    const MissionOutcome o = game::autoplay::PlayMission(plan);
    EXPECT_EQ(o.result, "won") << c.what << "\n" << o.detail;
    for (const std::string& fault : o.faults)
        ADD_FAILURE() << c.what << ": " << fault;
    EXPECT_GT(o.coinsEarned, 0);
    EXPECT_EQ(o.coinsEarned, o.coinsShown);
    EXPECT_GE(o.shots, 1);
    EXPECT_LE(o.hits, o.shots);
    EXPECT_GE(o.kills, 1);
    EXPECT_GT(o.gameSeconds, 5);
    EXPECT_GE(o.explosionKills, c.blastKills) << "a barrel among enemies is shot";
}

INSTANTIATE_TEST_SUITE_P(
    Missions, Wins,
    ::testing::Values(Case{MissionSet::Old, 1, "the old set's first mission"},
                      Case{MissionSet::New, 1, "the new set's first mission"},
                      Case{MissionSet::New, 2, "a hostage beside the soldier"},
                      Case{MissionSet::New, 3, "a barrel beside the soldier"},
                      Case{MissionSet::New, 4, "the container over a squad"},
                      Case{MissionSet::New, 8, "a practice target, then a soldier"},
                      Case{MissionSet::New, 10, "a barrel among two soldiers", 2},
                      Case{MissionSet::New, 29, "a helicopter last"},
                      Case{MissionSet::Old, 12, "a later mission of the old set"}),
    [](const auto& info) {
        return fmt::format("{}{}", info.param.set == MissionSet::Old ? "Old" : "New",
                           info.param.level);
    });

/// Plays level `level` of the new set with the controller scene opened straight after the
/// start-up, driven by `source`; true when the mission is won within `seconds`.
bool Won(int level, std::unique_ptr<platform::InputSource> source,
         const std::function<void(platform::Engine&, platform::InputSource&)>& eachFrame,
         double seconds = 240) {
    platform::EngineConfig config;
    config.logFile = false;
    config.settleThreads = true;
    platform::Engine engine(config);
    game::RegisterGameComponents(engine.registry());
    engine.prefs().SetInt("SS_MN", level);
    engine.prefs().SetFloat("_Sensitivty", 0.3f);
    game::core::StartOptions::Of(engine).openControllerDirectly = true;
    platform::InputSource& input = *source;
    engine.Module<platform::Input>().SetSource(std::move(source));
    engine.scenes().AddSceneLoadedListener(
        [&](const platform::Scene& scene, platform::LoadSceneMode) {
            if (scene.buildIndex != 37) return;
            if (auto* script = dynamic_cast<platform::TouchScriptInput*>(&input);
                script && !script->started())
                script->Start(engine.time().time(), engine.time().unscaledTime());
            if (auto* driver = dynamic_cast<game::autoplay::DriverInput*>(&input);
                driver && !driver->recording())
                driver->StartRecording(engine.time().time(), engine.time().unscaledTime());
        });
    engine.scenes().LoadBuildIndex();
    engine.scenes().LoadScene(0);
    bool won = false;
    engine.RunFor(seconds, 60, [&] {
        eachFrame(engine, input);
        auto* session = game::core::GameManager::Class(engine).instance.get();
        won = session && session->IsWin;
        return won;
    });
    return won;
}

TEST(BotTouches, ReplayedAloneTheyWinTheMissionAgainAndNeverTouchTheCancelButton) {
    game::autoplay::Bot bot;
    std::vector<platform::TouchEvent> touches;
    platform::Rect cancel;
    ASSERT_TRUE(Won(3, std::make_unique<game::autoplay::DriverInput>(),
                    [&](platform::Engine& engine, platform::InputSource& input) {
                        auto& driver = static_cast<game::autoplay::DriverInput&>(input);
                        const auto seen = game::autoplay::Observe(engine, bot.Needs());
                        if (seen.mission && seen.mission->cancelButton.width > 0)
                            cancel = seen.mission->cancelButton;
                        driver.SetNext(bot.Decide(seen));
                        touches = driver.events();
                    }));
    ASSERT_GT(cancel.width, 0) << "the cancel button showed with the scope";
    ASSERT_FALSE(touches.empty());
    for (const platform::TouchEvent& t : touches)
        EXPECT_FALSE(cancel.Contains(t.position))
            << "a touch at (" << t.position.x << ", " << t.position.y << ") at " << t.time << " s";

    platform::TouchScript script;
    script.touches = touches;
    EXPECT_TRUE(Won(3, std::make_unique<platform::TouchScriptInput>(script),
                    [](platform::Engine&, platform::InputSource&) {}))
        << "the recorded touches alone win";
}

}  // namespace
}  // namespace autoplay_test
