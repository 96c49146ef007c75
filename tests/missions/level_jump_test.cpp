// The developer level-jump panel: what it stores, logs and loads for what is typed.
#include <gtest/gtest.h>

#include <optional>

#include "game/core/testing_script.h"
#include "game/game_components.h"
#include "kit/facade/custom_ads_script.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_manager.h"
#include "platform/ui/input_field.h"

namespace {

using game::core::ParseLevelNumber;
using game::core::testingScript;

// Spaces and tabs around the number are dropped, but anything else beside the digits and a leading
// sign makes the whole text invalid. Zero and negative numbers do parse; it is Jump that refuses
// them as levels.
TEST(LevelJump, ParsesATrimmedWholeNumberOnly) {
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    // 2147483647 is the largest int and is accepted, while 99999999999 does not fit and gives no
    // value instead of a cut-off number. A space inside, as in "1 2", is not trimmed.
    for (const Case& c : std::initializer_list<Case>{{"12", 12},
                                                     {"  7\t", 7},
                                                     {"+3", 3},
                                                     {"-4", -4},
                                                     {"0", 0},
                                                     {"", std::nullopt},
                                                     {"   ", std::nullopt},
                                                     {"12a", std::nullopt},
                                                     {"1 2", std::nullopt},
                                                     {"3.5", std::nullopt},
                                                     {"99999999999", std::nullopt},
                                                     {"2147483647", 2147483647}})
        EXPECT_EQ(ParseLevelNumber(c.text), c.value) << '"' << c.text << '"';
}

struct JumpCase {
    const char* typed;
    // Whether a CustomAdsScript exists at all. Without one the panel has to manage with the limit
    // of the old set.
    bool facade;
    bool newLevels;
    int storedAfter;  // -1: unchanged
    // The exact line expected in the log, compared as a whole and not by part.
    const char* logLine;
};

class Jump : public ::testing::TestWithParam<JumpCase> {};

TEST_P(Jump, StoresLogsAndLoadsTheController) {
    const JumpCase c = GetParam();
    platform::Engine engine;
    game::RegisterGameComponents(engine.registry());
    engine.scenes().LoadBuildIndex();
    std::vector<std::string> lines;
    // The sink is added before the jump, and from Info upwards, so that the ordinary jump message
    // is collected along with any warnings.
    engine.log().AddSink([&](platform::LogLevel, std::string_view l) { lines.emplace_back(l); },
                         platform::LogLevel::Info);
    if (c.facade) {
        auto& object = engine.CreateObject("Facade");
        // The object is inactive while newLevels is set, so the component already has the right
        // value when it wakes.
        object.SetActive(false);
        object.AddComponent<KorvaneMediation::CustomAdsScript>().newLevels = c.newLevels;
        object.SetActive(true);
    }
    // 9 is a marker that no case stores, so finding it afterwards proves that a refused input left
    // the level alone.
    engine.prefs().SetInt("SS_MN", 9);
    auto& panel = engine.CreateObject("LevelJump");
    auto& field = panel.AddComponent<platform::InputField>();
    field.SetText(c.typed);
    auto& jump = panel.AddComponent<testingScript>();
    jump.LevelField = platform::RefTo(field);
    std::vector<int> loads;
    // The listener records the build index of every scene in the order loaded, so the first entry
    // is the scene the panel asked for.
    engine.scenes().AddSceneLoadedListener(
        [&](const platform::Scene& s, platform::LoadSceneMode) { loads.push_back(s.buildIndex); });

    jump.Jump();
    // The load is carried out by the engine's frame and not inside Jump, so one frame must run
    // before the result is read.
    engine.RunFrames(1);

    EXPECT_EQ(engine.prefs().GetInt("SS_MN", 0), c.storedAfter < 0 ? 9 : c.storedAfter);
    EXPECT_NE(std::find(lines.begin(), lines.end(), std::string(c.logLine)), lines.end())
        << "missing: " << c.logLine;
    // An accepted input must load scene 37, the mission controller, first. Only the first entry is
    // looked at, because the controller may go on to load an environment. A refused input must not
    // load it.
    const bool jumped = c.storedAfter >= 0;
    EXPECT_EQ(!loads.empty() && loads.front() == 37, jumped);
}

// The limit is 36 for the old set and 56 for the new one, and also 36 without a facade. So 40 is
// stored as 36 in the old set but as 40 in the new one, and 57 becomes 56. " 36 " shows that the
// limit itself is accepted and that spaces are trimmed.
INSTANTIATE_TEST_SUITE_P(
    Inputs, Jump,
    ::testing::Values(
        JumpCase{"12", true, false, 12, "[LevelJump] Jumping to level 12..."},
        JumpCase{" 36 ", true, false, 36, "[LevelJump] Jumping to level 36..."},
        JumpCase{"40", true, false, 36, "[LevelJump] Level 40 exceeds max (36) — playing random."},
        JumpCase{"40", true, true, 40, "[LevelJump] Jumping to level 40..."},
        JumpCase{"57", true, true, 56, "[LevelJump] Level 57 exceeds max (56) — playing random."},
        JumpCase{"50", false, false, 36, "[LevelJump] Level 50 exceeds max (36) — playing random."},
        JumpCase{"0", true, false, -1, "[LevelJump] Enter a valid level number (> 0)."},
        JumpCase{"-2", true, false, -1, "[LevelJump] Enter a valid level number (> 0)."},
        JumpCase{"ten", true, false, -1, "[LevelJump] Enter a valid level number (> 0)."},
        JumpCase{"", true, false, -1, "[LevelJump] Enter a valid level number (> 0)."}));

TEST(LevelJump, RestartReloadsTheActiveScene) {
    platform::Engine engine;
    game::RegisterGameComponents(engine.registry());
    engine.scenes().LoadBuildIndex();
    // Scene 1 is made active before the listener is added, so the single entry expected at the end
    // is the reload and not this first load.
    engine.scenes().LoadScene(1);
    engine.RunFrames(1);
    auto& panel = engine.CreateObject("LevelJump");
    auto& jump = panel.AddComponent<testingScript>();
    std::vector<int> loads;
    engine.scenes().AddSceneLoadedListener(
        [&](const platform::Scene& s, platform::LoadSceneMode) { loads.push_back(s.buildIndex); });
    jump.Restart();
    engine.RunFrames(1);
    EXPECT_EQ(loads, std::vector<int>{1});
}

}  // namespace
