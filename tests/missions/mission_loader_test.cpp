// The mission loader: which mission a stored level plays, what starting a mission reports and
// loads, the first-move hold around the environment load, the offers before the first move, and
// advancing, retrying and leaving with the stored keys and coins they change.
#include <gtest/gtest.h>

#include <set>

#include "game/core/gameplay_scenes.h"
#include "game/core/mission_choice.h"
#include "mission_world.h"

namespace mission_test {
namespace {

using game::core::ChooseMission;

// ---- level number -> mission position ---------------------------------------------------------

struct ChoiceCase {
    int stored;
    // Counts the test mission at position 0, so 37 means 36 ordinary missions and the highest
    // position is 36.
    int length;
    int index;  // -1: drawn at random
    int storedAfter;
};

class MissionChoiceTable : public ::testing::TestWithParam<ChoiceCase> {};

// For a random case only the flag is checked, because the drawn position depends on the generator;
// the range of the draws has its own test below.
TEST_P(MissionChoiceTable, PositionAndStoredLevel) {
    const ChoiceCase c = GetParam();
    platform::Random random(7);
    const auto choice = ChooseMission(c.stored, c.length, random);
    EXPECT_EQ(choice.storedLevel, c.storedAfter);
    if (c.index >= 0) {
        EXPECT_FALSE(choice.random);
        EXPECT_EQ(choice.missionIndex, c.index);
    } else {
        EXPECT_TRUE(choice.random);
    }
}

// The last position, length - 1, is still played directly, and the first level drawn at random
// equals the length. With length 37, level 36 gives position 36, while 37 is drawn and stays
// stored as 37. Zero and negatives are both played and stored as 1.
INSTANTIATE_TEST_SUITE_P(BothSets, MissionChoiceTable,
                         ::testing::Values(
                             // The older set: test mission + 36.
                             ChoiceCase{0, 37, 1, 1}, ChoiceCase{1, 37, 1, 1},
                             ChoiceCase{18, 37, 18, 18}, ChoiceCase{36, 37, 36, 36},
                             ChoiceCase{37, 37, -1, 37}, ChoiceCase{500, 37, -1, 500},
                             ChoiceCase{-1, 37, 1, 1}, ChoiceCase{-2147483647, 37, 1, 1},
                             // The newer set: test mission + 56.
                             ChoiceCase{0, 57, 1, 1}, ChoiceCase{1, 57, 1, 1},
                             ChoiceCase{28, 57, 28, 28}, ChoiceCase{56, 57, 56, 56},
                             ChoiceCase{57, 57, -1, 57}, ChoiceCase{58, 57, -1, 58},
                             ChoiceCase{-7, 57, 1, 1}));

// The draw must cover 1 to length - 2: position 0 is the test mission, and the last mission is
// left out. For length 37 that is 1 to 35, for 57 it is 1 to 55.
TEST(MissionChoice, PastTheLastMissionNeverDrawsTheTestOrTheLastMission) {
    for (int length : {37, 57}) {
        std::set<int> seen;
        platform::Random random(3);
        // With at most 55 possible positions, 4000 draws leave practically no chance of missing
        // one, and the fixed seed makes the outcome repeatable.
        for (int i = 0; i < 4000; ++i)
            seen.insert(ChooseMission(length, length, random).missionIndex);
        // The set is sorted, so its ends are the smallest and largest draw. Together with the size
        // they prove that nothing in between is left out: 35 distinct values within 1 to 35 must
        // be all of them.
        EXPECT_EQ(*seen.begin(), 1);
        EXPECT_EQ(*seen.rbegin(), length - 2);
        EXPECT_EQ(static_cast<int>(seen.size()), length - 2);
    }
}

// For these lengths the range 1 to length - 2 is empty. Length 2 still has to yield a usable
// position; for 0 and 1 the caller must test the result with IsMissionPosition before indexing the
// missions with it.
TEST(MissionChoice, TinySetsGivePositionsThatAreCheckedBeforeUse) {
    platform::Random random(1);
    for (int length : {0, 1, 2}) {
        const auto choice = ChooseMission(5, length, random);
        EXPECT_EQ(game::core::IsMissionPosition(choice.missionIndex, length), length == 2)
            << "length " << length;
    }
}

// ---- starting a mission -----------------------------------------------------------------------

const platform::Scene* EnvironmentScene(platform::Engine& engine) {
    // Environments have build indices 2 to 36; 1 is the main menu and 37 the controller, so both
    // are passed over. Gives the first match, or null when no environment is loaded.
    for (const platform::Scene* s : engine.scenes().loadedScenes())
        if (s->buildIndex >= 2 && s->buildIndex <= 36) return s;
    return nullptr;
}

struct StartCase {
    int stored;
    int storedAfter;
    int position;  // -1: any position from 1 to length - 2
};

class MissionStart : public ::testing::TestWithParam<StartCase> {};

// The world holds 12 missions behind the test mission, so the length is 13 and levels 1 to 12 play
// their own position. From 13 on the position is drawn from 1 to 11, yet the stored level, not the
// drawn position, is what gets reported.
TEST_P(MissionStart, ReportsTheStoredLevelAndLoadsTheMissionsEnvironment) {
    const StartCase c = GetParam();
    WorldOptions o;
    o.storedLevel = c.stored;
    o.missions = 12;
    o.timeScale = 0.5f;  // left over from a mission cut short
    MissionWorld w(o);
    w.Frames(3);

    AddtiveScript& loader = w.loader();
    EXPECT_EQ(&loader, w.oldLoader);
    const int position = loader.LevelNo - 1;
    if (c.position >= 0) {
        EXPECT_EQ(position, c.position);
    } else {
        EXPECT_GE(position, 1);
        EXPECT_LE(position, 11);
    }
    EXPECT_EQ(w.Stored("SS_MN"), c.storedAfter);
    EXPECT_EQ(w.Count(fmt::format("SendLevelStart {} normal", c.storedAfter)), 1)
        << fmt::format("{}", fmt::join(w.calls, " | "));
    EXPECT_EQ(w.engine.time().timeScale(), 1.f);
    const platform::Scene* env = EnvironmentScene(w.engine);
    ASSERT_NE(env, nullptr);
    EXPECT_EQ(env->buildIndex, w.options.scene(position));
    EXPECT_EQ(w.engine.scenes().GetActiveScene()->buildIndex, env->buildIndex);
    for (int p = 0; p < static_cast<int>(w.oldMissions.size()); ++p)
        EXPECT_EQ(w.oldMissions[p]->activeSelf(), p == position) << p;
}

INSTANTIATE_TEST_SUITE_P(Levels, MissionStart,
                         ::testing::Values(StartCase{0, 1, 1}, StartCase{1, 1, 1},
                                           StartCase{7, 7, 7}, StartCase{12, 12, 12},
                                           StartCase{13, 13, -1}, StartCase{40, 40, -1},
                                           StartCase{-5, 1, 1}));

TEST(MissionStart, TheFacadeFlagPicksTheNewerSetAndItsScreens) {
    WorldOptions o;
    o.newLevels = true;
    o.storedLevel = 4;
    MissionWorld w(o);
    w.Frames(2);
    EXPECT_FALSE(w.oldLoader->gameObject().activeSelf());
    EXPECT_TRUE(w.newLoader->gameObject().activeSelf());
    EXPECT_TRUE(w.newMissions[4]->activeSelf());
    EXPECT_EQ(w.Count("SendLevelStart 4 normal"), 1);
}

TEST(MissionStart, WithoutTheFacadeTheOlderSetPlaysAndNothingIsReported) {
    WorldOptions o;
    o.facade = false;
    o.storedLevel = 3;
    MissionWorld w(o);
    w.Frames(3);
    EXPECT_TRUE(w.oldLoader->gameObject().activeSelf());
    EXPECT_EQ(w.Count("SendLevelStart 3 normal"), 0);
    EXPECT_TRUE(w.oldLoader->environmentLoaded());
}

// Positions 0 to the number of missions are valid, so 0 and 3 load an environment, while 99 and -1
// do not. LevelNo follows the number even when nothing is loaded: 99 gives 100 and -1 gives 0.
TEST(MissionStart, TestModePlaysItsOwnPositionAndAMissingPositionLoadsNothing) {
    for (int number : {0, 3, 99, -1}) {
        WorldOptions o;
        o.storedLevel = 5;
        MissionWorld w(o);
        // Test mode is read when the loader wakes; wake it again with the flag on.
        AddtiveScript& loader = *w.oldLoader;
        loader.IsTestMode = true;
        loader.TestModeMissionNumber = number;
        w.Frames(2);
        // The first wake has loaded the environment of stored level 5. It has to go, or the search
        // after the second wake would find it and the invalid numbers would seem to load
        // something.
        w.engine.scenes().UnloadScene(EnvironmentScene(w.engine)->buildIndex);
        w.Frames(1);
        for (auto& m : w.oldMissions)
            m->SetActive(false);
        loader.Awake();
        w.Frames(3);
        const bool valid = number >= 0 && number <= w.options.missions;
        EXPECT_EQ(loader.LevelNo, number + 1);
        ASSERT_EQ(EnvironmentScene(w.engine) != nullptr, valid) << number;
        if (valid) {
            EXPECT_EQ(EnvironmentScene(w.engine)->buildIndex, w.options.scene(number));
        }
    }
}

// Scenes outside 2 to 36 are not environments. Loading 37 on top of the running mission would
// bring in another controller, so such an index has to be refused rather than passed on.
TEST(MissionStart, AMissionNamingAFixedSceneLoadsNothingInsteadOfASecondController) {
    for (int scene : {0, 1, 37, -3}) {
        WorldOptions o;
        o.storedLevel = 2;
        o.scene = [scene](int p) { return p == 2 ? scene : 3; };
        MissionWorld w(o);
        w.Frames(3);
        EXPECT_EQ(EnvironmentScene(w.engine), nullptr) << scene;
        // EnvironmentScene cannot see indices outside its range, so the fixed scene itself is
        // looked for among all loaded scenes.
        for (const platform::Scene* s : w.engine.scenes().loadedScenes())
            EXPECT_NE(s->buildIndex, scene) << scene;
    }
}

// ---- mission set-up and hand-over ----------------------------------------------------------

TEST(MissionSetup, PlacesTheRigHandsOverPointsBulletsAndCoins) {
    WorldOptions o;
    o.storedLevel = 6;
    MissionWorld w(o);
    // Written before the first frame because set-up reads and clears it. The value 1 is worth
    // three bullets here: 16 + 3 = 19.
    w.engine.prefs().SetInt("MoreBulletsReward", 1);
    w.Frames(1);
    auto* setter = w.oldMissions[6]->GetComponent<MissionDataSetter>();
    RecordingRig& rig = *w.rig;
    EXPECT_EQ(rig.StartPoint, setter->StartPostion);
    EXPECT_EQ(rig.EndPoint, setter->EndPostion);
    EXPECT_EQ(rig.MovePoints.size(), 3u);
    EXPECT_EQ(rig.EnemyPoints[2], setter->EnemyPostion[2]);
    EXPECT_EQ(rig.transform().position(), setter->StartPostion->transform().position());
    EXPECT_FLOAT_EQ(rig.transform().eulerAngles().y, 90.f);
    EXPECT_TRUE(rig.gameObject().activeSelf());
    // Bullets of the mission plus the pending menu reward, used up once.
    EXPECT_EQ(w.session->TotalBullets, 16 + 3);
    EXPECT_EQ(w.Stored("MoreBulletsReward"), 0);
    EXPECT_EQ(w.session->MissionWinMoney, 600);
    EXPECT_EQ(w.session->MissionLoseMoney, 60);
    EXPECT_EQ(w.session->BulletText->text, "X 19");
    // The agent is switched on 1 s of game time after set-up, not before.
    w.Run(0.95);
    EXPECT_FALSE(rig.agent->enabled());
    w.Run(0.1);
    EXPECT_TRUE(rig.agent->enabled());
}

// Mission 2 is not the one being played, so the setter can be filled in before its object is
// switched on. Activation has to run the set-up at once, as no frame passes before the flag is
// checked.
TEST(MissionSetup, TutorialMissionsFlagTheBulletCamera) {
    WorldOptions o;
    o.storedLevel = 1;
    MissionWorld w(o);
    GameObject& bulletObject = w.engine.CreateObject("SlowMoBullet");
    auto& bullet = bulletObject.AddComponent<game::core::SlowMoBulletPort>();
    GameObject& mission = *w.oldMissions[2];
    auto* setter = mission.GetComponent<MissionDataSetter>();
    setter->IsSlowMoTutorial = true;
    setter->SlowMoBulletObj = RefTo(bullet);
    mission.SetActive(true);
    EXPECT_TRUE(bullet.SlowMoTutorial);
}

// ---- the first-move hold ---------------------------------------------------------------------

struct HoldCase {
    int loadFrames;
    bool lateRig;
};

class FirstMoveHold : public ::testing::TestWithParam<HoldCase> {};

// Runs frame by frame until the environment is in. Up to then firstMoveFrame has to stay 0, and
// one frame later it must hold a frame number. This pins the hold from both sides: neither
// released early nor left standing.
TEST_P(FirstMoveHold, TheRigNeverLeavesBeforeTheEnvironmentHasLoaded) {
    WorldOptions o;
    o.storedLevel = 4;  // LevelNo 5: no offer
    o.additiveLoadFrames = GetParam().loadFrames;
    o.lateRig = GetParam().lateRig;
    MissionWorld w(o);
    int64_t loadedFrame = 0;
    // Five spare frames beyond the load length; a load that never completes ends the loop and
    // fails the assertion below instead of hanging the test.
    for (int i = 0; i < GetParam().loadFrames + 5 && !loadedFrame; ++i) {
        w.Frames(1);
        if (w.loader().environmentLoaded()) loadedFrame = w.engine.time().frameCount();
        if (!loadedFrame) {
            EXPECT_EQ(w.rig->firstMoveFrame, 0) << "frame " << i;
        }
    }
    ASSERT_GT(loadedFrame, 0);
    w.Frames(1);
    EXPECT_GT(w.rig->firstMoveFrame, 0);
    EXPECT_GE(w.rig->firstMoveFrame, loadedFrame);
    EXPECT_EQ(w.Count("CheckForPerksShow"), 1);
}

INSTANTIATE_TEST_SUITE_P(LoadLengths, FirstMoveHold,
                         ::testing::Values(HoldCase{1, false}, HoldCase{2, false},
                                           HoldCase{30, false}, HoldCase{120, false},
                                           HoldCase{1, true}, HoldCase{45, true}));

struct OfferCase {
    int stored;
    bool removeDialogues;
    bool tryPacks;
    bool offered;
};

class OfferBeforeFirstMove : public ::testing::TestWithParam<OfferCase> {};

// Levels 2 and 5 have LevelNo 3 and 6 and get the offer; level 3 has LevelNo 4 and does not. When
// no offer opens, the perk check takes its place, so exactly one of the two happens.
TEST_P(OfferBeforeFirstMove, TryPacksOnEveryThirdPositionElsePerkBullets) {
    const OfferCase c = GetParam();
    WorldOptions o;
    o.storedLevel = c.stored;
    o.removeLevelStartDialogues = c.removeDialogues;
    o.tryPacks = c.tryPacks;
    MissionWorld w(o);
    w.Frames(4);
    EXPECT_EQ(w.tryPacks->activeSelf(), c.offered);
    EXPECT_EQ(w.Count("CheckForPerksShow"), c.offered ? 0 : 1);
    // The offer holds the first move until it is closed; otherwise the rig has set out.
    EXPECT_EQ(w.rig->firstMoveFrame == 0, c.offered);
    if (c.offered) {
        // While StartFirstMove is set the rig waits, so clearing it is what lets the rig go,
        // within one frame.
        w.rig->StartFirstMove = false;  // the offer closes
        w.Frames(1);
        EXPECT_GT(w.rig->firstMoveFrame, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, OfferBeforeFirstMove,
    ::testing::Values(OfferCase{2, false, true, true}, OfferCase{5, false, true, true},
                      OfferCase{3, false, true, false}, OfferCase{2, true, true, false},
                      // Without the offer's object nobody would release the hold.
                      OfferCase{2, false, false, false}));

// ---- advancing, retrying, leaving ------------------------------------------------------------

/// Marks what the world looked like when the controller scene was replaced.
int LoadedFixedScene(MissionWorld& w) {
    // The test world opens neither scene itself, so a hit shows that a button has replaced the
    // scene, and -1 that none has.
    for (const platform::Scene* s : w.engine.scenes().loadedScenes())
        if (s->buildIndex == 1 || s->buildIndex == 37) return s->buildIndex;
    return -1;
}

struct AdvanceCase {
    int stored;
    bool skipMainMenu;
    int storedAfter;
    int menuFlag;
    int scene;  // 1 main menu, 37 controller
};

class Advance : public ::testing::TestWithParam<AdvanceCase> {};

// Payment and advance are separate steps. The first press pays at once and locks both buttons; the
// level is raised and the scene changed about two seconds later, in a step that must not pay
// again.
TEST_P(Advance, NextPaysOnceAdvancesOnceAndOpensTheRightScene) {
    const AdvanceCase c = GetParam();
    WorldOptions o;
    o.storedLevel = c.stored;
    o.skipMainMenu = c.skipMainMenu;
    // Nine missions and the test mission make length 10, so level 9 is the last and finishing it
    // stores 10, the first level that is drawn at random.
    o.missions = 9;
    MissionWorld w(o);
    w.engine.prefs().SetInt("_Gold", 1000);
    // Neither 0 nor 1, so either expected value proves that the flag was written.
    w.engine.prefs().SetInt("MissionToMenu", 7);
    w.Frames(2);
    const int win = w.session->MissionWinMoney;
    w.session->GameCompelteWin();
    AddtiveScript& loader = w.loader();
    loader.GotoNextLevel();
    loader.GotoNextLevel();  // pressed again while the coins are paid
    EXPECT_FALSE(loader.winNextBtn->interactable());
    EXPECT_FALSE(loader.x2MultiplierBtn->interactable());
    EXPECT_EQ(w.Stored("_Gold"), 1000 + win);
    w.Run(1.9);
    EXPECT_EQ(w.Stored("SS_MN"), c.stored);
    w.Run(0.2);
    EXPECT_EQ(w.Stored("SS_MN"), c.storedAfter);
    EXPECT_EQ(w.Stored("MissionToMenu"), c.menuFlag);
    EXPECT_EQ(w.Stored("_Gold"), 1000 + win);
    EXPECT_EQ(w.Count("GameEnd_Call_ShowAds"), 1);
    EXPECT_EQ(LoadedFixedScene(w), c.scene);
}

INSTANTIATE_TEST_SUITE_P(Paths, Advance,
                         ::testing::Values(AdvanceCase{3, false, 4, 1, 1},
                                           AdvanceCase{3, true, 4, 0, 37},
                                           // The last mission: the menu, whatever the flag.
                                           AdvanceCase{9, true, 10, 1, 1},
                                           AdvanceCase{9, false, 10, 1, 1}));

// The double reward depends on the video's grant, not on the button: gold stays at 50 until
// Grant(), then rises by twice the win money. After that the mission counts as paid, so neither
// Next nor another granted video adds anything.
TEST(Advance, TheVictoryVideoPaysTwiceOnceAndRefreshesTheHeaders) {
    WorldOptions o;
    o.storedLevel = 4;
    MissionWorld w(o);
    w.engine.prefs().SetInt("_Gold", 50);
    w.Frames(2);
    w.session->GameCompelteWin();
    const int win = w.session->MissionWinMoney;
    AddtiveScript& loader = w.loader();
    loader.GotoNextLevel_2X_Reward();
    EXPECT_TRUE(w.Has("ShowRewardedVideo WinScreen2X"));
    EXPECT_EQ(w.Stored("_Gold"), 50);  // nothing before the video is watched
    w.ads->Grant();
    EXPECT_EQ(w.Stored("_Gold"), 50 + 2 * win);
    EXPECT_EQ(w.session->WHeaderMoney->text, std::to_string(50 + 2 * win));
    loader.GotoNextLevel();  // Next after the video: no second payout
    loader.GotoNextLevel_2X_Reward();
    w.ads->Grant();
    EXPECT_EQ(w.Stored("_Gold"), 50 + 2 * win);
    w.Run(2.1);
    EXPECT_EQ(w.Stored("SS_MN"), 5);
}

// With rewardGiven set, the coins have already come from the multiplier, so Next has nothing to
// pay and no payment to wait for: level 5 is stored without a frame running.
TEST(Advance, NextAfterTheMultiplierPaidAddsNothingAndAdvancesAtOnce) {
    WorldOptions o;
    o.storedLevel = 4;
    MissionWorld w(o);
    w.engine.prefs().SetInt("_Gold", 10);
    w.Frames(2);
    w.session->GameCompelteWin();
    w.multiplier->rewardGiven = true;
    w.loader().GotoNextLevel();
    EXPECT_EQ(w.Stored("_Gold"), 10);
    EXPECT_EQ(w.Stored("SS_MN"), 5);
    w.loader().GotoNextLevel();
    w.loader().RateUsYes();
    w.Run(0.5);
    EXPECT_EQ(w.Stored("SS_MN"), 5);
}

// The prompt is matched against LevelNo, not the stored level: 4 is stored, LevelNo is 5, so only
// a setting of 5 brings it up. The level advances either way.
TEST(Advance, TheReviewPromptComesOnItsLevelOnly) {
    for (int rateUs : {5, 6}) {
        WorldOptions o;
        o.storedLevel = 4;  // LevelNo 5
        o.rateUsLevel = rateUs;
        MissionWorld w(o);
        w.Frames(2);
        w.loader().GoToNextLevel_Delayed();
        EXPECT_EQ(w.review->UserRated(), rateUs == 5);
        EXPECT_EQ(w.Stored("SS_MN"), 5);
    }
}

TEST(Advance, ALoadedInterstitialIsReportedWithTheNextButton) {
    for (bool loaded : {false, true}) {
        MissionWorld w;
        w.ads->interstitialLoaded = loaded;
        w.Frames(2);
        w.loader().GoingToNextLevel();
        EXPECT_EQ(w.Count("SendActions normal 1 InterstitialAd,WinScreen_NextButton"),
                  loaded ? 1 : 0);
    }
}

// Level 9 is the last, so skipping it stores 10 and opens the main menu with the flag at 1;
// skipping level 2 goes straight to the controller for level 3 with the flag at 0. Two calls in a
// row raise the level once.
TEST(Advance, SkippingALostMissionByVideoAdvancesWithoutCoinsOrAds) {
    for (int stored : {2, 9}) {
        WorldOptions o;
        o.storedLevel = stored;
        MissionWorld w(o);
        w.engine.prefs().SetInt("_Gold", 5);
        w.Frames(2);
        w.session->GameCompelteDefeat();
        w.Take();
        w.loader().GoingToNextLevelAfterVideo();
        w.loader().GoingToNextLevelAfterVideo();
        w.Frames(1);
        EXPECT_EQ(w.Stored("SS_MN"), stored + 1);
        EXPECT_EQ(w.Stored("_Gold"), 5);
        EXPECT_EQ(w.Stored("MissionToMenu"), stored + 1 < 10 ? 0 : 1);
        EXPECT_EQ(LoadedFixedScene(w), stored + 1 < 10 ? 37 : 1);
        EXPECT_EQ(w.Count("GameEnd_Call_ShowAds"), 0);
    }
}

// Coins belong to the mission and are paid once, 200 + 70, but reports belong to the press, so two
// presses of Retry give two of each.
TEST(Retry, PaysTheDefeatCoinsOnceKeepsTheLevelAndReports) {
    WorldOptions o;
    o.storedLevel = 7;
    MissionWorld w(o);
    w.engine.prefs().SetInt("_Gold", 200);
    w.Frames(2);
    w.session->GameCompelteDefeat();
    w.Take();
    w.loader().GotoNextLevel();  // a victory button after a defeat pays nothing
    w.loader().ResetLevel();
    w.loader().ResetLevel();
    EXPECT_EQ(w.Stored("_Gold"), 200 + 70);
    EXPECT_EQ(w.Stored("SS_MN"), 7);
    EXPECT_EQ(w.Count("SendActions normal 7 InterstitialAd,RetryButton"), 2);
    EXPECT_EQ(w.Count("SendActions normal 7 FailedScreen,RetryButton"), 2);
    w.Frames(1);
    EXPECT_EQ(LoadedFixedScene(w), 37);
}

// Unlike advancing to the menu, which writes 1, leaving keeps "MissionToMenu" as it was. Each way
// out gets its own world, since using one replaces the scene.
TEST(Leave, TheMenuButtonsKeepTheLevelAndTheMenuFlag) {
    for (auto leave : {&AddtiveScript::GotoMainMenu, &AddtiveScript::GotoMainMenuSettingButton,
                       &AddtiveScript::GotoMainMenuLosePanelBtn}) {
        WorldOptions o;
        o.storedLevel = 5;
        MissionWorld w(o);
        w.engine.prefs().SetInt("MissionToMenu", 0);
        w.Frames(2);
        (w.loader().*leave)();
        w.Frames(1);
        EXPECT_EQ(w.Stored("SS_MN"), 5);
        EXPECT_EQ(w.Stored("MissionToMenu"), 0);
        EXPECT_EQ(LoadedFixedScene(w), 1);
    }
}

}  // namespace
}  // namespace mission_test
