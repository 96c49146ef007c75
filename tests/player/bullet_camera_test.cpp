// The bullet camera: flight zones, warning haptics, arrival, and every way a flight can end.
#include <gtest/gtest.h>

#include "player_world.h"

namespace player_test {
namespace {

using platform::Quat;

/// A flight from `from` toward `target`, as the firing system starts one.
slowmobullet& Launch(PlayerWorld& w, GameObject& target, Vec3 from, bool breakable = false,
                     game::core::EnemyStatusPort* enemy = nullptr) {
    // The copy gets its target, flags and distance before SetActive(true), so the flight starts
    // fully set up. The returned reference dies with the bullet: a test that looks at the flight's
    // end must take a Ref, or fetch the camera, beforehand.
    GameObject& copy = w.engine.Instantiate(w.bullet->gameObject(), from, Quat::Identity());
    auto* b = copy.GetComponent<slowmobullet>();
    b->target = RefTo(target);
    b->IsbreakAble = breakable;
    // Without an enemy the bullet has a plain object as its target and nobody to kill, which is
    // enough for the zone and haptic tests.
    if (enemy) {
        b->targetEnemyStatus = RefTo(*enemy);
        b->deathCameraPos = enemy->DeathCamTrans;
    }
    // Takes no argument, so the target has to be on the bullet already. The distance at launch is
    // what the half-way zone is measured from.
    b->SetTargetPointDistance();
    copy.SetActive(true);
    return *b;
}

// speed / fps is the distance covered in one frame, and it decides whether any frame lands inside
// the split zone.
struct ZoneCase {
    const char* name;
    double fps;
    float speed;
    float distance;
    bool breakable;
    bool splits;
};

class FlightZones : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(FlightZones, TheSplitComesInTheZoneHalfWayOrNotAtAll) {
    const ZoneCase c = GetParam();
    PlayerWorld w;
    GameObject& target = w.engine.CreateObject("Target");
    target.transform().SetPosition({0, 0, c.distance});
    slowmobullet& b = Launch(w, target, {0, 0, 0}, c.breakable);
    b.speed = c.speed;
    platform::Ref<slowmobullet> ref = RefTo(b);
    float splitAt = -1;
    // The Ref turns false when the bullet is destroyed, which ends the loop. The bound of 2000
    // frames makes a bullet that never arrives fail the test rather than hang it.
    for (int i = 0; i < 2000 && ref; ++i) {
        // Read before the frame runs, so the change of the flag marks the exact frame of the split
        // and the distance is taken at that frame's end.
        const bool before = ref->MidSplited;
        w.engine.RunFrames(1, c.fps);
        if (ref && !before && ref->MidSplited)
            splitAt =
                platform::Distance(ref->transform().position(), target.transform().position());
    }
    EXPECT_FALSE(ref) << "the bullet arrived and went";
    if (c.splits) {
        // TotalDistance x 0.5 - 1.7 <= d < TotalDistance x 0.5.
        EXPECT_GE(splitAt, c.distance * 0.5f - 1.7f);
        EXPECT_LT(splitAt, c.distance * 0.5f);
    } else {
        // The starting value of -1 is no possible distance, so it stands for "never split".
        EXPECT_EQ(splitAt, -1.f);
    }
}

// For 20 m the zone is 8.3 <= d < 10. Steps of 0.5 m first land in it at 9.5, steps of 1 m at 9
// and steps of 1.5 m at 9.5. Steps of 4 m go from 12 to 8 and miss it. The 2.4 m flight does pass
// its half-way point of 1.2 m slowly, yet must not split.
INSTANTIATE_TEST_SUITE_P(
    Table, FlightZones,
    ::testing::Values(ZoneCase{"At60fpsHalfAMetreAFrame", 60, 30, 20, true, true},
                      ZoneCase{"At30fpsAMetreAFrame", 30, 30, 20, true, true},
                      ZoneCase{"At60fps1_5MetresAFrame", 60, 90, 20, true, true},
                      // 2 m a frame from 20 m: 10 is not below 10, 8 is below 8.3.
                      ZoneCase{"At60fpsTwoMetresAFrameJumpsTheZone", 60, 120, 20, true, false},
                      ZoneCase{"At30fpsFourMetresAFrameJumpsTheZone", 30, 120, 20, true, false},
                      ZoneCase{"CloserThan2_5NeverSplits", 60, 1, 2.4f, true, false},
                      ZoneCase{"AnUnbreakableBulletNeverSplits", 60, 30, 20, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BulletCamera, TheWarningHapticFiresAtMostOnceEveryWarningDelay) {
    PlayerWorld w;
    w.engine.prefs().SetInt("_Vibration", 1);
    GameObject& target = w.engine.CreateObject("Target");
    // Starting at 1.9 m keeps the whole flight within the 2 m where the warnings come.
    target.transform().SetPosition({0, 0, 1.9f});
    slowmobullet& b = Launch(w, target, {0, 0, 0});
    b.speed = 0.5f;  // about 3.8 s within 2 m
    w.engine.RunFor(5);
    std::vector<double> times;
    for (const auto& e : w.engine.Module<platform::Haptics>().recent())
        if (e.type == platform::HapticType::SoftImpact) times.push_back(e.time);
    // At least four entries are needed for the spacing check to mean something; with an empty list
    // the loop below would pass without comparing anything. The small tolerance there absorbs
    // rounding in the summed frame times.
    ASSERT_GE(times.size(), 4u);
    for (size_t i = 1; i < times.size(); ++i)
        EXPECT_GE(times[i] - times[i - 1], 0.5 - 1e-6);
}

TEST(BulletCamera, TheFlightHidesThePlayScreensAndArrivalKillsCountsTheHeadAndRestoresThem) {
    PlayerWorld w;
    auto& enemy = w.Enemy("Soldier", {0, 0, 12});
    w.Frames(1);
    GameObject* head = w.engine.Find("SoldierHead");
    slowmobullet& b = Launch(w, *head, {0, 1.6f, 0}, true, &enemy);
    // Fetched before arrival because the camera is let go and outlives the bullet that holds the
    // reference to it.
    platform::Camera* camera = b.BulletCamera.get();
    platform::Ref<GameObject> bulletObject = RefTo(b.gameObject());
    EXPECT_TRUE(w.flying());
    EXPECT_FALSE(w.session->GamplayUI->activeSelf());
    EXPECT_FALSE(w.session->FireButton->activeSelf());
    EXPECT_FALSE(w.scope->enabled());
    EXPECT_TRUE(w.session->MainPanal->activeSelf()) << "CanvesLocker(true)";
    ASSERT_TRUE(w.engine.time().timeScale() == 1.f);
    // Stops as soon as the kill is recorded, so the checks below see the moment of the hit and the
    // later times count from there.
    w.engine.RunFor(3, 60, [&] { return !w.calls.empty(); });
    EXPECT_EQ(w.calls, (Calls{"KillEnemy Soldier true false 0"}));
    EXPECT_EQ(w.session->TotalHeadShots, 1);
    EXPECT_FALSE(w.flying());
    // The camera watches from the death point, released, on its self-destruct.
    EXPECT_EQ(camera->transform().parent(), nullptr);
    // The enemy stands at z = 12, so this point is 1.5 to the side, 1.8 up and 2 in front of it,
    // on the side the bullet came from.
    EXPECT_TRUE(platform::ApproxEqual(camera->transform().position(), Vec3{1.5f, 1.8f, 10}, 0.01f));
    EXPECT_TRUE(camera->GetComponent<platform::SelfDestruct>()->enabled());
    w.Frames(1);
    EXPECT_FALSE(bulletObject) << "the bullet is destroyed";
    // The two runs bracket the 2 s delay: still hidden after about 1.9 s, shown again after about
    // 2.1 s.
    w.engine.RunFor(1.9);
    EXPECT_FALSE(w.session->GamplayUI->activeSelf());
    w.engine.RunFor(0.2);
    EXPECT_TRUE(w.session->GamplayUI->activeSelf()) << "2 s of real time after the hit";
    EXPECT_TRUE(w.scope->enabled());
}

TEST(BulletCamera, AttachedToTheEnemyTheCameraStaysAndTheScreensAreNotRestored) {
    PlayerWorld w;
    auto& enemy = w.Enemy("Soldier", {0, 0, 6});
    w.Frames(1);
    GameObject* body = w.engine.Find("SoldierBody");
    slowmobullet& b = Launch(w, *body, {0, 1.6f, 0}, false, &enemy);
    // Set on the copy after launch but before any frame runs, so the whole flight has it.
    b.AttachedtoEnemy = true;
    platform::Camera* camera = b.BulletCamera.get();
    w.engine.RunFor(2, 60, [&] { return !w.calls.empty(); });
    ASSERT_EQ(w.calls.size(), 1u);
    // Here the camera ends as a child of the body that was hit, where the test above expects it to
    // have no parent.
    EXPECT_EQ(camera->transform().parent(), &body->transform());
    EXPECT_EQ(w.session->TotalHeadShots, 0) << "a body hit";
    // 3 s is well past the 2 s restore delay, so a restore that had been scheduled would show by
    // now.
    w.engine.RunFor(3);
    EXPECT_FALSE(w.session->GamplayUI->activeSelf());
}

// The interruption is a plain function pointer, so the table's lambdas cannot capture and must
// reach everything through their parameters.
struct EndCase {
    const char* name;
    /// Ends the flight early, by what happens to it in flight.
    void (*interrupt)(PlayerWorld&, GameObject& target, slowmobullet&);
};

class FlightEnds : public ::testing::TestWithParam<EndCase> {};

TEST_P(FlightEnds, EveryEndRestoresWhatTheFlightSwitchedOff) {
    const EndCase c = GetParam();
    PlayerWorld w;
    w.engine.prefs().SetInt("_Vibration", 0);
    // 40 m is far enough for the bullet to be still in flight when it is interrupted after 10
    // frames; an arrival would record a kill and fail the check on w.calls.
    auto& enemy = w.Enemy("Soldier", {0, 0, 40});
    w.Frames(1);
    GameObject* body = w.engine.Find("SoldierBody");
    GameObject& hint = w.Panel("SlowMoHint", false);
    // Set on the bullet that Launch copies, so it must come before Launch for the copy to carry
    // the hint.
    w.bullet->SlowMoTutorial = true;
    w.bullet->SlowMoTutorialText = RefTo(hint);
    slowmobullet& flight = Launch(w, *body, {0, 1.6f, 0}, false, &enemy);
    platform::Ref<GameObject> bulletObject = RefTo(flight.gameObject());
    w.Frames(10);
    EXPECT_TRUE(hint.activeSelf());
    w.engine.time().SetTimeScale(0.5f);  // as during an after-kill slow motion
    c.interrupt(w, *body, flight);
    w.Frames(2);
    EXPECT_FALSE(w.flying());
    EXPECT_FALSE(bulletObject);
    EXPECT_FALSE(hint.activeSelf());
    EXPECT_TRUE(w.calls.empty()) << "nobody is left to kill";
    // The play screens come back after the same 2 s delay as on a normal hit, while the hint and
    // the flying state are already cleared within two frames.
    w.engine.RunFor(2.1);
    EXPECT_TRUE(w.session->GamplayUI->activeSelf());
    EXPECT_TRUE(w.session->FireButton->activeSelf());
    EXPECT_TRUE(w.scope->enabled());
}

// The two ends take different paths. When the target goes, the bullet is still there to notice and
// clean up. When the bullet itself is destroyed it has no later frame, so the restoring has to
// come from its removal.
INSTANTIATE_TEST_SUITE_P(
    Table, FlightEnds,
    ::testing::Values(
        // A blast or a spawner removes the target during the flight.
        EndCase{"TheTargetVanishes",
                [](PlayerWorld& w, GameObject& target, slowmobullet&) {
                    // The target is the soldier's body, so its parent is destroyed to remove the
                    // whole enemy and not just one part.
                    w.engine.Destroy(target.transform().parent()->gameObject());
                }},
        EndCase{"TheBulletIsRemoved", [](PlayerWorld& w, GameObject&,
                                         slowmobullet& b) { w.engine.Destroy(b.gameObject()); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BulletCamera, AVanishedTargetPutsTheTimeScaleBackAndReleasesTheCamera) {
    PlayerWorld w;
    auto& enemy = w.Enemy("Soldier", {0, 0, 40});
    w.Frames(1);
    GameObject* body = w.engine.Find("SoldierBody");
    slowmobullet& flight = Launch(w, *body, {0, 1.6f, 0}, false, &enemy);
    // A Ref and not a raw pointer, because the camera's survival is itself under test: if it were
    // destroyed with the bullet, the ASSERT below would fail cleanly.
    platform::Ref<platform::Camera> camera = flight.BulletCamera;
    w.Frames(5);
    w.engine.time().SetTimeScale(0.5f);
    w.engine.Destroy(enemy.gameObject());
    w.Frames(2);
    // The scale was set to 0.5 from outside the bullet, and losing the target must still put it
    // back to 1.
    EXPECT_EQ(w.engine.time().timeScale(), 1.f);
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->transform().parent(), nullptr);
    EXPECT_TRUE(camera->GetComponent<platform::SelfDestruct>()->enabled());
}

TEST(BulletCamera, TheLastBulletAtTheLastEnemyNeverOpensTheReviveCountdown) {
    PlayerWorld w;
    // One enemy and one bullet: the shot empties the magazine while the enemy is still alive and
    // the bullet in the air, the moment when the game could wrongly count the player as out of
    // chances.
    w.session->EnemysLeft = 1;
    w.session->TotalBullets = 1;
    w.Enemy("Soldier", {0, 0, 20});
    w.Frames(1);
    w.ScopeUp();
    // Aims at the centre of the body, 0.8 above the enemy's feet, so the shot has a target and
    // starts a flight.
    w.AimAt({0, 0.8f, 20});
    w.firingClass().FirstPress = false;
    w.script().HoldButton("Fire1", 1);
    w.Frames(3);
    // These two checks prove the risky state was really reached, zero bullets with a flight under
    // way. Without them the panel check could pass because no shot was fired.
    EXPECT_EQ(w.session->TotalBullets, 0);
    EXPECT_TRUE(w.flying());
    EXPECT_FALSE(w.session->ChancePanal->activeSelf());
}

}  // namespace
}  // namespace player_test
