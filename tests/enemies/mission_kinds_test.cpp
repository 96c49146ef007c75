// Whole missions of the new set, one for each kind of enemy and object, played by the shipped
// touch scripts (content/inputs/) through the touch input, as `sniper sim --level N --input FILE`
// plays them: the kills, head shots, explosion kills, coins and the ending.
#include <gtest/gtest.h>

#include "game/core/gameplay_scenes.h"
#include "platform/input/touch_script.h"
#include "player/game_run.h"

namespace enemy_test {
namespace {

struct ScriptCase {
    const char* script;
    int level;
    int kills;
    int headShots;
    int explosionKills;
    int coins;
};

class ShippedScript : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ShippedScript, WinsItsMission) {
    const ScriptCase& c = GetParam();
    player_test::GameRun run(c.level);
    std::vector<platform::ContentIssue> issues;
    auto source = std::make_unique<platform::TouchScriptInput>(platform::ReadTouchScript(
        std::filesystem::path(SNIPER_CONTENT_DIR) / "inputs" / c.script, issues));
    ASSERT_TRUE(issues.empty());
    platform::TouchScriptInput* touches = source.get();
    run.engine.Module<platform::Input>().SetSource(std::move(source));
    run.engine.scenes().AddSceneLoadedListener(
        [&](const platform::Scene& scene, platform::LoadSceneMode) {
            if (!touches->started() &&
                scene.buildIndex == static_cast<int>(game::core::GameplayScenes::Controller))
                touches->Start(run.engine.time().time(), run.engine.time().unscaledTime());
        });
    // The script alone plays: it also answers a try-pack offer that holds the start.
    auto ended = [&] { return run.session() && run.session()->MissionEnded(); };
    run.engine.RunFor(200, 60.0, ended);
    ASSERT_TRUE(ended());
    game::core::GameManager& session = *run.session();
    EXPECT_TRUE(session.IsWin);
    EXPECT_EQ(session.TotalKills, c.kills);
    EXPECT_EQ(session.TotalHeadShots, c.headShots);
    EXPECT_EQ(session.TotalExplotionShots, c.explosionKills);
    EXPECT_EQ(session.MissionWinMoney, c.coins);
    EXPECT_TRUE(touches->finished()) << "every shot of the script was needed";
}

INSTANTIATE_TEST_SUITE_P(Kinds, ShippedScript,
                         ::testing::Values(ScriptCase{"soldier.json", 1, 1, 0, 0, 100},
                                           ScriptCase{"mission1_new.json", 1, 1, 1, 0, 110},
                                           ScriptCase{"hostage.json", 2, 1, 0, 0, 110},
                                           ScriptCase{"explosive.json", 3, 1, 0, 1, 150},
                                           ScriptCase{"heavy_object.json", 4, 2, 0, 0, 140},
                                           ScriptCase{"dummy.json", 8, 2, 0, 0, 190},
                                           ScriptCase{"perk_fire.json", 18, 3, 0, 1, 340},
                                           ScriptCase{"helicopter.json", 29, 5, 0, 1, 480}),
                         [](const auto& info) {
                             std::string name = info.param.script;
                             name = name.substr(0, name.find('.'));
                             std::erase(name, '_');
                             return name;
                         });

}  // namespace
}  // namespace enemy_test
