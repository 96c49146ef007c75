// After a miss every living soldier turns to the player and fires back for show; the on-screen
// markers over enemies follow the camera that is on screen, also while the scope is zoomed in.
#include <gtest/gtest.h>

#include "enemy_world.h"
#include "game/core/game_math.h"
#include "platform/animation/animator.h"
#include "platform/indicators/indicators.h"
#include "platform/indicators/off_screen_indicator_target.h"

namespace enemy_test {
namespace {

// The angle in degrees between where the enemy looks and where the player is. A soldier placed at
// (-12, 0, 30) facing -z starts about 22 degrees off, since atan(12 / 30) is 21.8.
float FacingError(EnemyStatus& enemy, GameObject& player) {
    return game::core::AngleBetween(enemy.transform().forward(),
                                    player.transform().position() - enemy.transform().position());
}

TEST(Awareness, AMissMakesEverySoldierTurnAndFireUntilItDies) {
    EnemyWorld w;
    EnemyStatus& left = w.Spawn("HumanSoldier", {-12, 0, 30});
    EnemyStatus& right = w.Spawn("HumanSoldier", {10, 0, 36});
    EnemyStatus& dummy = w.Spawn("TargetDummy", {0, 0, 40});
    w.PastProtection();
    const Quat dummyTurn = dummy.transform().rotation();
    // Taken before the shot; the check near the end expects neither that shot nor the soldiers'
    // fire to change it.
    const int bullets = w.session->TotalBullets;
    ASSERT_GT(FacingError(left, *w.rig), 10.f);

    w.ShootAt({0, 30, 100});  // into the sky
    ASSERT_TRUE(w.Missed());
    w.Frames(1);
    EXPECT_TRUE(left.EnemyAnimator()->GetBool("RifleReady"));
    EXPECT_TRUE(right.EnemyAnimator()->GetBool("RifleReady"));
    double faced = -1;
    // The callback runs along with the frames and ends the run when it returns true. It notes when
    // firing began and stops at the first flash, so the difference below is the delay between the
    // two, exact to about a frame.
    w.engine.RunFor(3, 60.0, [&] {
        if (faced < 0 && left.HumanFiring) faced = w.engine.time().time();
        return left.MuzzleFlash->activeSelf();
    });
    ASSERT_GE(faced, 0) << "it faced the player and started firing";
    EXPECT_LT(FacingError(left, *w.rig), 2.f);
    EXPECT_NEAR(w.engine.time().time() - faced, 1.2, 0.05) << "the first flash 1.2 s later";
    EXPECT_TRUE(w.Playing("EnemyFiring"));
    // 1.25 s lies just past the end of the first flash. Another 1.2 s makes 2.45 s, just inside
    // the second flash, which starts at 2.4 s.
    w.engine.RunFor(1.25);
    EXPECT_FALSE(left.MuzzleFlash->activeSelf()) << "a flash lasts 1.2 s";
    w.engine.RunFor(1.2);
    EXPECT_TRUE(left.MuzzleFlash->activeSelf()) << "and comes every 2.4 s";
    EXPECT_TRUE(right.HumanFiring);
    EXPECT_EQ(dummy.transform().rotation(), dummyTurn) << "a practice target never turns";

    // The fire is for show.
    w.engine.RunFor(5);
    EXPECT_EQ(w.session->TotalBullets, bullets);
    EXPECT_FALSE(game::core::GameManager::Class(w.engine).IsGameEnd);

    left.KillEnemy(false, false, game::core::PerkBulletType::None);
    const bool flashShown = left.MuzzleFlash->activeSelf();
    w.engine.RunFor(0.5);
    // Half a second is shorter than the 0.8 s after which a killed soldier is removed, so the
    // flash object must still exist here.
    ASSERT_TRUE(left.MuzzleFlash);
    EXPECT_EQ(left.MuzzleFlash->activeSelf(), flashShown) << "the loop ends with the death";
}

TEST(Awareness, ANewEnemyCalmsThoseThatHaveNotFacedThePlayerYet) {
    EnemyWorld w;
    EnemyStatus& soldier = w.Spawn("HumanSoldier", {-20, 0, 25});
    w.PastProtection();
    w.ShootAt({0, 30, 100});
    // Two frames are enough to notice the miss but not to finish a turn of nearly 39 degrees, so
    // the soldier is caught while still turning.
    w.Frames(2);
    ASSERT_FALSE(soldier.HumanFiring);
    EnemyStatus& newcomer = w.Spawn("HumanSoldier", {5, 0, 40});
    EXPECT_FALSE(w.Missed()) << "a new enemy starts unaware, and so do the others";
    // Sampled after the newcomer has appeared, so any later difference would mean that the turning
    // went on.
    const Quat turned = soldier.transform().rotation();
    w.engine.RunFor(2);
    EXPECT_EQ(soldier.transform().rotation(), turned) << "it stopped turning";
    EXPECT_FALSE(soldier.HumanFiring);
    EXPECT_FALSE(newcomer.HumanFiring);
}

TEST(Awareness, NothingActsOnceTheMissionHasEnded) {
    EnemyWorld w;
    EnemyStatus& soldier = w.Spawn("HumanSoldier", {-12, 0, 30});
    w.PastProtection();
    // The end is set before the miss, so no frame sees a miss in a running mission.
    game::core::GameManager::Class(w.engine).IsGameEnd = true;
    w.firingClass().PlayerMissed = true;
    const Quat before = soldier.transform().rotation();
    w.engine.RunFor(2);
    EXPECT_EQ(soldier.transform().rotation(), before);
    EXPECT_FALSE(soldier.HumanFiring);
    EXPECT_FALSE(soldier.HudObj->activeSelf()) << "markers go with the mission's end";
}

TEST(Markers, EachEnemyHasAMarkerThatFollowsTheZoomedScope) {
    EnemyWorld w;
    EnemyStatus& soldier = w.Spawn("HumanSoldier", {1.5f, 0, 40});
    w.PastProtection();
    auto* target = soldier.HudObj->GetComponent<platform::OffScreenIndicatorTarget>();
    ASSERT_NE(target, nullptr);
    auto& indicators = w.engine.Module<platform::Indicators>();
    w.ScopeUp();
    w.AimAt({0, 1.6f, 40});
    // The soldier stands 1.5 to the side of the aim, about 2 degrees, so its marker is off centre
    // and moves outwards as the view narrows. It stays visible even at 6 degrees, where half the
    // view is 3.
    for (float fov : {40.f, 15.f, 6.f}) {
        w.scope->fieldOfView = fov;
        // The markers are placed during a frame, so each new field of view needs one before its
        // marker is read.
        w.Frames(1);
        ASSERT_EQ(indicators.camera(), &w.scope->gameObject()) << "the scope is on screen";
        const platform::IndicatorMarker* marker = indicators.MarkerOf(*target);
        ASSERT_NE(marker, nullptr);
        // The scope's own projection is the reference. Markers still computed with another camera
        // or the previous zoom would miss it by more than half a pixel.
        const Vec3 expected = w.scope->WorldToScreenPoint(target->WorldPoint());
        EXPECT_TRUE(marker->onScreen) << fov;
        EXPECT_NEAR(marker->screenPosition.x, expected.x, 0.5f) << "field of view " << fov;
        EXPECT_NEAR(marker->screenPosition.y, expected.y, 0.5f) << "field of view " << fov;
    }
    soldier.KillEnemy(false, false, game::core::PerkBulletType::None);
    w.Frames(2);
    EXPECT_EQ(indicators.MarkerOf(*target), nullptr) << "a dead enemy has no marker";
}

}  // namespace
}  // namespace enemy_test
