// How each kind of enemy dies, by each way of killing it: shots at the body and the head, a perk
// bullet, a blast, a shot in the spawn protection and a second kill of an enemy already dead.
#include <gtest/gtest.h>

#include "enemy_world.h"
#include "game/enemies/enemy_dressing.h"
#include "platform/animation/animation_player.h"
#include "platform/animation/animator.h"
#include "platform/render_model/mesh_renderer.h"

namespace enemy_test {
namespace {

using game::core::PerkBulletType;

// The last two are about timing and not about another weapon: Protected shoots before the spawn
// protection ends, and AlreadyDead shoots a second time after a kill. Both aim at the torso.
enum class Way { Body, Head, Perk, Blast, Protected, AlreadyDead };

// One row of the table: a template and a way to attack it, followed by the counters, slow motion
// and removal time expected afterwards.
struct KillCase {
    const char* name;
    const char* templ;
    Way way;
    // What follows.
    int kills;
    int headShots;
    int explosionShots;
    bool slowMotion;
    /// Seconds from the kill until the object is gone (0: it stays).
    double removedAfter;
};

// Adds a spawner to the enemy world, so that its `Enemyi` shows how many deployments the kills
// have set off.
class KillWorld : public EnemyWorld {
public:
    KillWorld() {
        firing->BulletForce = 40;
        // A spawner that only counts its deployments: its own start never runs.
        GameObject& o = engine.CreateObject("Spawner");
        spawner = &o.AddComponent<EnemySpwaner_Script>();
        spawner->SetEnabled(false);
        // Ten enemies and ten points leave plenty for the single kill of each test. The points run
        // from x = -60 to 48 at z = 180, far behind the enemies under test, so a deployed dummy
        // does not stand in the line of fire.
        spawner->TotalNumberOfEnemys = 10;
        spawner->Enemys = {platform::TemplateRef{"TargetDummy"}};
        for (int i = 0; i < 10; ++i) {
            GameObject& p = engine.CreateObject(fmt::format("Point{}", i));
            p.transform().SetPosition({-60.f + 12.f * i, 0, 180});
            spawner->EnemySpwanPoints.push_back(RefTo(p));
        }
    }
    EnemySpwaner_Script* spawner = nullptr;
};

// The helicopter hangs 9 above the ground; the other kinds stand on it, its top surface being at y
// = 0.
Vec3 WhereFor(const std::string& templ) {
    return templ == "Helicopter" ? Vec3{0, 9, 45} : Vec3{0, 0, 30};
}

/// Kills `enemy` by `way`; `body` is where its torso was when the test began.
void Kill(KillWorld& w, EnemyStatus& enemy, Way way, Vec3 body) {
    switch (way) {
        case Way::Head:
            // HitBox returns null when no box has the tag, and the result is dereferenced here, so
            // this way only suits templates with a head box. The table has no such row for the
            // helicopter.
            w.ShootAt(w.CentreOf(*w.HitBox(enemy, "EnemyHead")));
            break;
        case Way::Perk:
            // The perk has to be selected before the shot, since the firing system reads it when
            // it fires.
            w.firing->perkBulletSelected = PerkBulletType::Fire;
            w.ShootAt(body);
            break;
        case Way::Blast: {
            // The barrel goes 2 to the side at the enemy's own height, so for a helicopter it is
            // in the air as well. The frame after it lets the barrel start up before it is set
            // off.
            GameObject& barrel =
                w.Place("ExplosiveBarrel", enemy.transform().position() + Vec3{2.f, 0, 0});
            w.Frames(1);
            barrel.GetComponent<Explosive_script>()->ExplodeObject();
            break;
        }
        case Way::Body:
        case Way::Protected:
        case Way::AlreadyDead:
            // The remembered torso position is used because after a first kill the body may have
            // moved or lost its tags, and HitBox might then find nothing.
            w.ShootAt(body);
            break;
    }
}

class KillTable : public ::testing::TestWithParam<KillCase> {};

TEST_P(KillTable, TheKillCountsOnceAndPlaysTheKindsDeath) {
    const KillCase& c = GetParam();
    KillWorld w;
    EnemyStatus& enemy = w.Spawn(c.templ, WhereFor(c.templ));
    // The reference turns false once the object is destroyed, which is how the removal is noticed.
    // The plain `enemy` must not be used after that point.
    platform::Ref<GameObject> object = RefTo(enemy.gameObject());
    if (c.way == Way::Protected) {
        // Two frames are a small part of the 1.5 s of protection, so the shot is sure to fall
        // inside it.
        w.Frames(2);
        ASSERT_TRUE(enemy.IsInvunerable);
    } else {
        w.PastProtection();
        ASSERT_FALSE(enemy.IsInvunerable);
    }
    const Vec3 body = w.CentreOf(*w.HitBox(enemy, "Enemy"));
    Kill(w, enemy, c.way, body);
    // Game time runs at half speed during the kill slow motion; count game seconds.
    const double killedAt = w.engine.time().time();
    const bool killed = c.kills > 0;
    EXPECT_EQ(enemy.IsDead, killed);
    if (c.way == Way::AlreadyDead) {
        // The first kill has set this flag. Clearing it makes a second setting visible; otherwise
        // a repeated notice could not be told from the first.
        PlayerMovement::Class(w.engine).DoNextMove = false;  // the player has left
        w.Frames(5);
        Kill(w, enemy, Way::Body, body);
        EXPECT_FALSE(w.DoNextMove()) << "a dead enemy sends the player on only once";
    } else {
        EXPECT_EQ(w.DoNextMove(), killed);
    }
    EXPECT_EQ(w.session->TotalKills, c.kills);
    // The world starts with 5 enemies left, so one kill must leave 4 and a repeated one must not
    // take it to 3.
    EXPECT_EQ(w.session->EnemysLeft, 5 - c.kills);
    EXPECT_EQ(w.session->TotalHeadShots, c.headShots);
    EXPECT_EQ(w.session->TotalExplotionShots, c.explosionShots);
    EXPECT_EQ(w.session->SlomoMode, c.slowMotion);
    EXPECT_EQ(w.spawner->Enemyi, c.kills) << "one deployment per kill";
    if (c.removedAfter <= 0) {
        // 5 s is longer than the longest removal time in the table, 4 s, so an enemy still present
        // is not merely waiting to be removed.
        w.engine.RunFor(5);
        EXPECT_TRUE(object) << "an enemy that lives stays";
        return;
    }
    // The run stops in the frame where the object goes, with 6 s as the upper bound. The time is
    // measured from the first kill, so in the AlreadyDead rows it also shows that the second shot
    // does not restart the countdown. The tolerance of 0.05 s is three frames.
    w.engine.RunFor(6, 60.0, [&] { return !object; });
    ASSERT_FALSE(object);
    EXPECT_NEAR(w.engine.time().time() - killedAt, c.removedAfter, 0.05);
}

// A perk bullet changes only the soldier's outcome: no slow motion, and 4 s until removal instead
// of 0.8 s. Dummies always take 2 s and helicopters 0.8 s, however they are killed. A protected
// enemy changes no counter at all.
INSTANTIATE_TEST_SUITE_P(
    Kinds, KillTable,
    ::testing::Values(
        KillCase{"SoldierBody", "HumanSoldier", Way::Body, 1, 0, 0, true, 0.8},
        KillCase{"SoldierHead", "HumanSoldier", Way::Head, 1, 1, 0, true, 0.8},
        KillCase{"SoldierPerk", "HumanSoldier", Way::Perk, 1, 0, 0, false, 4.0},
        KillCase{"SoldierBlast", "HumanSoldier", Way::Blast, 1, 0, 1, true, 0.8},
        KillCase{"SoldierProtected", "HumanSoldier", Way::Protected, 0, 0, 0, false, 0},
        KillCase{"SoldierAlreadyDead", "HumanSoldier", Way::AlreadyDead, 1, 0, 0, true, 0.8},
        KillCase{"DummyBody", "TargetDummy", Way::Body, 1, 0, 0, true, 2.0},
        KillCase{"DummyHead", "TargetDummy", Way::Head, 1, 1, 0, true, 2.0},
        KillCase{"DummyPerk", "TargetDummy", Way::Perk, 1, 0, 0, true, 2.0},
        KillCase{"DummyBlast", "TargetDummy", Way::Blast, 1, 0, 1, true, 2.0},
        KillCase{"DummyProtected", "TargetDummy", Way::Protected, 0, 0, 0, false, 0},
        // Its boxes stay until it is gone: the second shot hits it, and kills nothing.
        KillCase{"DummyAlreadyDead", "TargetDummy", Way::AlreadyDead, 1, 0, 0, true, 2.0},
        KillCase{"HelicopterBody", "Helicopter", Way::Body, 1, 0, 0, true, 0.8},
        KillCase{"HelicopterPerk", "Helicopter", Way::Perk, 1, 0, 0, true, 0.8},
        KillCase{"HelicopterBlast", "Helicopter", Way::Blast, 1, 0, 1, true, 0.8},
        KillCase{"HelicopterProtected", "Helicopter", Way::Protected, 0, 0, 0, false, 0},
        KillCase{"HelicopterAlreadyDead", "Helicopter", Way::AlreadyDead, 1, 0, 0, true, 0.8}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SoldierDeath, TheBonesGoLooseAndUntaggedAndTheRifleDrops) {
    KillWorld w;
    EnemyStatus& soldier = w.Spawn("HumanSoldier", {0, 0, 30});
    w.PastProtection();
    for (auto& bone : soldier.BodyParts)
        ASSERT_TRUE(bone->isKinematic()) << "alive, the bones follow the body";
    w.ShootAt(w.CentreOf(*w.HitBox(soldier, "Enemy")));
    // The kill takes effect within the shot itself, so the bones are checked without running a
    // frame. Losing the tag means that a later shot no longer finds an enemy's body part.
    for (auto& bone : soldier.BodyParts) {
        EXPECT_FALSE(bone->isKinematic());
        EXPECT_TRUE(bone->gameObject().CompareTag("Untagged")) << bone->gameObject().name();
    }
    for (auto& collider : soldier.BodyColliders) {
        EXPECT_TRUE(collider->enabled());
        EXPECT_FALSE(collider->isTrigger());
    }
    EXPECT_FALSE(soldier.EnemyAnimator()->enabled());
    GameObject* rifle = soldier.Gun.get();
    // Without a parent the rifle no longer moves with the hand, and its own body and collider take
    // over.
    EXPECT_EQ(rifle->transform().parent(), nullptr) << "the rifle drops free";
    EXPECT_FALSE(rifle->GetComponent<platform::Rigidbody>()->isKinematic());
    EXPECT_TRUE(rifle->GetComponent<platform::BoxCollider>()->enabled());
    EXPECT_FALSE(soldier.Icon->activeSelf());
    // Read in the same frame as the kill, while the body still stands, as the height from which
    // the fall is measured.
    const float hips = soldier.BodyParts[0]->position().y;
    w.engine.RunFor(0.5);
    EXPECT_LT(soldier.BodyParts[0]->position().y, hips - 0.2f) << "the body falls";
    w.Frames(2);
    EXPECT_FALSE(soldier.HudObj->activeSelf()) << "a dead enemy's marker goes";
}

// `effect` is the name of the child object under the soldier that is switched on for this perk.
struct PerkCase {
    const char* name;
    PerkBulletType perk;
    const char* effect;
};

class PerkDeath : public ::testing::TestWithParam<PerkCase> {};

TEST_P(PerkDeath, TheBodyReactsFor2SecondsThenFallsWithoutTheKillSlowMotion) {
    const PerkCase& c = GetParam();
    KillWorld w;
    EnemyStatus& soldier = w.Spawn("HumanSoldier", {0, 0, 30});
    w.PastProtection();
    w.firing->perkBulletSelected = c.perk;
    w.ShootAt(w.CentreOf(*w.HitBox(soldier, "Enemy")));
    platform::Animator& anim = *soldier.EnemyAnimator();
    EXPECT_FALSE(w.session->SlomoMode);
    EXPECT_TRUE(soldier.gameObject().transform().Find(c.effect)->gameObject().activeSelf());
    // The tags go at once, as with a normal shot, but the bones stay kinematic, so physics does
    // not move the body while the reaction plays.
    for (auto& bone : soldier.BodyParts) {
        EXPECT_TRUE(bone->isKinematic()) << "the reaction holds the body first";
        EXPECT_TRUE(bone->gameObject().CompareTag("Untagged"));
    }
    // Gives the animator time to enter the reaction state. Together with the 1.8 s further down it
    // makes 2.1 s, just past the 2 s hold.
    w.engine.RunFor(0.3);
    switch (c.perk) {
        case PerkBulletType::Fire:
            EXPECT_EQ(anim.GetCurrentAnimatorStateInfo(0).name, "Burn");
            break;
        case PerkBulletType::Ice:
            // Ice has no animation state to check: the animator's speed is set to 0, which keeps
            // the pose the soldier was hit in.
            EXPECT_EQ(anim.speed, 0.f) << "frozen in its pose";
            break;
        default:
            EXPECT_EQ(anim.GetCurrentAnimatorStateInfo(0).name, "Shocked");
            EXPECT_FLOAT_EQ(anim.GetLayerWeight(1), 1.f);
            break;
    }
    // Taken while the reaction still holds the body, so the later drop comes from the fall alone.
    const float hips = soldier.BodyParts[0]->position().y;
    w.engine.RunFor(1.8);
    for (auto& bone : soldier.BodyParts)
        EXPECT_FALSE(bone->isKinematic()) << "2 s after the shot the body falls";
    EXPECT_FALSE(anim.enabled());
    w.engine.RunFor(1.0);
    EXPECT_LT(soldier.BodyParts[0]->position().y, hips - 0.3f) << "its knees give way";
}

INSTANTIATE_TEST_SUITE_P(Perks, PerkDeath,
                         ::testing::Values(PerkCase{"Fire", PerkBulletType::Fire, "FireEffect"},
                                           PerkCase{"Ice", PerkBulletType::Ice, "IceEffect"},
                                           PerkCase{"Lightning", PerkBulletType::Lighting,
                                                    "LightningEffect"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SoldierLooks, OneHeadShowsAndAMaskOneTimeInTwo) {
    int masked = 0;
    // Each seed gets a fresh engine, so each soldier is dressed by a new random sequence. The
    // seeds are fixed, which makes the number of masks the same on every run.
    for (uint64_t seed = 1; seed <= 24; ++seed) {
        platform::EngineConfig config = KillWorld::Config();
        config.seed = seed;
        platform::Engine engine(config);
        game::RegisterGameComponents(engine.registry());
        GameObject& soldier = engine.InstantiateTemplate("HumanSoldier");
        auto* dress = soldier.GetComponent<game::enemies::HumanEnemyItemRandomizor>();
        ASSERT_NE(dress, nullptr);
        int heads = 0;
        for (auto& head : dress->AllHeadObjs)
            heads += head->activeSelf() ? 1 : 0;
        EXPECT_EQ(heads, 1) << "seed " << seed;
        GameObject& mask = *dress->MaskObj;
        // A negative number means no mask. Any other is an index into the mask materials, so it
        // may only be used as one after this check.
        if (dress->MaskNumber < 0) {
            EXPECT_FALSE(mask.activeSelf()) << "seed " << seed;
            continue;
        }
        ++masked;
        EXPECT_EQ(mask.GetComponent<platform::MeshRenderer>()->material,
                  dress->AllMasksMats[static_cast<size_t>(dress->MaskNumber)]);
    }
    // Half of 24 is 12; the range of 5 to 19 leaves room for chance but rules out a mask that
    // shows nearly always or hardly ever.
    EXPECT_GT(masked, 4);
    EXPECT_LT(masked, 20);
}

TEST(DummyDeath, TheKnockDownClipTipsItOver) {
    KillWorld w;
    EnemyStatus& dummy = w.Spawn("TargetDummy", {0, 0, 30});
    w.PastProtection();
    w.ShootAt(w.CentreOf(*w.HitBox(dummy, "Enemy")));
    EXPECT_TRUE(dummy.TargetAnimation()->isPlaying());
    w.engine.RunFor(0.6);
    // The up vector's height is 1 when upright and 0 when flat. A limit of 0.05 allows about 3
    // degrees from level, to either side.
    EXPECT_LT(std::fabs(dummy.transform().up().y), 0.05f) << "it lies flat";
}

TEST(HelicopterDeath, ItLosesOutlineArrowAndEngineSoundCrashesAndExplodes) {
    KillWorld w;
    EnemyStatus& heli = w.Spawn("Helicopter", {0, 9, 45});
    // The engine sound and outline are set up when the helicopter starts, which needs a frame to
    // have run.
    w.Frames(1);
    EXPECT_TRUE(w.Playing("Helicopter")) << "a helicopter comes in with its engine sound";
    EXPECT_TRUE(heli.indicatorArrow->activeSelf());
    ASSERT_FALSE(heli.heliBodyParts_Outline.empty());
    for (auto& part : heli.heliBodyParts_Outline)
        EXPECT_EQ(part->material, heli.heli_outlinedBodyMaterial) << "outlined while it flies";
    platform::Animator& flight = *heli.HeliAnim;
    EXPECT_FALSE(flight.GetBool("IsDead"));
    w.PastProtection();
    w.ShootAt(w.CentreOf(*w.HitBox(heli, "Enemy")));
    EXPECT_TRUE(flight.enabled()) << "the shot stopped it; the death starts it again";
    EXPECT_TRUE(flight.GetBool("IsDead"));
    EXPECT_TRUE(flight.applyRootMotion);
    EXPECT_FALSE(w.Playing("Helicopter"));
    EXPECT_TRUE(w.Playing("BlastSound"));
    EXPECT_FALSE(heli.indicatorArrow->activeSelf());
    for (auto& part : heli.heliBodyParts_Outline)
        EXPECT_EQ(part->material, heli.heli_normalBodyMaterial) << "the outline goes";
    EXPECT_NE(flight.gameObject().transform().Find("HeliExplosion"), nullptr)
        << "the explosion is made on the crashing body";
    // Read after the kill, so the drop of more than 1 belongs to the crash and not to the flight
    // before it.
    const float y = flight.transform().position().y;
    w.engine.RunFor(0.5);
    EXPECT_LT(flight.transform().position().y, y - 1.f) << "it goes down";
}

TEST(Bodies, TheBulletCameraAndAHeavyObjectLeaveTheBodyLonger) {
    for (bool heavy : {false, true}) {
        KillWorld w;
        EnemyStatus& soldier = w.Spawn("HumanSoldier", {0, 0, 30});
        w.PastProtection();
        platform::Ref<GameObject> object = RefTo(soldier.gameObject());
        // The first argument stands for the bullet camera and the second for a heavy object. The
        // loop sets exactly one of them per pass, and both leave the soldier for 3 s instead of
        // the usual 0.8 s.
        soldier.KillEnemy(!heavy, heavy, PerkBulletType::None);
        EXPECT_EQ(w.DoNextMove(), !heavy) << "a heavy object's kill does not send the player on";
        EXPECT_EQ(w.session->TotalKills, 1);
        const double at = w.engine.time().time();
        w.engine.RunFor(8, 60.0, [&] { return !object; });
        EXPECT_NEAR(w.engine.time().time() - at, 3.0, 0.05);
    }
    KillWorld w;
    EnemyStatus& heli = w.Spawn("Helicopter", {0, 9, 45});
    w.PastProtection();
    platform::Ref<GameObject> object = RefTo(heli.gameObject());
    // With the bullet camera a helicopter stays for 1 s, only slightly longer than its usual 0.8
    // s.
    heli.KillEnemy(true, false, PerkBulletType::None);
    const double at = w.engine.time().time();
    w.engine.RunFor(8, 60.0, [&] { return !object; });
    EXPECT_NEAR(w.engine.time().time() - at, 1.0, 0.05);
}

TEST(Counters, AKillWithNoEnemiesLeftNeitherCountsNorGoesBelowZero) {
    KillWorld w;
    // Overrides the 5 enemies set up by the world, so the kill meets a count that is already zero.
    w.Left(0);
    EnemyStatus& soldier = w.Spawn("HumanSoldier", {0, 0, 30});
    w.PastProtection();
    soldier.KillEnemy(false, false, PerkBulletType::None);
    EXPECT_TRUE(soldier.IsDead) << "the death still plays";
    EXPECT_EQ(w.session->EnemysLeft, 0);
    EXPECT_EQ(w.session->TotalKills, 0);
}

TEST(Blasts, ABlastOverEveryColliderOfADummyOrHelicopterKillsAndCountsItOnce) {
    for (const char* templ : {"TargetDummy", "Helicopter"}) {
        KillWorld w;
        EnemyStatus& enemy = w.Spawn(templ, WhereFor(templ));
        w.PastProtection();
        // The test means something only if the blast can reach several boxes of one enemy. With a
        // single box, counting once per box would pass as well, hence the check for at least two.
        int boxes = 0;
        for (auto* box :
             enemy.gameObject().GetComponentsInChildren<game::core::EnemyStatus_HitBox>(true))
            boxes += box->gameObject().CompareTag("Enemy") ? 1 : 0;
        ASSERT_GE(boxes, 2) << templ << " has several body boxes";
        // Placing the barrel at the enemy's own position puts all its colliders close to the
        // blast.
        GameObject& barrel = w.Place("ExplosiveBarrel", enemy.transform().position());
        w.Frames(1);
        barrel.GetComponent<Explosive_script>()->ExplodeObject();
        EXPECT_EQ(w.session->TotalKills, 1) << templ;
        // The blast is counted once as well, not once for every box it touched.
        EXPECT_EQ(w.session->TotalExplotionShots, 1) << templ;
        EXPECT_EQ(w.spawner->Enemyi, 1) << templ << ": deployed once";
    }
}

TEST(Blasts, AnEnemyCaughtInItsSpawnProtectionSurvivesButTheBlastCounts) {
    KillWorld w;
    EnemyStatus& soldier = w.Spawn("HumanSoldier", {0, 0, 30});
    // Two frames here and one for the barrel are about 0.05 s, far inside the 1.5 s of protection.
    w.Frames(2);
    GameObject& barrel = w.Place("ExplosiveBarrel", {2, 0, 30});
    w.Frames(1);
    barrel.GetComponent<Explosive_script>()->ExplodeObject();
    EXPECT_FALSE(soldier.IsDead);
    EXPECT_EQ(w.session->TotalKills, 0);
    // The explosion counter follows the hit and not the death, so it can be higher than the number
    // of kills.
    EXPECT_EQ(w.session->TotalExplotionShots, 1);
}

}  // namespace
}  // namespace enemy_test
