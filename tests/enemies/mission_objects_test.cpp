// The objects a shot sets off: explosives (the push and its falloff, chains), hostages (a defeat,
// once, by a shot or a blast) and heavy objects (the fall onto enemies, its camera, the first real
// collision).
#include <gtest/gtest.h>

#include "enemy_world.h"
#include "platform/render_model/mesh_renderer.h"

namespace enemy_test {
namespace {

using game::core::GameManager;
using game::core::PerkBulletType;

/// A loose crate (a free rigid body on the Debris layer) at `at`.
platform::Rigidbody& Crate(EnemyWorld& w, const std::string& name, Vec3 at) {
    GameObject& o = w.Box(name, at, {0.4f, 0.4f, 0.4f});
    o.SetLayer(platform::LayerMask::NameToLayer(w.engine, "Debris"));
    // The body has no gravity, so a crate keeps its height and its velocity comes only from what
    // pushes it: a blast, or the speed a test gives it.
    auto& body = o.AddComponent<platform::Rigidbody>();
    body.SetMass(2);
    body.SetUseGravity(false);
    return body;
}

// One crate distance with its expected share, 1 - r / 6, where r also counts the 1 m of height. At
// 2 m to the side r is sqrt(5) = 2.24, so the share is 0.63. At 5.95 m r is 6.03, already past the
// radius, so the share is 0 although the sideways distance alone is below 6.
struct FalloffCase {
    float distance;
    /// Share of the full push the crate gets.
    float share;
};

class BlastFalloff : public ::testing::TestWithParam<FalloffCase> {};

TEST_P(BlastFalloff, ThePushFallsOffLinearlyToNothingAtTheRadiusAndLifts) {
    const FalloffCase& c = GetParam();
    EnemyWorld w;
    GameObject& barrel = w.Place("ExplosiveBarrel", {0, 0, 30});
    auto& explosive = *barrel.GetComponent<Explosive_script>();
    platform::Rigidbody& crate = Crate(w, "Crate", {c.distance, 1.f, 30});
    w.Frames(1);
    const float dt = 0.02f;  // one physics step
    // The force is expected to act for a single physics step, so the speed it leaves is force * dt
    // / mass. With dt 0.02 and mass 2 that is a hundredth of ExplosionForce.
    const float full = explosive.ExplosionForce * dt / crate.mass();
    explosive.ExplodeObject();
    // Slightly more than one 0.02 s step, so that the step which turns the force into velocity has
    // run before the speed is read.
    w.engine.RunFor(0.021);
    const Vec3 v = crate.velocity();
    // The tolerance is 2% of the full push, not of the expected one. The small constant keeps it
    // above zero whatever the force is.
    EXPECT_NEAR(v.Length(), full * c.share, full * 0.02f + 1e-4f) << c.distance << " m";
    // A crate out of reach should stay at rest, so it has no direction to check.
    if (c.share > 0) {
        EXPECT_GT(v.x, 0) << "away from the explosive";
        EXPECT_GT(v.y, 0) << "the upwards modifier lifts it";
    }
}

// The crate's centre is 1 m above the explosive's, `distance` metres to the side: the push falls
// off with sqrt(d^2 + 1); it comes from the explosive lowered by the upwards modifier (1 m).
INSTANTIATE_TEST_SUITE_P(
    Distances, BlastFalloff,
    ::testing::Values(FalloffCase{0.5f, 1.f - std::sqrt(0.5f * 0.5f + 1.f) / 6.f},
                      FalloffCase{2.f, 1.f - std::sqrt(4.f + 1.f) / 6.f},
                      FalloffCase{4.f, 1.f - std::sqrt(16.f + 1.f) / 6.f},
                      FalloffCase{5.5f, 1.f - std::sqrt(5.5f * 5.5f + 1.f) / 6.f},
                      FalloffCase{5.95f, 0.f}, FalloffCase{8.f, 0.f}),
    [](const auto& info) {
        // gtest allows no dot in a test name, so the distance is given in whole centimetres: 0.5
        // becomes At50cm.
        return fmt::format("At{}cm", static_cast<int>(info.param.distance * 100));
    });

// Only the first barrel is shot. The barrels stand 5 m apart, and each near soldier is 4 m from
// one and 9 m from the other, so the second soldier's death proves that the second barrel went off
// too. The third soldier is 15 m from the nearer barrel and must live.
TEST(Blasts, TwoExplosivesInEachOthersReachGoOffInOneFrameEachKillingInItsOwn) {
    EnemyWorld w;
    EnemyStatus& nearFirst = w.Spawn("HumanSoldier", {-4, 0, 30});
    EnemyStatus& nearSecond = w.Spawn("HumanSoldier", {9, 0, 30});
    EnemyStatus& farAway = w.Spawn("HumanSoldier", {20, 0, 30});
    GameObject& first = w.Place("ExplosiveBarrel", {0, 0, 30});
    GameObject& second = w.Place("ExplosiveBarrel", {5, 0, 30});
    // Refs turn empty once their object is destroyed, while the plain references must not be used
    // after that frame. The last two checks need the refs.
    platform::Ref<GameObject> firstRef = RefTo(first), secondRef = RefTo(second);
    w.PastProtection();
    w.ScopeUp();
    w.ShootAt(w.CentreOf(first));
    // Destruction is only marked at this point and completes with the next frame, so both barrels
    // can still be asked.
    EXPECT_TRUE(first.destroyPending());
    EXPECT_TRUE(second.destroyPending()) << "the chain runs in the same frame";
    EXPECT_TRUE(nearFirst.IsDead);
    EXPECT_TRUE(nearSecond.IsDead) << "outside the first blast, inside the second";
    EXPECT_FALSE(farAway.IsDead);
    EXPECT_EQ(w.session->TotalKills, 2);
    EXPECT_EQ(w.session->TotalExplotionShots, 2);
    EXPECT_FALSE(w.movement->InAimMode) << "the blast cancels the aim";
    EXPECT_TRUE(w.Playing("BlastSound"));
    w.Frames(1);
    EXPECT_FALSE(firstRef);
    EXPECT_FALSE(secondRef);
}

struct HostageCase {
    const char* name;
    bool byBlast;
};

class HostageDeath : public ::testing::TestWithParam<HostageCase> {};

// Both ways of killing the hostage have to end in the same defeat. The blast case is the harder
// one, since the enemy dies in the same call and that kill must not turn the mission into a win.
TEST_P(HostageDeath, AHostageKilledLosesTheMissionOnce) {
    const HostageCase& c = GetParam();
    EnemyWorld w;
    w.Left(1);
    GameObject& hostageObject = w.Place("Hostage", {1.5f, 0, 30});
    auto& hostage = *hostageObject.GetComponent<HostageStatus>();
    EnemyStatus& soldier = w.Spawn("HumanSoldier", {-1.5f, 0, 30});
    w.PastProtection();
    if (c.byBlast) {
        // The last enemy and the hostage in one blast.
        GameObject& barrel = w.Place("ExplosiveBarrel", {0, 0, 29});
        // The barrel is 1.5 m to the side of both the soldier and the hostage and 1 m nearer, so
        // each is about 1.8 m from it, well inside the blast.
        w.Frames(1);
        barrel.GetComponent<Explosive_script>()->ExplodeObject();
        EXPECT_TRUE(soldier.IsDead);
    } else {
        GameObject* body = hostageObject.transform().Find("Body")
                               ? &hostageObject.transform().Find("Body")->gameObject()
                               : nullptr;
        // Stops the test with a clear failure if the prefab has no child named Body, before the
        // pointer is used for aiming.
        ASSERT_NE(body, nullptr);
        w.ShootAt(w.CentreOf(*body));
    }
    EXPECT_TRUE(hostage.IsDead);
    GameManager::ClassState& mission = GameManager::Class(w.engine);
    // The mission ends and the hostage panel shows at once, but the general defeat panel comes
    // later, so the two are checked at different times.
    EXPECT_TRUE(mission.IsGameEnd);
    EXPECT_TRUE(w.session->HostageLosePanal->activeSelf());
    // The animator has not moved on yet in the frame of the hit. It needs frames to run before it
    // reports Dead.
    EXPECT_EQ(hostage.HostageAnim->GetCurrentAnimatorStateInfo(0).name, "Scared");
    w.Frames(2);
    EXPECT_EQ(hostage.HostageAnim->GetCurrentAnimatorStateInfo(0).name, "Dead");
    w.engine.RunFor(3);
    EXPECT_TRUE(w.session->LosePanalObj->activeSelf()) << "the defeat 2.5 s later";
    EXPECT_FALSE(w.session->IsWin);
    EXPECT_FALSE(mission.IsGameWon);
    // A second hit changes nothing: the mission ended once.
    hostage.KillHostage();
    // Longer than the 2.5 s delay, so an ending wrongly started by the second call would have time
    // to show.
    w.engine.RunFor(3);
    EXPECT_FALSE(w.session->IsWin);
    EXPECT_TRUE(w.session->LosePanalObj->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Ways, HostageDeath,
                         ::testing::Values(HostageCase{"Shot", false}, HostageCase{"Blast", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A world with a container hanging over z = 30, where the tests put their soldiers. The load's
// script sits below the support that gets shot, so the support is found as the parent of the load.
class HeavyWorld : public EnemyWorld {
public:
    HeavyWorld() {
        session->InGameCameras.push_back(RefTo(*scope));
        heavyRoot = &Place("HangingContainer", {0, 8.6f, 30});
        heavy = heavyRoot->GetComponentInChildren<HeavyObject_Interaction_Script>();
        support = &heavy->transform().parent()->gameObject();
    }
    // Plain pointers into the placed prefab. The load is destroyed some time after its impact, so
    // a test that runs that far takes a Ref first and asks the Ref, not these.
    GameObject* heavyRoot = nullptr;
    HeavyObject_Interaction_Script* heavy = nullptr;
    GameObject* support = nullptr;
};

TEST(HeavyObjects, AShotSupportDropsTheLoadOnTheEnemiesAndThePlayerHeadsForTheEnd) {
    HeavyWorld w;
    // Two move points, 0 and 1, and then the end point. That makes MovePoint 2 the way to the end,
    // which the checks after the impact rely on.
    w.Route({{{0, 0, 0}}, {{0, 0, 5}}}, {0, 0, 10});
    EnemyStatus& one = w.Spawn("HumanSoldier", {-1.2f, 0, 30});
    EnemyStatus& two = w.Spawn("HumanSoldier", {1.2f, 0, 30});
    EnemyStatus& far = w.Spawn("HumanSoldier", {12, 0, 30});
    // The load enters the player's list of targets only once a frame has run.
    w.Frames(1);
    EXPECT_EQ(w.movement->DestroyableTargetFollowPoints.size(), 1u) << "registered";
    w.PastProtection();
    w.ScopeUp();
    ASSERT_TRUE(w.support->GetComponent<platform::MeshRenderer>()->enabled());
    w.ShootAt(w.CentreOf(*w.support));
    EXPECT_FALSE(w.support->GetComponent<platform::MeshRenderer>()->enabled())
        << "the shot support is no longer drawn";
    // The win comes with the shot, before the load lands and while all three soldiers still live,
    // so it does not depend on the kill count.
    EXPECT_TRUE(GameManager::Class(w.engine).IsGameWon) << "the fall ends the mission";
    EXPECT_TRUE(w.heavy->released());
    EXPECT_TRUE(w.heavy->InteractableCamera->gameObject().activeSelf()) << "its camera shows";
    EXPECT_FALSE(w.session->GamplayUI->activeSelf()) << "the play screens go";
    EXPECT_FALSE(w.heavy->ArrowObj->activeSelf());
    // Stops in the frame of the impact or after 3 s at most, so the time taken below as the
    // landing is right to about a frame.
    w.engine.RunFor(3, 60.0, [&] { return w.heavy->IsUsed; });
    ASSERT_TRUE(w.heavy->IsUsed);
    EXPECT_TRUE(one.IsDead);
    EXPECT_TRUE(two.IsDead);
    EXPECT_FALSE(far.IsDead);
    EXPECT_EQ(w.session->TotalKills, 2);
    EXPECT_FALSE(w.DoNextMove()) << "a heavy object's kills do not send the player on";
    EXPECT_EQ(w.movement->MovePoint, 2) << "straight for the end point";
    EXPECT_TRUE(w.movement->DestroyableTargetFollowPoints.empty());
    // Load and camera are both gone by the end, so their refs and the delay are read while the
    // script still exists.
    platform::Ref<GameObject> load = RefTo(w.heavy->gameObject());
    platform::Ref<GameObject> camera = RefTo(w.heavy->InteractableCamera->gameObject());
    const double landed = w.engine.time().time();
    const float delay = w.heavy->Destroy_Delayed;
    w.engine.RunFor(1.5);
    EXPECT_EQ(w.movement->MovePoint, 3) << "it left for the end point";
    w.engine.RunFor(5, 60.0, [&] { return !load; });
    // 0.05 s is three frames at 60 per second. The 1.5 s run above has no stop condition, so the
    // measure holds only for a Destroy_Delayed longer than that.
    EXPECT_NEAR(w.engine.time().time() - landed, delay, 0.05)
        << "cleaned up Destroy_Delayed seconds after the impact";
    EXPECT_FALSE(load);
    EXPECT_FALSE(camera);
    EXPECT_TRUE(w.session->GamplayUI->activeSelf()) << "the play screens are back";
}

TEST(HeavyObjects, WhatTouchesTheLoadWhileItHangsSetsNothingOff) {
    HeavyWorld w;
    EnemyStatus& soldier = w.Spawn("HumanSoldier", {0, 0, 30});
    w.PastProtection();
    // A crate thrown against the hanging load.
    platform::Rigidbody& crate = Crate(w, "Crate", {0, 4.5f, 27.5f});
    crate.SetVelocity({0, 0, 8});
    w.engine.RunFor(1);
    EXPECT_FALSE(w.heavy->IsUsed);
    EXPECT_FALSE(soldier.IsDead);
    // Still registered means that the load remains a target for the player after the bump.
    EXPECT_TRUE(w.heavy->registered());
}

TEST(HeavyObjects, WithoutAPlayerTheImpactStillKillsAndCleansUp) {
    HeavyWorld w;
    EnemyStatus& soldier = w.Spawn("HumanSoldier", {0, 0, 30});
    w.PastProtection();
    w.ShootAt(w.CentreOf(*w.support));
    // The player goes right after the shot, while the load is falling, so the impact and the
    // clean-up have to manage without one.
    w.rig->SetActive(false);
    w.engine.Destroy(*w.rig);
    w.Frames(1);
    platform::Ref<GameObject> load = RefTo(w.heavy->gameObject());
    // The 6 s limit has to cover both the fall and the delay before the clean-up.
    w.engine.RunFor(6, 60.0, [&] { return !load; });
    EXPECT_TRUE(soldier.IsDead);
    EXPECT_FALSE(load);
}

}  // namespace
}  // namespace enemy_test
