// A whole mission through the real input: the game starts, opens mission 1 of the new set, the
// rig walks to its firing position, a finger on the fire button raises the scope, a drag aims
// at the head, the release fires; the bullet camera takes the last enemy, the player walks on
// and the mission is won.
#include <gtest/gtest.h>

#include "game/core/mission_ports.h"
#include "game/core/shot_targets.h"
#include "game/player/slowmobullet.h"
#include "game_run.h"
#include "platform/camera/camera.h"
#include "platform/physics/physics.h"

namespace player_test {
namespace {

using game::core::GameManager;

// Screen points of the rig's controls on the 1280 x 720 screen.
constexpr platform::Vec2 kFireButton{1160, 120};
constexpr platform::Vec2 kCancelButton{1160, 320};
constexpr platform::Vec2 kLeftZone{45, 360};

/// Drags the held finger, a few pixels a frame, until the scope's centre ray meets an object
/// tagged `tag` near the aim point (so the shot's spread cannot slip past its edge), or `frames`
/// frames have passed; true when it did.
bool SteerOnto(GameRun& run, std::string_view tag, platform::Vec3 aimPoint, int frames) {
    auto* firing = run.firing();
    for (int i = 0; i < frames; ++i) {
        platform::Camera* scope = firing->ScopeCameraObj.get();
        const platform::Transform& view = scope->transform();
        auto hit = platform::Physics::Raycast(run.engine, view.position(), view.forward(),
                                              firing->range, firing->mask);
        // Towards the aim point's place on the screen; an upward drag looks up.
        const platform::Vec3 screen = scope->WorldToScreenPoint(aimPoint);
        const platform::Vec2 centre{scope->pixelWidth() / 2.f, scope->pixelHeight() / 2.f};
        platform::Vec2 step{screen.x - centre.x, screen.y - centre.y};
        const float length = step.Length();
        if (hit && hit->gameObject->CompareTag(tag) && length <= 1.5f) return true;
        if (length > 2.f) step = step * (2.f / length);
        run.input().Drag(step, 1);
        run.Frames(1);
    }
    return false;
}

TEST(MissionPlay, AFiringPositionThroughTheRealInputWinsMissionOneOfTheNewSet) {
    GameRun run(1);
    ASSERT_TRUE(run.ReachFirstFiringPosition());
    GameManager& session = *run.session();
    auto& rig = *run.movement();
    EXPECT_EQ(session.EnemysLeft, 1);
    const int bullets = session.TotalBullets;
    // The arrival window points the scope at the enemy; let it end.
    ASSERT_TRUE(run.RunUntil([&] { return rig.arrivalDone(); }, 2));

    run.input().Press(kFireButton);
    run.Frames(2);
    auto* firing = run.firing();
    ASSERT_TRUE(firing->gameObject().activeInHierarchy()) << "the scope is up";
    EXPECT_TRUE(rig.InAimMode);
    // The zoom runs while the finger is down: from IniZoom towards the point's zoom.
    run.Frames(70);
    EXPECT_LT(firing->ScopeCameraObj->fieldOfView, firing->IniZoom);

    // Aim at the head: the enemy's head is the object tagged "EnemyHead" above its look point.
    platform::GameObject* head = run.engine.FindWithTag("EnemyHead");
    ASSERT_NE(head, nullptr);
    ASSERT_TRUE(SteerOnto(run, "EnemyHead", head->transform().position(), 240));
    run.Frames(30);  // the view settles
    ASSERT_TRUE(SteerOnto(run, "EnemyHead", head->transform().position(), 60));
    run.input().Release();
    run.Frames(1);

    // The last enemy: the shot launches the bullet camera and spends one bullet, no revive.
    EXPECT_TRUE(game::core::SlowMoBulletPort::Class(run.engine).lstbult);
    EXPECT_EQ(session.TotalBullets, bullets - 1);
    EXPECT_FALSE(session.ChancePanal && session.ChancePanal->activeSelf());
    EXPECT_EQ(session.TotalHeadShots, 0) << "counted on arrival, not when fired";
    // Mission 1 teaches the bullet camera: its hint shows during the flight.
    platform::GameObject* hint =
        rig.gameObject().transform().Find("PlayerControls/SlowMoTutorialText")
            ? &rig.gameObject().transform().Find("PlayerControls/SlowMoTutorialText")->gameObject()
            : nullptr;
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->activeSelf());

    ASSERT_TRUE(run.RunUntil([&] { return session.EnemysLeft == 0; }, 10));
    const double killed = run.engine.time().time();
    EXPECT_EQ(session.TotalHeadShots, 1);
    EXPECT_EQ(session.TotalKills, 1);
    EXPECT_FALSE(game::core::SlowMoBulletPort::Class(run.engine).lstbult);
    EXPECT_FALSE(hint->activeSelf());

    // The kill sends the player on 1 s of game time later, to the end point; 1.5 s after
    // arriving there the mission is won.
    ASSERT_TRUE(run.RunUntil([&] { return rig.MovePoint == 2; }, 3));
    EXPECT_NEAR(run.engine.time().time() - killed, 1.0, 0.03);
    ASSERT_TRUE(run.RunUntil([&] { return rig.reachedEnd(); }, 20));
    const double arrived = run.engine.time().time();
    ASSERT_TRUE(run.RunUntil([&] { return session.IsWin; }, 3));
    EXPECT_NEAR(run.engine.time().time() - arrived, 1.5, 0.05);
    EXPECT_TRUE(session.WinPanalObj->activeSelf());
}

TEST(MissionPlay, AFingerInTheLeftZoneTurnsTheScopeWhileAnotherHoldsTheFireButton) {
    GameRun run(1);
    ASSERT_TRUE(run.ReachFirstFiringPosition());
    auto& rig = *run.movement();
    ASSERT_TRUE(run.RunUntil([&] { return rig.arrivalDone(); }, 2));
    run.input().Press(kFireButton, 0);
    run.Frames(3);
    auto* aim = run.firing()->playerCameraRotation.get();
    const float before = aim->yaw;
    run.input().Press(kLeftZone, 1);
    run.Frames(1);
    EXPECT_TRUE(aim->InAutoDragZone);
    run.Frames(5);
    // 0.3 (the stored sensitivity) x DragValue 10 = 3 degrees a frame to the left.
    EXPECT_NEAR(aim->yaw, before - 5 * 3.f, 3.5f);
    run.input().Release(1);
    run.Frames(2);
    EXPECT_FALSE(aim->InAutoDragZone);
    const float after = aim->yaw;
    run.Frames(5);
    EXPECT_FLOAT_EQ(aim->yaw, after);
    EXPECT_EQ(run.session()->TotalBullets, 6) << "the zone finger never fires";
}

TEST(MissionPlay, AQuickTapOnlyRaisesTheScopeAndADragOntoTheCancelButtonLowersIt) {
    GameRun run(1);
    ASSERT_TRUE(run.ReachFirstFiringPosition());
    GameManager& session = *run.session();
    const int bullets = session.TotalBullets;
    run.input().Tap(kFireButton);
    run.Frames(3);
    EXPECT_TRUE(run.movement()->InAimMode);
    EXPECT_EQ(session.TotalBullets, bullets) << "the tap confirmed aim mode only";
    EXPECT_TRUE(session.CancelAimButton->activeSelf()) << "the cancel button shows with the scope";
    // Press again, slide onto the cancel button, let go there.
    run.input().Press(kFireButton);
    run.Frames(2);
    run.input().Drag(kCancelButton - kFireButton, 10);
    run.input().Hold(2);
    run.input().Release();
    run.Frames(15);
    EXPECT_FALSE(run.movement()->InAimMode);
    EXPECT_TRUE(run.movement()->CanAim);
    EXPECT_EQ(session.TotalBullets, bullets);
}

TEST(MissionPlay, TheFirstMissionCarriesTheTutorialHints) {
    GameRun run(1);
    ASSERT_TRUE(run.RunUntil([&] { return run.movement() && run.movement()->MovePoint >= 1; }));
    platform::GameObject* main = run.engine.FindByPath("TutorialCanvas/TutorialPanel");
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->activeSelf());
    ASSERT_TRUE(run.ReachFirstFiringPosition());
    run.RunUntil(
        [&] { return run.engine.FindByPath("TutorialCanvas/TutorialPanel/TapHint")->activeSelf(); },
        6);
    EXPECT_TRUE(run.engine.FindByPath("TutorialCanvas/TutorialPanel/TapHint")->activeSelf());
    platform::GameObject* special = run.engine.FindByPath("TutorialCanvas/SpecialHint");
    run.input().Press(kFireButton);
    run.Frames(3);
    EXPECT_TRUE(run.engine.FindByPath("TutorialCanvas/TutorialPanel/MoveHint")->activeSelf());
    EXPECT_TRUE(special->activeSelf()) << "the early levels' hint while the button is first held";
    run.input().Hold(120);
    run.input().Release();
    run.Frames(130);
    EXPECT_FALSE(main->activeSelf()) << "released after the shoot hint: the tutorial is over";
    EXPECT_FALSE(special->activeSelf());
}

TEST(MissionPlay, ALaterMissionHasNoTutorial) {
    GameRun run(2);
    ASSERT_TRUE(run.ReachFirstFiringPosition());
    EXPECT_FALSE(run.engine.FindByPath("TutorialCanvas/TutorialPanel")->activeSelf());
}

/// Plays mission `level` of the new set as a steady player would: at each firing position the
/// finger goes down on the fire button, steers the scope onto the enemy ahead and lets go. True
/// when the mission is won.
bool PlayThrough(GameRun& run) {
    for (int position = 0; position < 12; ++position) {
        GameManager* session = run.session();
        if (session && session->IsWin) return true;
        if (!run.RunUntil(
                [&] {
                    auto* rig = run.movement();
                    return (rig && rig->CanAim && rig->arrivalDone()) ||
                           (run.session() && run.session()->IsWin);
                },
                40))
            return false;
        if (run.session()->IsWin) return true;
        auto& rig = *run.movement();
        // The live enemy nearest the point the rig faces, aimed at where the scope points at it.
        const platform::Vec3 faced = rig.EnemyPoints[rig.EnemyPoint]->transform().position();
        platform::GameObject* body = nullptr;
        float best = 1e9f;
        for (auto* enemy : run.engine.FindObjectsOfType<game::core::EnemyStatusPort>()) {
            const float d = platform::Distance(enemy->transform().position(), faced);
            if (!enemy->IsDead && enemy->PlayerFollowLookPos && d < best)
                best = d, body = enemy->PlayerFollowLookPos.get();
        }
        if (!body) return false;
        const int point = rig.MovePoint;
        run.input().Press(kFireButton);
        run.Frames(15);
        // An enemy already in the cross-hairs (the scope pointed at another one of the crowd)
        // is taken as it is.
        platform::Camera* scope = run.firing()->ScopeCameraObj.get();
        auto ahead = platform::Physics::Raycast(run.engine, scope->transform().position(),
                                                scope->transform().forward(), run.firing()->range,
                                                run.firing()->mask);
        if (!ahead || !ahead->gameObject->CompareTag("Enemy")) {
            if (!SteerOnto(run, "Enemy", body->transform().position(), 600)) return false;
            run.Frames(20);
            if (!SteerOnto(run, "Enemy", body->transform().position(), 120)) return false;
        }
        run.input().Release();
        if (!run.RunUntil([&] { return rig.MovePoint != point || run.session()->IsWin; }, 15))
            return false;
    }
    return run.RunUntil([&] { return run.session()->IsWin; }, 40);
}

class Winnable : public ::testing::TestWithParam<int> {};

TEST_P(Winnable, ASteadyPlayerWinsTheMission) {
    GameRun run(GetParam());
    EXPECT_TRUE(PlayThrough(run));
}

// One mission of each size along the new set (1, 2, 3, 5, 7 and 8 firing positions).
INSTANTIATE_TEST_SUITE_P(NewSet, Winnable, ::testing::Values(1, 9, 18, 30, 44, 56),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
}  // namespace player_test
