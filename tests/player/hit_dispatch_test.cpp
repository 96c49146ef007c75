// What a shot does, by what it struck.
#include <gtest/gtest.h>

#include "platform/physics/physics.h"
#include "platform/render_model/mesh_renderer.h"
#include "player_world.h"

namespace player_test {
namespace {

using platform::Quat;

/// Fires one shot straight at `target` with FirstPress already cleared (the next release fires).
void ShootAt(PlayerWorld& w, Vec3 target) {
    w.ScopeUp();
    w.AimAt(target);
    w.firingClass().FirstPress = false;
    // Cleared just before the shot, so a true value afterwards was set by this shot and not left
    // over from raising the scope or aiming.
    w.firingClass().PlayerMissed = false;
    w.script().HoldButton("Fire1", 1);
    w.Frames(3);
}

// One row of the dispatch table. The three flags at the end are read after the shot: missed is
// PlayerMissed, firstPress is FirstPress, and cancelled means aim mode was left.
struct Struck {
    const char* name;
    /// Builds what the shot hits, 20 m ahead; returns the point to aim at.
    Vec3 (*build)(PlayerWorld&);
    // The exact sequence the recording components must write into the world's list; an empty list
    // means that none of them may be called.
    std::vector<std::string> calls;
    bool missed;
    bool firstPress;
    bool cancelled;
};

Vec3 Chest(PlayerWorld& w) {
    // A chest target wins over any tag.
    GameObject& o = w.Box("Chest", {0, 1.6f, 20}, {1, 1, 1}, "Explosive");
    // The box carries the Explosive tag as well. If the tag were looked at first, the row would
    // end like ExplosiveWithoutScript, with the aim cancelled and no ShootChest.
    o.AddComponent<RecordingChest>().calls = &w.calls;
    return {0, 1.6f, 20};
}
Vec3 Explosive(PlayerWorld& w) {
    GameObject& o = w.Box("Barrel", {0, 1.6f, 20}, {1, 1, 1}, "Explosive");
    o.AddComponent<RecordingExplosive>().calls = &w.calls;
    return {0, 1.6f, 20};
}
// Leaving aim mode hangs on the tag, not on the script: without a component to explode there is no
// call, but the scope still goes down and FirstPress is set again.
Vec3 ExplosiveWithoutScript(PlayerWorld& w) {
    w.Box("Barrel", {0, 1.6f, 20}, {1, 1, 1}, "Explosive");
    return {0, 1.6f, 20};
}
Vec3 Hostage(PlayerWorld& w) {
    GameObject& root = w.engine.CreateObject("Hostage");
    auto& hostage = root.AddComponent<RecordingHostage>();
    hostage.calls = &w.calls;
    // The body is not made a child of the hostage object, so the kill can reach the recorder only
    // through the hit box's hostageStatus reference, not by searching parents.
    GameObject& o = w.Box("HostageBody", {0, 1.6f, 20}, {1, 2, 1}, "Hostage");
    o.AddComponent<game::core::HostageStatus_HitBox>().hostageStatus =
        RefTo<game::core::HostageStatusPort>(hostage);
    return {0, 1.6f, 20};
}
// The tag without the component that leads to a hostage: nothing is called, and the shot does not
// count as a miss either.
Vec3 HostageWithoutHitBox(PlayerWorld& w) {
    w.Box("HostageBody", {0, 1.6f, 20}, {1, 2, 1}, "Hostage");
    return {0, 1.6f, 20};
}
// An untagged box, so the ray does hit something and the shot is still a miss.
Vec3 Scenery(PlayerWorld& w) {
    w.Box("Wall", {0, 1.6f, 20}, {10, 10, 1});
    return {0, 1.6f, 20};
}
// Unlike scenery, an object tagged Enemy is not a miss even when it has no hit box to pass the
// shot on to.
Vec3 EnemyTagWithoutHitBox(PlayerWorld& w) {
    w.Box("Bone", {0, 1.6f, 20}, {1, 1, 1}, "Enemy");
    return {0, 1.6f, 20};
}
// Returns the same aim point as the other builders but puts nothing there, so the ray passes
// through it.
Vec3 Nothing(PlayerWorld&) {
    return {0, 1.6f, 20};
}
Vec3 EnemyBody(PlayerWorld& w) {
    // The counter is set by hand and only one enemy is built. Two left is what keeps the shot from
    // being the last kill, which would launch the bullet camera instead.
    w.session->EnemysLeft = 2;
    w.Enemy("Soldier", {0, 0, 20});
    return {0, 0.8f, 20};
}
// Differs from EnemyBody only in the aim height, 1.78 against 0.8. The table expects the same
// recorded call for both; the head shot shows in TotalHeadShots, which a separate test checks.
Vec3 EnemyHead(PlayerWorld& w) {
    w.session->EnemysLeft = 2;
    w.Enemy("Soldier", {0, 0, 20});
    return {0, 1.78f, 20};
}
Vec3 PracticeTargetLast(PlayerWorld& w) {
    // One left would normally send the bullet camera. IsTargetPractice must override that, so the
    // kill is expected within the frames of the shot.
    w.session->EnemysLeft = 1;
    auto& dummy = w.Enemy("Dummy", {0, 0, 20});
    dummy.IsHuman = false;
    dummy.IsTargetPractice = true;
    return {0, 0.8f, 20};
}

class HitDispatch : public ::testing::TestWithParam<Struck> {};

TEST_P(HitDispatch, ByWhatWasStruck) {
    const Struck c = GetParam();
    PlayerWorld w;
    w.firing->perkBulletSelected = PerkBulletType::Ice;
    const Vec3 aim = c.build(w);
    // Gives the objects just built a frame in the running world before the ray is cast at them.
    w.Frames(1);
    const int bullets = w.session->TotalBullets;
    ShootAt(w, aim);
    EXPECT_EQ(w.calls, c.calls);
    EXPECT_EQ(w.firingClass().PlayerMissed, c.missed);
    // ShootAt clears this flag, so true here means the hit set it again and the next short tap
    // will only confirm aim mode.
    EXPECT_EQ(w.firingClass().FirstPress, c.firstPress);
    EXPECT_EQ(w.movement->InAimMode, !c.cancelled);
    EXPECT_EQ(w.session->TotalBullets, bullets - 1) << "every shot costs a bullet";
}

INSTANTIATE_TEST_SUITE_P(
    Table, HitDispatch,
    ::testing::Values(
        Struck{"ChestBeforeAnyTag", Chest, {"ShootChest"}, false, false, false},
        Struck{
            "ExplosiveExplodesAndCancelsTheAim", Explosive, {"ExplodeObject"}, false, true, true},
        Struck{
            "ExplosiveWithoutItsScriptStillCancels", ExplosiveWithoutScript, {}, false, true, true},
        Struck{"HostageIsKilled", Hostage, {"KillHostage"}, false, false, false},
        Struck{"HostageWithoutHitBoxIsSkipped", HostageWithoutHitBox, {}, false, false, false},
        Struck{"SceneryIsAMiss", Scenery, {}, true, false, false},
        Struck{"NothingIsAMiss", Nothing, {}, true, false, false},
        Struck{"EnemyTagWithoutHitBoxIsSkipped", EnemyTagWithoutHitBox, {}, false, false, false},
        // With more than one enemy left a shot kills at once, with the perk bullet.
        Struck{"EnemyBodyKillsAtOnce",
               EnemyBody,
               {"KillEnemy Soldier false false 2"},
               false,
               true,
               false},
        Struck{"EnemyHeadKillsAtOnce",
               EnemyHead,
               {"KillEnemy Soldier false false 2"},
               false,
               true,
               false},
        // A practice target dies at once even as the last enemy.
        Struck{"PracticeTargetAlwaysAtOnce",
               PracticeTargetLast,
               {"KillEnemy Dummy false false 2"},
               false,
               true,
               false}),
    [](const auto& info) { return std::string(info.param.name); });

// The counterpart of the last-enemy test below: with two left the head shot is counted within the
// frames of the shot, with one left the count is still 0 at that point.
TEST(HitDispatch, AHeadShotWithTwoLeftCountsAtOnce) {
    PlayerWorld w;
    const Vec3 aim = EnemyHead(w);
    w.Frames(1);
    ShootAt(w, aim);
    EXPECT_EQ(w.session->TotalHeadShots, 1);
}

TEST(HitDispatch, TheSameHeadShotAtTheLastEnemyLaunchesTheBulletCamera) {
    PlayerWorld w;
    w.session->EnemysLeft = 1;
    w.Enemy("Soldier", {0, 0, 20});
    w.Frames(1);
    ShootAt(w, {0, 1.78f, 20});
    EXPECT_TRUE(w.calls.empty()) << "the kill waits for the bullet's arrival";
    EXPECT_EQ(w.session->TotalHeadShots, 0);
    EXPECT_TRUE(w.flying());
    auto bullets = w.engine.FindObjectsOfType<slowmobullet>();
    // Stops the test before bullets[0] is read from an empty list, and rules out a second bullet
    // launched by the same shot.
    ASSERT_EQ(bullets.size(), 1u);
    slowmobullet& b = *bullets[0];
    EXPECT_EQ(b.target->name(), "SoldierHead");
    EXPECT_EQ(b.deathCameraPos->name(), "SoldierDeathCam");
    // 20 - 0.5 - 0.16 = 19.34 m: the muzzle is half a metre ahead of the player and the ray meets
    // the head 0.16 m in front of its centre.
    EXPECT_NEAR(b.TotalDistance, 20.f - 0.5f - 0.16f, 0.05f) << "from the muzzle to the hit point";
    // The bullet starts at the muzzle and looks at the hit point.
    EXPECT_TRUE(
        platform::ApproxEqual(b.transform().forward(), Vec3{0, 0.009f, 1}.Normalized(), 0.01f));
}

// The shot strikes the body, but the bullet must be sent to the separate point object, and the
// animator that moves the helicopter has to be switched off for the flight.
TEST(HitDispatch, AHelicopterHitStopsItsFlightAndTheBulletFliesToItsBulletPoint) {
    PlayerWorld w;
    w.session->EnemysLeft = 1;
    auto& heli = w.Enemy("Heli", {0, 0, 20});
    heli.IsHuman = false;
    heli.IsHelicopter = true;
    GameObject& rotor = w.engine.CreateObject("Rotor", &heli.transform());
    heli.HeliAnim = RefTo(rotor.AddComponent<platform::Animator>());
    GameObject& point = w.engine.CreateObject("BulletPoint", &heli.transform());
    // One metre above the helicopter's origin, while the shot aims at 0.8, so the bullet point and
    // the aim point are different places.
    point.transform().SetLocalPosition({0, 1, 0});
    heli.SlowMoBulletPointObj = RefTo(point);
    w.Frames(1);
    ShootAt(w, {0, 0.8f, 20});
    EXPECT_FALSE(heli.HeliAnim->enabled());
    auto bullets = w.engine.FindObjectsOfType<slowmobullet>();
    ASSERT_EQ(bullets.size(), 1u);
    // Compared by address, so another object with the same name would not pass.
    EXPECT_EQ(bullets[0]->target.get(), &point);
}

TEST(HitDispatch, SceneryGetsItsImpactFacingOutOfTheSurface) {
    PlayerWorld w;
    w.Box("Wall", {0, 1.6f, 20}, {10, 10, 1});
    w.Frames(1);
    ShootAt(w, {0, 1.6f, 20});
    GameObject* dust = w.engine.Find("DefaultImpact");
    ASSERT_NE(dust, nullptr);
    // The wall is 1 m thick and centred at z = 20, so its near face is at 19.5. The effect must
    // sit on that face and point along -z, back towards the player.
    EXPECT_TRUE(platform::ApproxEqual(dust->transform().position(), Vec3{0, 1.6f, 19.5f}, 0.01f));
    EXPECT_TRUE(platform::ApproxEqual(dust->transform().forward(), Vec3{0, 0, -1}, 0.01f));
}

TEST(HitDispatch, ThePerkBulletLeavesItsImpactWhereverTheRayEnds) {
    PlayerWorld w;
    // The target is a plain wall, so the perk's impact cannot depend on an enemy being hit or
    // killed.
    w.firing->perkBulletSelected = PerkBulletType::Fire;
    w.firing->FireImapact = {"FireImpact"};
    w.Box("Wall", {0, 1.6f, 20}, {10, 10, 1});
    w.Frames(1);
    ShootAt(w, {0, 1.6f, 20});
    EXPECT_NE(w.engine.Find("FireImpact"), nullptr);
}

// The struck support is a chain jointed to a fixed anchor, with the heavy object as its child. One
// hit has to break the joint, hide the chain, free the heavy object to fall and settle the
// mission's outcome.
TEST(HitDispatch, TheSupportOfAHeavyObjectDropsItAndTheMissionCannotBeLostAnyMore) {
    PlayerWorld w;
    GameObject& anchor = w.engine.CreateObject("Anchor");
    anchor.transform().SetPosition({0, 8, 20});
    // Kinematic, so the anchor stays at height 8 and gravity cannot pull the whole arrangement
    // down before the shot.
    anchor.AddComponent<platform::Rigidbody>().SetKinematic(true);
    GameObject& support = w.Box("Chain", {0, 1.6f, 20}, {0.3f, 1, 0.3f}, "Intreactable");
    auto& chainLook = support.AddComponent<platform::MeshRenderer>();
    auto& supportBody = support.AddComponent<platform::Rigidbody>();
    supportBody.SetKinematic(true);
    auto& joint = support.AddComponent<platform::Joint>();
    joint.SetConnectedBody(anchor.GetComponent<platform::Rigidbody>());
    // Parented to the support, so the hit can find the heavy object below what was struck. It must
    // be detached afterwards or it would stay tied to the chain's transform.
    GameObject& heavy = w.engine.CreateObject("Container", &support.transform());
    heavy.transform().SetLocalPosition({0, 3, 0});
    heavy.AddComponent<RecordingHeavyObject>().calls = &w.calls;
    auto& body = heavy.AddComponent<platform::Rigidbody>();
    // Keeps the load hanging until the shot; the hit must clear this so that physics takes over
    // and it falls.
    body.SetKinematic(true);
    // Three enemies are still counted as alive, so IsGameWon below comes from the falling object
    // and not from an empty enemy count.
    w.session->EnemysLeft = 3;
    // The shot spends the only bullet. Running out would otherwise be the moment for the revive
    // panel, which must stay hidden here.
    w.session->TotalBullets = 1;
    w.Frames(1);
    ShootAt(w, {0, 1.6f, 20});
    EXPECT_EQ(w.calls, (Calls{"TurnOnInteratableCamera"}));
    EXPECT_FALSE(chainLook.enabled()) << "the support is no longer drawn";
    EXPECT_FALSE(body.isKinematic());
    EXPECT_EQ(heavy.transform().parent(), nullptr);
    EXPECT_TRUE(GameManager::Class(w.engine).IsGameWon);
    EXPECT_TRUE(w.firingClass().FirstPress);
    EXPECT_FALSE(w.firingClass().PlayerMissed);
    // The last bullet went into the support: no revive countdown.
    EXPECT_EQ(w.session->TotalBullets, 0);
    EXPECT_FALSE(w.session->ChancePanal->activeSelf());
    EXPECT_EQ(support.GetComponent<platform::Joint>(), nullptr) << "the joint is gone";
}

TEST(HitDispatch, TheSpreadStaysWithinItsBound) {
    PlayerWorld w;
    w.firing->inaccuracy = 0.1f;
    // Wide enough that no shot can pass its edge: the largest offset, 49.5 x 0.1 = 4.95 m, is far
    // inside the 100 m half width, so each shot leaves an impact to measure.
    w.Box("Wall", {0, 1.6f, 50}, {200, 200, 1});
    w.Frames(1);
    w.ScopeUp();
    w.AimAt({0, 1.6f, 50});
    float widest = 0;
    for (int i = 0; i < 40; ++i) {
        // Called directly rather than through the button, so the fire delay does not space out the
        // 40 shots.
        w.firing->firebullet();
        GameObject* dust = w.engine.Find("DefaultImpact");
        ASSERT_NE(dust, nullptr);
        const Vec3 p = dust->transform().position();
        // Forward + up x u + right x v: at 49.5 m each offset is at most 0.1 of the length.
        EXPECT_LE(std::fabs(p.x), 49.5f * 0.1f + 0.01f);
        // Height is measured from the aim point at 1.6, so the bound is the same as sideways: 4.95
        // m plus 0.01 for rounding.
        EXPECT_LE(std::fabs(p.y - 1.6f), 49.5f * 0.1f + 0.01f);
        widest = std::max(widest, std::fabs(p.x));
        // Find looks up by name, so the measured impact is renamed; otherwise a later round could
        // get this one again instead of its own.
        dust->SetName("Used");
    }
    // The bound alone would also hold with no spread at all. Over 40 shots at least one must land
    // more than 1 m to the side, about a fifth of the allowed 4.95.
    EXPECT_GT(widest, 1.f) << "the shots do spread";
}

}  // namespace
}  // namespace player_test
