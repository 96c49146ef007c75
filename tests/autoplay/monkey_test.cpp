// The monkey on two seeds for a bounded number of frames: every invariant holds, it gets into a
// mission, and its run repeats exactly (same frames, moves and touches). The invariants
// themselves catch what they promise to: coins below zero, a game key stored with another type,
// an error line in the log, a stored level that jumps.
#include <gtest/gtest.h>

#include "game/autoplay/invariants.h"
#include "game/autoplay/monkey.h"
#include "game/game_components.h"
#include "platform/engine/engine.h"

namespace autoplay_test {
namespace {

using game::autoplay::MonkeyOutcome;
using game::autoplay::MonkeyPlan;

MonkeyOutcome Monkey(uint64_t seed) {
    MonkeyPlan plan;
    plan.seed = seed;
    plan.minutes = 60;
    plan.maxFrames = 6000;
    return game::autoplay::RunMonkey(plan);
}

class MonkeySeed : public ::testing::TestWithParam<uint64_t> {};

TEST_P(MonkeySeed, BreaksNoInvariantAndRepeatsExactly) {
    const MonkeyOutcome a = Monkey(GetParam());
    EXPECT_TRUE(a.ok) << "frame " << a.frame << ": " << a.fault;
    EXPECT_EQ(a.frames, 6000);
    EXPECT_GT(a.moves, 10);
    EXPECT_GE(a.missionsStarted, 1) << "the monkey reaches a mission";
    EXPECT_FALSE(a.touches.empty());

    const MonkeyOutcome b = Monkey(GetParam());
    EXPECT_EQ(b.moves, a.moves);
    EXPECT_EQ(b.sceneLoads, a.sceneLoads);
    ASSERT_EQ(b.touches.size(), a.touches.size());
    for (size_t i = 0; i < a.touches.size(); ++i) {
        EXPECT_EQ(b.touches[i].time, a.touches[i].time) << "event " << i;
        EXPECT_EQ(b.touches[i].position.x, a.touches[i].position.x) << "event " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeySeed, ::testing::Values(1u, 7u));

// Seed 35 sends the app away again while it is still away (about 80 s in): one stay in the
// background, so one spell. Two spells that touch would bring the app back for no frame in a
// replay, and `sim` refuses a pause at the very time of the last resume.
TEST(Monkey, ASpellPlannedWhileAwayLengthensTheSpell) {
    MonkeyPlan plan;
    plan.seed = 35;
    plan.minutes = 60;
    plan.maxFrames = 5200;
    const MonkeyOutcome o = game::autoplay::RunMonkey(plan);
    ASSERT_TRUE(o.ok) << "frame " << o.frame << ": " << o.fault;
    ASSERT_GE(o.timeline, 87.0);
    bool merged = false;
    for (size_t i = 0; i < o.background.size(); ++i) {
        EXPECT_LT(o.background[i].first, o.background[i].second) << "spell " << i;
        if (i) EXPECT_GT(o.background[i].first, o.background[i - 1].second) << "spell " << i;
        merged |= o.background[i].second - o.background[i].first > 5.01;  // one plans <= 300 frames
    }
    EXPECT_TRUE(merged) << "the seed no longer plans a spell while away";
}

TEST(Invariants, CatchNegativeCoinsAKeyOfTheWrongTypeAndAnErrorLine) {
    struct Case {
        const char* what;
        std::function<void(platform::Engine&)> spoil;
        const char* expected;
    };
    const Case cases[] = {
        {"coins", [](platform::Engine& e) { e.prefs().SetInt("_Gold", -5); },
         "coins went below zero"},
        {"keys", [](platform::Engine& e) { e.prefs().SetInt("$ChestAndKey_KeyNumber", -1); },
         "keys went below zero"},
        {"music type", [](platform::Engine& e) { e.prefs().SetString("_Music", "1"); },
         "\"_Music\" is no longer an int"},
        {"sensitivity type", [](platform::Engine& e) { e.prefs().SetInt("_Sensitivty", 1); },
         "no longer a float"},
        {"error line", [](platform::Engine& e) { e.log().Errorf("disk on fire"); }, "disk on fire"},
        {"level jump", [](platform::Engine& e) { e.prefs().SetInt("SS_MN", 7); }, "from 2 to 7"},
    };
    for (const Case& c : cases) {
        platform::EngineConfig config;
        config.logFile = false;
        config.stderrLevel = platform::LogLevel::Error;
        platform::Engine engine(config);
        game::RegisterGameComponents(engine.registry());
        engine.prefs().SetInt("SS_MN", 2);
        game::autoplay::Invariants invariants(engine);
        engine.Tick(1.0 / 60);
        EXPECT_FALSE(invariants.Check()) << c.what;
        c.spoil(engine);
        std::optional<std::string> broken;
        for (int frame = 0; frame < 10 && !broken; ++frame)  // stored types: every 10th frame
            broken = invariants.Check();
        ASSERT_TRUE(broken) << c.what;
        EXPECT_NE(broken->find(c.expected), std::string::npos) << c.what << ": " << *broken;
    }
}

}  // namespace
}  // namespace autoplay_test
