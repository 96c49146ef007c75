// The tutorial hints: the three-step sequence on "Fire1" and the early levels' special hint.
#include <gtest/gtest.h>

#include <string>

#include "game/game_components.h"
#include "game/player/tutorial_script.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"

namespace player_test {
namespace {

using game::player::TutorialScript;
using platform::GameObject;
using platform::RefTo;

class Tutorial : public ::testing::Test {
protected:
    Tutorial() {
        game::RegisterGameComponents(engine.registry());
        GameObject& o = engine.CreateObject("Tutorial");
        // Off until the panels and delays are set, so the tutorial becomes active with all of them
        // in place.
        o.SetActive(false);
        tut = &o.AddComponent<TutorialScript>();
        // All four panels are created switched on; that only "Main" is left after the first frame
        // is the tutorial's own doing.
        tut->MainTutPanal = RefTo(Panel("Main"));
        tut->TapTutPanal = RefTo(Panel("Tap"));
        tut->MoveTutPanal = RefTo(Panel("Move"));
        tut->ShootTutPanal = RefTo(Panel("Shoot"));
        tut->TapTutPanalDealy = 1;
        tut->ShootTutPanalDealy = 2;
        o.SetActive(true);
        engine.RunFrames(1);
    }
    GameObject& Panel(const std::string& name) {
        GameObject& p = engine.CreateObject(name);
        // Keeps the order of creation, which is the order in which Shown() lists the names.
        panels.push_back(&p);
        return p;
    }
    /// Which hints are up: "" or a list like "Main Tap".
    std::string Shown() {
        std::string s;
        for (GameObject* p : panels)
            if (p->activeSelf()) s += (s.empty() ? "" : " ") + p->name();
        return s;
    }
    platform::ScriptedInput& script() { return engine.Module<platform::Input>().scripted(); }

    platform::Engine engine;
    TutorialScript* tut = nullptr;
    std::vector<GameObject*> panels;
};

TEST_F(Tutorial, EachHintAdvancesOnTheButtonAndAReleaseAfterTheLastEndsIt) {
    // Ti already names hint 1 while its panel is still waiting for the one-second delay.
    EXPECT_EQ(tut->Ti, 1);
    EXPECT_EQ(Shown(), "Main");
    engine.RunFor(1.0);
    EXPECT_EQ(Shown(), "Main Tap");
    // One press held two frames advances twice: hint 2 now, hint 3 scheduled.
    script().HoldButton("Fire1", 200);
    engine.RunFrames(1);
    EXPECT_EQ(tut->Ti, 2);
    EXPECT_EQ(Shown(), "Main Move");
    engine.RunFrames(1);
    EXPECT_EQ(tut->Ti, 3);
    EXPECT_EQ(Shown(), "Main Move") << "hint 2 stays until hint 3 replaces it";
    // At 60 frames a second 122 of the 200 held frames are over after this run, so the button is
    // still down when hint 3 appears. The next two seconds reach frame 242 and so include the
    // release.
    engine.RunFor(2.0);
    EXPECT_EQ(Shown(), "Main Shoot");
    engine.RunFor(2.0);  // the release comes after hint 3 appeared
    EXPECT_EQ(tut->Ti, 4);
    EXPECT_EQ(Shown(), "");
}

TEST_F(Tutorial, AHintScheduledEarlierStillShowsAfterAFasterAdvance) {
    // The button is held before hint 1's delay is over.
    script().HoldButton("Fire1", 1);
    // The hold lasts one frame and so advances once. Hint 1's timer, started at the beginning, is
    // not cancelled by that and runs out during the next second.
    engine.RunFrames(2);
    EXPECT_EQ(tut->Ti, 2);
    EXPECT_EQ(Shown(), "Main Move");
    engine.RunFor(1.0);
    EXPECT_EQ(Shown(), "Main Tap") << "the pending hint 1 shows and hides the others";
}

TEST_F(Tutorial, AReleaseBeforeTheShootHintSkipsIt) {
    engine.RunFor(1.0);
    script().HoldButton("Fire1", 3);
    // The first two held frames bring Ti to 3 and the third changes nothing. The release follows
    // long before the two seconds of the last hint are over.
    engine.RunFrames(5);
    EXPECT_EQ(tut->Ti, 3);
    engine.RunFor(2.1);
    EXPECT_EQ(Shown(), "") << "the player already fired: no hint 3, the tutorial is over";
    // Stays at 3, where a release after the hint has appeared makes it 4.
    EXPECT_EQ(tut->Ti, 3);
}

TEST_F(Tutorial, APressDuringHintThreeDoesNotAdvanceOnlyItsRelease) {
    engine.RunFor(1.0);
    script().HoldButton("Fire1", 2);
    // Two held frames bring Ti to 3, and the third frame sees the release.
    engine.RunFrames(3);
    // Released before hint 3: marked; pressing again changes nothing until the hint's time.
    script().HoldButton("Fire1", 2);
    engine.RunFrames(3);
    EXPECT_EQ(tut->Ti, 3);
}

struct SpecialCase {
    int level;
    bool shows;
};

class SpecialHint : public ::testing::TestWithParam<SpecialCase> {};

TEST_P(SpecialHint, ShowsWhileTheButtonIsFirstHeldInTheEarlyLevelsOnly) {
    const SpecialCase c = GetParam();
    platform::Engine engine;
    game::RegisterGameComponents(engine.registry());
    // The level is stored before the hint component exists, so the component finds it whenever it
    // first looks.
    engine.prefs().SetInt("SS_MN", c.level);
    GameObject& hint = engine.CreateObject("Hint");
    hint.SetActive(false);
    GameObject& o = engine.CreateObject("Specials");
    auto& specials = o.AddComponent<game::player::TutorialForSpecials>();
    specials.TutorialBaseToShow = RefTo(hint);
    engine.RunFrames(1);
    auto& script = engine.Module<platform::Input>().scripted();
    script.HoldButton("Fire1", 5);
    engine.RunFrames(2);
    EXPECT_EQ(hint.activeSelf(), c.shows);
    // Seven frames in all against a hold of five, so the button is up again by now.
    engine.RunFrames(5);
    EXPECT_FALSE(hint.activeSelf());
    EXPECT_FALSE(specials.enabled()) << "done for this mission start";
    script.HoldButton("Fire1", 5);
    engine.RunFrames(2);
    EXPECT_FALSE(hint.activeSelf()) << "once only";
}

// Levels 4 and 5 stand on the two sides of the limit; 1 and 9 lie further out on each side.
INSTANTIATE_TEST_SUITE_P(Levels, SpecialHint,
                         ::testing::Values(SpecialCase{1, true}, SpecialCase{4, true},
                                           SpecialCase{5, false}, SpecialCase{9, false}),
                         [](const auto& info) {
                             return "Level" + std::to_string(info.param.level);
                         });

}  // namespace
}  // namespace player_test
