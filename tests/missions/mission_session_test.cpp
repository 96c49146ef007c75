// The mission session: bullets and the revive chance, the two endings with their coins, screens,
// sounds and reports, the every-third-victory boost, the after-kill slow motion and the
// hand-offs the later mission pieces use.
#include <gtest/gtest.h>

#include "game/core/audio_manager.h"
#include "mission_world.h"
#include "platform/indicators/indicators.h"

namespace mission_test {
namespace {

using game::core::SlowMoBulletPort;

// The tests drive one mission session at a time through its public fields and methods and read the
// results from its panels and texts, the stored values and the world's call log. Each test fills a
// WorldOptions first, because the MissionWorld constructor builds and wakes the whole scene from
// it. A few frames then let the session start before the test sets counters or calls an ending.
// Time moves only through Frames and Run, so delayed steps such as bonuses, screens and ads are
// checked by running to just before and just after their moment. The fixture itself holds no
// state.
class SessionTest : public ::testing::Test {};

// ---- bullets ---------------------------------------------------------------------------------

struct BulletCase {
    int level;
    bool remoteUnlimited;
    int bullets;
    int enemiesLeft;
    // Copied to the class-level lstbult flag; while it is set, an empty magazine opens no revive
    // chance.
    bool flight;
    bool unlimited;
    // Expected both as the colour of the count and as the more-bullets button being shown; the two
    // go together.
    bool red;
    // Expected of the revive panel and of the main panel, which has to be visible for the revive
    // panel to be used.
    bool chance;
};

class BulletDisplay : public ::testing::TestWithParam<BulletCase> {};

// The counters are written straight into the session after it has started, so SetBulletText alone
// decides what the later checks see.
TEST_P(BulletDisplay, ColourButtonAndTheReviveChance) {
    const BulletCase c = GetParam();
    WorldOptions o;
    o.storedLevel = c.level;
    o.unlimitedBullets = c.remoteUnlimited;
    MissionWorld w(o);
    w.Frames(2);
    GameManager& s = *w.session;
    EXPECT_EQ(s.UnlimitedBullets, c.unlimited);
    EXPECT_EQ(s.BulletUnlimitedIcon->activeSelf(), c.unlimited);
    EXPECT_EQ(s.BulletText->gameObject().activeSelf(), !c.unlimited);
    // The world builds this panel active. Hiding it here means that finding it active afterwards
    // shows the revive chance switched it on, and finding it hidden shows nothing else did.
    s.MainPanal->SetActive(false);
    s.TotalBullets = c.bullets;
    s.EnemysLeft = c.enemiesLeft;
    SlowMoBulletPort::Class(w.engine).lstbult = c.flight;
    s.SetBulletText();
    // With unlimited bullets the text object is hidden and the icon stands in its place, so text,
    // colour and button are checked only for counted levels.
    if (!c.unlimited) {
        EXPECT_EQ(s.BulletText->text, "X " + std::to_string(c.bullets));
        EXPECT_EQ(s.BulletText->color, c.red ? platform::Color::Red() : platform::Color::Green());
        EXPECT_EQ(s.MoreBulletsBtnGameplay->activeSelf(), c.red);
    }
    EXPECT_EQ(s.ChancePanal->activeSelf(), c.chance);
    EXPECT_EQ(s.MainPanal->activeSelf(), c.chance);
}

// Two and three bullets lie on either side of the change from red to green. The row with level 6,
// no bullets, one enemy and no flight is the only one that opens the chance; the two rows after it
// each change one condition, enemies left or flight, and that is enough to keep it closed.
INSTANTIATE_TEST_SUITE_P(
    Cases, BulletDisplay,
    ::testing::Values(
        // Levels 1 to 5 count bullets but never open the revive chance.
        BulletCase{3, false, 0, 4, false, true, false, false},
        BulletCase{5, false, -2, 1, false, true, false, false},
        // The remote flag makes every level unlimited.
        BulletCase{9, true, 0, 2, false, true, false, false},
        BulletCase{6, false, 2, 3, false, false, true, false},
        BulletCase{6, false, 3, 3, false, false, false, false},
        BulletCase{6, false, 0, 1, false, false, true, true},
        // The last bullet killed the last enemy, or the bullet camera is still flying.
        BulletCase{6, false, 0, 0, false, false, true, false},
        BulletCase{6, false, 0, 1, true, false, true, false}));

// Level 8 counts its bullets, so the text is in use: 1 + 3 gives "X 4" without a separate
// SetBulletText call from the test.
TEST_F(SessionTest, BulletsRewardAddsThreeAndRefreshes) {
    WorldOptions o;
    o.storedLevel = 8;
    MissionWorld w(o);
    w.Frames(2);
    w.session->TotalBullets = 1;
    w.session->BulletsReward();
    EXPECT_EQ(w.session->TotalBullets, 4);
    EXPECT_EQ(w.session->BulletText->text, "X 4");
}

// The base object is built hidden, so the first check needs session code to have shown it.
TEST_F(SessionTest, EnemyTextShowsKillsOfTotal) {
    MissionWorld w;
    w.Frames(1);
    w.session->TotalKills = 3;
    w.session->TotalEnemys = 7;
    w.session->SetEnemyText();
    EXPECT_TRUE(w.session->EnemyTextBase->activeSelf());
    EXPECT_EQ(w.session->EnemyText->text, "3/7");
}

// ---- endings and coins -----------------------------------------------------------------------

struct PayoutCase {
    // Becomes the suffix of the generated test name, so it must be unique within the suite and
    // made of letters, digits or underscores.
    const char* name;
    int headShots;
    int explosions;
    // Victories stored since the last boost; 2 or more makes this victory a boosted one.
    int winCountBefore;
    int winMoney;  // after the ending's bonus
    bool boosted;
    // A plain victory adds one to the count, a boosted one sets it back to 0.
    int winCountAfter;
};

class VictoryPayout : public ::testing::TestWithParam<PayoutCase> {};

// Each case plays one victory from a base reward of 100 and follows it through to the stored
// coins. The world sets 10 coins per head shot and 20 per explosion, so two head shots and one
// explosion give 100 + 20 + 20 = 140.
TEST_P(VictoryPayout, BonusesBoostAndWinCount) {
    const PayoutCase c = GetParam();
    WorldOptions o;
    o.storedLevel = 1;
    o.winMoney = [](int) { return 100; };
    MissionWorld w(o);
    // Both values are stored before the first frame, so the session starts up with them in place.
    w.engine.prefs().SetInt("WinCount", c.winCountBefore);
    w.engine.prefs().SetInt("_Gold", 30);
    w.Frames(2);
    GameManager& s = *w.session;
    for (int i = 0; i < c.headShots; ++i)
        s.AddSetTotalHeadShots();
    // The shot counters must be complete before the ending is called: a victory adds its bonus at
    // once, unlike a defeat, which adds it seconds later.
    s.TotalExplotionShots = c.explosions;
    s.GameCompelteWin();
    EXPECT_EQ(s.MissionWinMoney, c.winMoney);
    EXPECT_EQ(w.Stored("WinCount"), c.winCountAfter);
    EXPECT_EQ(w.multiplier->additionValue, c.boosted ? 1 : 0);
    EXPECT_EQ(s.RewardClaimBtn->sprite.assetName, c.boosted ? "claim_boosted" : "");
    // The second picture is checked, so replacing just the first entry of the list would not be
    // enough.
    EXPECT_EQ(s.RewardImg[1]->sprite.assetName, c.boosted ? "zone1_boosted" : "");
    EXPECT_TRUE(GameManager::Class(w.engine).IsGameEnd);
    EXPECT_TRUE(GameManager::Class(w.engine).IsGameWon);
    EXPECT_TRUE(s.WinPanalObj->activeSelf());
    EXPECT_TRUE(s.MainPanal->activeSelf());
    EXPECT_FALSE(s.PlayerCanves->activeSelf());
    EXPECT_FALSE(s.HUDUI->activeSelf());
    // The header still shows the 30 coins held before the mission; the reward is not in the stored
    // total until the player leaves.
    EXPECT_EQ(s.WHeaderMoney->text, "30");
    EXPECT_EQ(w.Count("SendLevelEnd 0 normal"), 1);
    // Next pays exactly the reward shown.
    w.loader().GotoNextLevel();
    // For the 140 case this is 30 + 140 = 170.
    EXPECT_EQ(w.Stored("_Gold"), 30 + c.winMoney);
}

// The count goes 0 to 1, 1 to 2, and from 2 back to 0 with the boost. The row starting at 9 shows
// that the boost needs a count of at least 2, not exactly 2, so a count that has run past the
// limit recovers.
INSTANTIATE_TEST_SUITE_P(
    Cases, VictoryPayout,
    ::testing::Values(PayoutCase{"plain", 0, 0, 0, 100, false, 1},
                      PayoutCase{"headShotsAndExplosion", 2, 1, 0, 140, false, 1},
                      PayoutCase{"explosionsOnly", 0, 3, 1, 160, false, 2},
                      PayoutCase{"thirdVictoryBoosted", 1, 0, 2, 110, true, 0},
                      PayoutCase{"staleCountStillBoosts", 0, 0, 9, 100, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Every mission gets a new world, so the count is handed on by hand as the stored value would be
// between missions.
TEST_F(SessionTest, EveryThirdVictoryIsBoostedAndDefeatsDoNotCount) {
    std::vector<bool> boosted;
    int carried = 0;  // "WinCount" as the last mission left it
    for (const char* result : {"W", "L", "W", "W", "L", "W", "W", "W"}) {
        MissionWorld w;
        w.engine.prefs().SetInt("WinCount", carried);
        w.Frames(2);
        if (result[0] == 'W') {
            w.session->GameCompelteWin();
            // Only victories add an entry: eight missions with two defeats leave six entries, and
            // the third and sixth are boosted.
            boosted.push_back(w.multiplier->additionValue == 1);
        } else {
            w.session->GameCompelteDefeat();
        }
        carried = w.Stored("WinCount");
    }
    EXPECT_EQ(boosted, (std::vector<bool>{false, false, true, false, false, true}));
}

// The money is followed through time: 40 when the results appear, 40 + 2 × 10 + 1 × 20 = 80 after
// the bonus, and 500 + 80 = 580 once Retry pays it.
TEST_F(SessionTest, DefeatShowsItsScreenAddsTheBonusLaterAndRetryPaysIt) {
    WorldOptions o;
    o.storedLevel = 7;
    o.loseMoney = [](int) { return 40; };
    o.adOnNextBtn = true;
    MissionWorld w(o);
    w.engine.prefs().SetInt("_Gold", 500);
    w.Frames(2);
    GameManager& s = *w.session;
    s.TotalHeadShots = 2;
    s.TotalExplotionShots = 1;
    s.TotalKills = 4;
    // Puts the player in the scope view, so the checks below can see the ending switch back to the
    // other camera.
    w.gunCamera->gameObject().SetActive(true);
    s.GameCompelteDefeat();
    EXPECT_TRUE(GameManager::Class(w.engine).IsGameEnd);
    EXPECT_FALSE(GameManager::Class(w.engine).IsGameWon);
    EXPECT_TRUE(s.LosePanalObj->activeSelf());
    EXPECT_TRUE(w.backCamera->gameObject().activeSelf());
    EXPECT_FALSE(w.gunCamera->gameObject().activeSelf());
    // The game-over interstitial comes at once on a defeat.
    EXPECT_EQ(w.Count("ShowIntersitial ShowAdsonGameover 1 true true"), 1);
    EXPECT_EQ(w.Count("SendLevelEnd 1 normal"), 1);
    // Late enough for the result counters to have stopped rolling, yet before the bonus is added.
    w.Run(2.5);
    EXPECT_TRUE(s.LoseVFXPanalObj->activeSelf());
    EXPECT_EQ(s.LKills->text, "4");
    EXPECT_EQ(s.LMoney->text, "40");  // the counter shows the money before the bonus
    EXPECT_EQ(s.MissionLoseMoney, 40);
    // Now 4.6 seconds after the defeat, past the moment at which the bonus is added.
    w.Run(2.1);
    EXPECT_EQ(s.MissionLoseMoney, 40 + 20 + 20);
    // The header counts the reward in before it is stored; the stored coins change when Retry is
    // pressed.
    EXPECT_EQ(s.LHeaderMoney->text, "580");
    w.loader().ResetLevel();
    EXPECT_EQ(w.Stored("_Gold"), 580);
}

TEST_F(SessionTest, RetryBeforeTheDefeatBonusPaysWithoutIt) {
    WorldOptions o;
    o.storedLevel = 7;
    o.loseMoney = [](int) { return 40; };
    MissionWorld w(o);
    w.Frames(2);
    w.session->TotalHeadShots = 3;
    w.session->GameCompelteDefeat();
    // Three seconds is still before the bonus. The three head shots would have added 30, but Retry
    // pays the 40 that stands at that moment.
    w.Run(3);
    w.loader().ResetLevel();
    EXPECT_EQ(w.Stored("_Gold"), 40);
}

TEST_F(SessionTest, VictoryWaitsForTheInterstitialAndCountsUpTheResults) {
    WorldOptions o;
    o.storedLevel = 2;
    o.adOnNextBtn = true;
    o.winMoney = [](int) { return 90; };
    MissionWorld w(o);
    w.Frames(2);
    w.session->TotalKills = 5;
    w.session->GameCompelteWin();
    // Stops while the counters are still rolling, just after the results screen has opened.
    w.Run(2.05);
    EXPECT_TRUE(w.session->WinVFXPanalObj->activeSelf());
    // Ten rolling steps of 8 ms of game time, then the real figures.
    const std::string rolling = w.session->WKills->text;
    // Rolling figures have three digits, so the real count of 5 cannot be taken for one of them.
    EXPECT_GE(std::stoi(rolling), 100);
    EXPECT_LE(std::stoi(rolling), 999);
    w.Run(0.3);
    EXPECT_EQ(w.session->WKills->text, "5");
    EXPECT_EQ(w.session->WMoney->text, "90");
    // A defeat asks for this ad at once; a victory has still not asked 2.35 seconds in, and has
    // done so by 5.65 seconds.
    EXPECT_EQ(w.Count("ShowIntersitial ShowAdsonGameover 1 true true"), 0);
    w.Run(3.3);
    EXPECT_EQ(w.Count("ShowIntersitial ShowAdsonGameover 1 true true"), 1);
}

// The mission counts as ended from the hit on, while the defeat screen and its report follow after
// the delay.
TEST_F(SessionTest, HostagePanelAtOnceDefeatTwoAndAHalfSecondsLater) {
    WorldOptions o;
    o.storedLevel = 7;
    MissionWorld w(o);
    w.Frames(2);
    // Out of bullets: the revive chance is up when the hostage is hit.
    w.session->TotalBullets = 0;
    w.session->EnemysLeft = 1;
    w.session->SetBulletText();
    ASSERT_TRUE(w.session->ChancePanal->activeSelf());
    w.session->HostageLose();
    EXPECT_TRUE(GameManager::Class(w.engine).IsGameEnd);
    EXPECT_TRUE(w.session->HostageLosePanal->activeSelf());
    EXPECT_FALSE(w.session->LosePanalObj->activeSelf());
    // 2.4 and then 2.55 seconds enclose the delay of two and a half seconds without depending on
    // the exact frame.
    w.Run(2.4);
    EXPECT_FALSE(w.session->LosePanalObj->activeSelf());
    w.Run(0.15);
    EXPECT_TRUE(w.session->LosePanalObj->activeSelf());
    // The revive panel that was open at the hit must be gone, or it would lie over the defeat
    // screen.
    EXPECT_FALSE(w.session->ChancePanal->activeSelf());
    EXPECT_EQ(w.Count("SendLevelEnd 1 normal"), 1);
    // The countdown running out afterwards declines the revive: no second defeat.
    w.session->GameCompelteDefeat();
    EXPECT_EQ(w.Count("SendLevelEnd 1 normal"), 1);
}

// ---- a mission ends once -----------------------------------------------------------------------

using Step = void (GameManager::*)();

struct EndOnceCase {
    const char* name;
    // Pointers to session methods, called in this order with half a second between them.
    std::vector<Step> steps;
    bool won;
    int endReports;  // SendLevelEnd calls in all
};

class EndsOnce : public ::testing::TestWithParam<EndOnceCase> {};

// Whichever ending is called first must win: its screen stays, its report is the only one, and
// later calls change nothing.
TEST_P(EndsOnce, NoSecondEndingPayoutOrRevive) {
    const EndOnceCase& c = GetParam();
    WorldOptions o;
    o.storedLevel = 8;
    MissionWorld w(o);
    w.engine.prefs().SetInt("WinCount", 0);
    w.Frames(2);
    GameManager& s = *w.session;
    for (Step step : c.steps) {
        (s.*step)();
        // Half a second falls inside the hostage delay, so in "hostageThenWin" the victory arrives
        // while the defeat is still pending.
        w.Run(0.5);
    }
    // Gives a pending hostage defeat time to come through, so a late second ending would show up
    // in the checks.
    w.Run(3);
    EXPECT_EQ(s.IsWin, c.won);
    EXPECT_EQ(s.WinPanalObj->activeSelf(), c.won);
    EXPECT_EQ(s.LosePanalObj->activeSelf(), !c.won);
    // A victory paid twice would leave 2 here.
    EXPECT_EQ(w.Stored("WinCount"), c.won ? 1 : 0);
    // Both kinds of report are added up, so a second ending of the other kind would also be
    // noticed.
    EXPECT_EQ(w.Count("SendLevelEnd 0 normal") + w.Count("SendLevelEnd 1 normal"), c.endReports);
    // Out of bullets after the ending: no revive panel over the end screen.
    s.TotalBullets = 0;
    s.EnemysLeft = 2;
    s.SetBulletText();
    EXPECT_FALSE(s.ChancePanal->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Orders, EndsOnce,
    ::testing::Values(
        EndOnceCase{"winThenLose",
                    {&GameManager::GameCompelteWin, &GameManager::GameCompelteDefeat},
                    true,
                    1},
        EndOnceCase{"loseThenWin",
                    {&GameManager::GameCompelteDefeat, &GameManager::GameCompelteWin},
                    false,
                    1},
        EndOnceCase{
            "winTwice", {&GameManager::GameCompelteWin, &GameManager::GameCompelteWin}, true, 1},
        EndOnceCase{
            "hostageThenWin", {&GameManager::HostageLose, &GameManager::GameCompelteWin}, false, 1},
        EndOnceCase{
            "winThenHostage", {&GameManager::GameCompelteWin, &GameManager::HostageLose}, true, 1},
        EndOnceCase{
            "hostageTwice", {&GameManager::HostageLose, &GameManager::HostageLose}, false, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SessionTest, AVictoryPaysOnceWhateverButtonsAndCallbacksArrive) {
    WorldOptions o;
    o.storedLevel = 4;
    o.winMoney = [](int) { return 100; };
    MissionWorld w(o);
    w.Frames(2);
    w.session->GameCompelteWin();
    w.loader().GotoNextLevel_2X_Reward();
    w.loader().GotoNextLevel();  // Next while the 2X video is pending: refused
    w.ads->Grant();              // the video's reward pays, twice the reward
    w.loader().GotoNextLevel();  // Next again: already paid
    w.loader().ResetLevel();     // and a stray Retry, which would replay a won mission
    // The reward of 100 doubled, paid once.
    EXPECT_EQ(w.Stored("_Gold"), 200);
    w.Frames(1);
    EXPECT_FALSE(w.engine.scenes().GetSceneByBuildIndex(37));
    w.Run(2.2);
    // One step on from level 4, so the repeated presses have moved the player forward only once.
    EXPECT_EQ(w.Stored("SS_MN"), 5);
}

// ---- slow motion ------------------------------------------------------------------------------

TEST_F(SessionTest, TwoKillsHalfASecondApartGiveOneSlowMotionOfOneSecond) {
    MissionWorld w;
    w.Frames(2);
    std::vector<std::pair<double, float>> trace;
    // Measured in unscaled time, because slow motion stretches the scaled clock that is being
    // tested.
    const double t0 = w.engine.time().unscaledTime();
    w.session->NormalKillSlowMo();
    for (int i = 0; i < 120; ++i) {
        // Thirty frames at 60 per second put the second kill at 0.5 seconds, in the middle of the
        // slow motion begun by the first.
        if (i == 30) w.session->NormalKillSlowMo();
        w.Frames(1);
        trace.push_back({w.engine.time().unscaledTime() - t0, w.engine.time().timeScale()});
    }
    double slowFrom = -1, slowTo = -1;
    for (auto [t, scale] : trace) {
        // The first and the last sample at half speed mark the span; -1 means that none has been
        // seen yet.
        if (scale == 0.5f && slowFrom < 0) slowFrom = t;
        if (scale == 0.5f) slowTo = t;
    }
    EXPECT_NEAR(slowFrom, 0.25, 1.5 / 60);
    // If the second kill started its own slow motion, that would last until 0.5 + 0.25 + 1.0 =
    // 1.75 seconds and the span would be 1.5. The tolerance is one and a half frames.
    EXPECT_NEAR(slowTo - slowFrom, 1.0, 1.5 / 60);
    EXPECT_EQ(w.engine.time().timeScale(), 1.f);
    EXPECT_FALSE(w.session->SlomoMode);
}

enum class LeavePath { Retry, Next, Menu, SkipVideo, SceneUnload };

class LeaveDuringSlowMotion : public ::testing::TestWithParam<LeavePath> {};

TEST_P(LeaveDuringSlowMotion, TheNextSceneRunsAtNormalSpeed) {
    WorldOptions o;
    o.storedLevel = 4;
    MissionWorld w(o);
    w.Frames(2);
    w.session->NormalKillSlowMo();
    // Slow motion runs from about 0.25 to 1.25 seconds after the kill, so this stops inside it.
    w.Run(0.5);
    // Without half speed here the final check would pass without testing anything.
    ASSERT_EQ(w.engine.time().timeScale(), 0.5f);
    AddtiveScript& loader = w.loader();
    switch (GetParam()) {
        case LeavePath::Retry:
            loader.ResetLevel();
            break;
        case LeavePath::Next:
            loader.GoingToNextLevel();
            break;
        case LeavePath::Menu:
            loader.GotoMainMenu();
            break;
        case LeavePath::SkipVideo:
            loader.GoingToNextLevelAfterVideo();
            break;
        case LeavePath::SceneUnload:
            // The controller goes by any other way (a popup loading the menu by itself).
            w.engine.Destroy(w.session->gameObject());
            break;
    }
    w.Frames(1);
    EXPECT_EQ(w.engine.time().timeScale(), 1.f);
}

INSTANTIATE_TEST_SUITE_P(Paths, LeaveDuringSlowMotion,
                         ::testing::Values(LeavePath::Retry, LeavePath::Next, LeavePath::Menu,
                                           LeavePath::SkipVideo, LeavePath::SceneUnload));

// ---- screens and hand-offs ---------------------------------------------------------------------

TEST_F(SessionTest, CanvesLockerRespectsSettingsAndTheRevivePanel) {
    MissionWorld w;
    w.Frames(2);
    GameManager& s = *w.session;
    s.CanvesLocker(false);
    EXPECT_FALSE(s.MainPanal->activeSelf());
    // While the settings panel is open, a request to show the main panel is refused, so play
    // controls do not appear behind it.
    s.MainPanalSettings->SetActive(true);
    s.CanvesLocker(true);
    EXPECT_FALSE(s.MainPanal->activeSelf());
    s.MainPanalSettings->SetActive(false);
    s.CanvesLocker(true);
    // With the revive chance open the refusal works the other way: the main panel cannot be hidden
    // until the chance is closed again.
    s.ChanceIni(true);
    s.CanvesLocker(false);
    EXPECT_TRUE(s.MainPanal->activeSelf());
    s.ChanceIni(false);
    s.CanvesLocker(false);
    EXPECT_FALSE(s.MainPanal->activeSelf());
}

TEST_F(SessionTest, BulletCameraHidesThePlayScreensAndCamerasUntilTwoRealSecondsAfterItsHit) {
    MissionWorld w;
    w.Frames(2);
    GameManager& s = *w.session;
    // The session switches the cameras in this list by their enabled state and leaves their
    // objects active.
    s.InGameCameras = {RefTo(*w.backCamera), RefTo(*w.gunCamera)};
    s.ScreenRestingforSlowmoBullet(false);
    EXPECT_FALSE(s.GamplayUI->activeSelf());
    EXPECT_FALSE(s.FireButton->activeSelf());
    EXPECT_FALSE(w.backCamera->enabled());
    // At half speed two seconds of game time would take four real ones, so the screens returning
    // by 2.05 seconds shows that the wait uses real time.
    w.engine.time().SetTimeScale(0.5f);
    s.EnableScreens();
    w.Run(1.9);
    EXPECT_FALSE(s.HUDUI->activeSelf());
    w.Run(0.15);
    EXPECT_TRUE(s.HUDUI->activeSelf());
    EXPECT_TRUE(s.ScreenLockerPanal->activeSelf());
    EXPECT_TRUE(w.gunCamera->enabled());
}

TEST_F(SessionTest, EndScreensFollowTheRemoteFlag) {
    // Both values are tried, and each time one set of four screens must be on and the other off.
    for (bool test : {false, true}) {
        WorldOptions o;
        o.updateGameScreens = test;
        MissionWorld w(o);
        w.Frames(1);
        for (const char* name : {"winNormal", "winNormalNew", "loseNormal", "loseNormalNew"})
            EXPECT_EQ(w.screens[name]->activeSelf(), !test) << name;
        for (const char* name : {"winTest", "winTestNew", "loseTest", "loseTestNew"})
            EXPECT_EQ(w.screens[name]->activeSelf(), test) << name;
    }
}

// Adds nothing to the port; the test needs only a component that it can enable and disable.
class FakeFiring : public game::core::FiringSystemPort {};

TEST_F(SessionTest, TheScopeDrivesTheCancelButtonTheSidesAndTheIndicatorCamera) {
    MissionWorld w;
    GameManager& s = *w.session;
    auto& cancel = w.engine.CreateObject("Cancel");
    auto& side = w.engine.CreateObject("Side");
    s.CancelAimButton = RefTo(cancel);
    s.AutoMoveSides = {RefTo(side)};
    // Sits on the gun camera's object, so it becomes active and inactive together with the scope
    // view.
    auto& firing = w.gunCamera->gameObject().AddComponent<FakeFiring>();
    s.firingSystem = RefTo<game::core::FiringSystemPort>(firing);
    w.Frames(2);
    auto& indicators = w.engine.Module<platform::Indicators>();
    EXPECT_FALSE(cancel.activeSelf());
    EXPECT_FALSE(side.activeSelf());
    EXPECT_EQ(indicators.camera(), &w.backCamera->gameObject());
    w.gunCamera->gameObject().SetActive(true);
    w.Frames(1);
    EXPECT_TRUE(cancel.activeSelf());
    EXPECT_TRUE(side.activeSelf());
    EXPECT_EQ(indicators.camera(), &w.gunCamera->gameObject());
    firing.SetEnabled(false);  // active but not firing: the cancel button goes, the sides stay
    w.Frames(1);
    EXPECT_FALSE(cancel.activeSelf());
    EXPECT_TRUE(side.activeSelf());
}

TEST_F(SessionTest, AChestShotHandsTheKeyToTheBonusWithTheStoredLevel) {
    WorldOptions o;
    o.storedLevel = 6;
    MissionWorld w(o);
    w.Frames(2);
    w.session->ChestSetup();
    EXPECT_TRUE(w.session->HasChest);
    EXPECT_FALSE(w.session->ChestShot);
    auto& key = w.engine.CreateObject("KeyIcon");
    w.session->ChestIsShot(key.transform());
    EXPECT_TRUE(w.session->ChestShot);
    // The logged words are the icon's object name, the camera's object name and the stored level.
    EXPECT_EQ(w.Count("AddNewKey KeyIcon BackCamera 6"), 1);
}

TEST_F(SessionTest, ANewMissionClearsTheEndFlagsOfTheLast) {
    MissionWorld w;
    w.Frames(2);
    w.session->GameCompelteWin();
    ASSERT_TRUE(GameManager::Class(w.engine).IsGameEnd);
    // The next mission's session, in the same run.
    w.engine.Destroy(w.session->gameObject());
    // The old session is removed before the next one is created, because both use the class-level
    // state of the same engine.
    w.Frames(1);
    // None of the screens is wired to this session, so its start-up runs with those references
    // empty.
    auto& next = w.engine.CreateObject("NextSession").AddComponent<GameManager>();
    w.Frames(1);
    EXPECT_FALSE(GameManager::Class(w.engine).IsGameEnd);
    EXPECT_FALSE(GameManager::Class(w.engine).IsGameWon);
    EXPECT_EQ(GameManager::Class(w.engine).instance.get(), &next);
}

TEST_F(SessionTest, TwoRunsInOneProcessShareNoClassLevelState) {
    WorldOptions counted;
    counted.storedLevel = 8;  // bullets are counted down from level 6 on
    MissionWorld ended(counted);
    MissionWorld playing(counted);
    ended.Frames(2);
    playing.Frames(2);
    ended.session->GameCompelteWin();
    // Either this flag or the end flag of the finished run would block the revive chance if the
    // playing run shared it, which the last check would reveal.
    SlowMoBulletPort::Class(ended.engine).lstbult = true;
    EXPECT_TRUE(GameManager::Class(ended.engine).IsGameEnd);
    EXPECT_FALSE(GameManager::Class(playing.engine).IsGameEnd);
    EXPECT_FALSE(GameManager::Class(playing.engine).IsGameWon);
    EXPECT_FALSE(SlowMoBulletPort::Class(playing.engine).lstbult);
    EXPECT_EQ(GameManager::Class(ended.engine).instance.get(), ended.session);
    EXPECT_EQ(GameManager::Class(playing.engine).instance.get(), playing.session);
    // The playing run still runs out of bullets into its revive chance, untouched by the other.
    playing.session->TotalBullets = 0;
    playing.session->EnemysLeft = 1;
    playing.session->SetBulletText();
    EXPECT_TRUE(playing.session->ChancePanal->activeSelf());
}

}  // namespace
}  // namespace mission_test
