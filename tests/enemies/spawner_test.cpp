// The spawners: the enemy spawner's three modes, the object spawners' start fill, and the chest
// target that only the chest-and-key bonus lets in.
#include <gtest/gtest.h>

#include "enemy_world.h"
#include "game/core/mission_ports.h"

namespace enemy_test {
namespace {

using game::core::PerkBulletType;
using game::mission_objects::ChestBoxTargetSpawner;
using game::mission_objects::ChestScript;
using game::mission_objects::ExplosiveSpawner;
using game::mission_objects::HostageSpwaner;

// Builds spawners on switched-off objects, fills in their fields, activates them and steps frames,
// then judges the result from the world: live enemies, session counters and which points are still
// inactive. SpawnWorld holds the shared helpers. Points and Spawner must run before Start, and
// after that KillOne followed by a frame is what moves the enemy spawner forward. The chest test
// swaps in FakeChests as the bonus and follows one placed target from spawn to shot.
class SpawnWorld : public EnemyWorld {
public:
    // The points form a row along x, starting at -20 and 6 apart: n = 4 gives -20, -14, -8 and -2.
    // That spacing is far wider than the 0.01 tolerance in On, so an enemy matches one point at
    // most.
    std::vector<platform::Ref<GameObject>> Points(int n, float z = 40) {
        std::vector<platform::Ref<GameObject>> out;
        for (int i = 0; i < n; ++i) {
            GameObject& p = engine.CreateObject(fmt::format("Point{}", i));
            p.transform().SetPosition({-20.f + 6.f * i, 0, z});
            p.SetActive(false);  // the spawner frees them when it starts
            out.push_back(RefTo(p));
        }
        return out;
    }

    // The spawner is returned still inactive, so a test can set the mode flags before calling
    // Start. `total` and `points` are separate because some tests want more enemies than points
    // and others fewer.
    EnemySpwaner_Script& Spawner(int total, int points) {
        GameObject& o = engine.CreateObject("EnemySpawner");
        o.SetActive(false);
        auto& s = o.AddComponent<EnemySpwaner_Script>();
        s.Enemys = {platform::TemplateRef{"TargetDummy"}};
        s.LastEnemy = {"HumanSoldier"};
        s.TotalNumberOfEnemys = total;
        s.EnemySpwanPoints = Points(points);
        return s;
    }
    void Start(platform::Component& c) {
        c.gameObject().SetActive(true);
        Frames(1);
    }

    /// The enemy standing on point `i` (its template name), or "" when none.
    std::string On(EnemySpwaner_Script& s, int i) {
        const Vec3 at = s.EnemySpwanPoints[static_cast<size_t>(i)]->transform().position();
        // Matching is by position alone, so an enemy that had walked off its point would read as
        // none. Dead enemies are skipped, or a body left on the point would count.
        for (auto* e : engine.FindObjectsOfType<EnemyStatus>())
            if (!e->IsDead && platform::Distance(e->transform().position(), at) < 0.01f)
                return e->IsHuman ? "soldier" : "dummy";
        return "";
    }
    int Alive() {
        int n = 0;
        for (auto* e : engine.FindObjectsOfType<EnemyStatus>())
            n += e->IsDead ? 0 : 1;
        return n;
    }
    void KillOne() {
        // Which enemy dies follows the engine's listing order, so with several alive the tests
        // check counts, not who fell. With nobody alive the call does nothing, which the test for
        // too few points relies on.
        for (auto* e : engine.FindObjectsOfType<EnemyStatus>())
            if (!e->IsDead) {
                // Cleared first so that the kill does not depend on whether the enemy was spawned
                // protected.
                e->IsInvunerable = false;
                e->KillEnemy(false, false, PerkBulletType::None);
                return;
            }
    }
};

// Kills 1 to 3 bring enemies to points 1 to 3. With a total of 4, the one after kill 3 is the last
// and so the soldier. The fourth kill brings nobody.
TEST(EnemySpawner, OneAfterAnotherBringsTheNextAfterEachKillAndTheLastDifferent) {
    SpawnWorld w;
    auto& s = w.Spawner(4, 4);
    s.IsLastDifferent = true;
    w.Start(s);
    EXPECT_EQ(w.session->TotalEnemys, 4);
    EXPECT_EQ(w.session->EnemysLeft, 4);
    EXPECT_EQ(w.On(s, 0), "dummy");
    EXPECT_EQ(w.Alive(), 1);
    for (int kill = 1; kill < 4; ++kill) {
        w.KillOne();
        w.Frames(1);
        EXPECT_EQ(w.Alive(), 1) << "kill " << kill;
        EXPECT_EQ(w.On(s, kill), kill == 3 ? "soldier" : "dummy") << "kill " << kill;
        // A point stays inactive once used; the all-at-once test counts its points by the same
        // sign.
        EXPECT_FALSE(s.EnemySpwanPoints[static_cast<size_t>(kill)]->activeSelf()) << "used";
    }
    w.KillOne();
    w.Frames(1);
    EXPECT_EQ(w.Alive(), 0);
    EXPECT_EQ(s.Enemyi, 4);
    EXPECT_EQ(w.session->EnemysLeft, 0);
}

TEST(EnemySpawner, PerMovePointBringsABatchPerKillAndNoneOnceTheMissionIsWon) {
    SpawnWorld w;
    auto& s = w.Spawner(4, 4);
    s.SpawnAccordingToMovePoints = true;
    // Entry k is the size of batch k: two at the start, none after the first kill, then one and
    // one.
    s.EnemiesPerMovePoint = {2, 0, 1, 1};
    w.Start(s);
    EXPECT_EQ(w.On(s, 0), "dummy");
    EXPECT_EQ(w.On(s, 1), "dummy");
    EXPECT_EQ(w.Alive(), 2);
    // One of the two starters is still alive here, so a batch is due after each kill, not once the
    // field is empty. The counter passes batch 1 and reads 2, while 2 - 1 + 0 leaves one alive.
    w.KillOne();  // batch 1 is empty
    w.Frames(1);
    EXPECT_EQ(s.currentMovePoint(), 2);
    EXPECT_EQ(w.Alive(), 1);
    w.KillOne();  // batch 2: one at point 2
    w.Frames(1);
    EXPECT_EQ(w.On(s, 2), "dummy");
    // Set before the kill, because that kill is what makes batch 3 due. The counter still moves on
    // to 4 although nobody is placed.
    game::core::GameManager::Class(w.engine).IsGameWon = true;
    w.KillOne();  // batch 3 comes after the win: nobody
    w.Frames(1);
    EXPECT_EQ(s.currentMovePoint(), 4);
    EXPECT_EQ(w.Alive(), 0);
    EXPECT_EQ(w.On(s, 3), "");
}

TEST(EnemySpawner, AllAtOnceFillsRandomPointsAtStartAndNothingLater) {
    SpawnWorld w;
    auto& s = w.Spawner(3, 5);
    s.SpwanAllAtOnce = true;
    w.Start(s);
    EXPECT_EQ(w.Alive(), 3);
    int used = 0;
    // The points are picked at random, so the test counts the used ones instead of naming them.
    // Two enemies sharing a point would give fewer than 3.
    for (auto& p : s.EnemySpwanPoints)
        used += p->activeSelf() ? 0 : 1;
    EXPECT_EQ(used, 3) << "each on its own point";
    w.KillOne();
    w.Frames(1);
    EXPECT_EQ(w.Alive(), 2);
    EXPECT_EQ(s.Enemyi, 3);
}

TEST(EnemySpawner, RunningOutOfSpawnPointsPlacesNoMoreAndGoesOn) {
    for (bool batches : {false, true}) {
        SpawnWorld w;
        auto& s = w.Spawner(3, 2);
        s.SpawnAccordingToMovePoints = batches;
        s.EnemiesPerMovePoint = {3};
        w.Start(s);
        // Only two enemies ever stand, so the third round kills nobody and checks that the spawner
        // stays put in both modes.
        for (int i = 0; i < 3; ++i) {
            w.KillOne();
            w.Frames(1);
        }
        EXPECT_EQ(s.Enemyi, 2) << "two points, two enemies";
    }
}

TEST(ObjectSpawners, HostagesFillEveryPointExplosivesAsManyAsAsked) {
    SpawnWorld w;
    GameObject& h = w.engine.CreateObject("HostageSpawner");
    h.SetActive(false);
    auto& hostages = h.AddComponent<HostageSpwaner>();
    hostages.Hostages = {platform::TemplateRef{"Hostage"}};
    // Set to differ from the three points, to show that the hostage spawner replaces the total
    // with its point count. The explosive spawner below is asked for 5 and stops at its 2 points.
    hostages.TotalNumberOfHostages = 1;
    hostages.HostagesSpwanPoints = w.Points(3, 50);
    GameObject& x = w.engine.CreateObject("ExplosiveSpawner");
    x.SetActive(false);
    auto& explosives = x.AddComponent<ExplosiveSpawner>();
    explosives.Explosives = {platform::TemplateRef{"ExplosiveBarrel"}};
    explosives.TotalNumberOfExplosives = 5;
    explosives.ExplosiveSpwanPoints = w.Points(2, 70);
    w.Start(hostages);
    w.Start(explosives);
    EXPECT_EQ(hostages.TotalNumberOfHostages, 3);
    EXPECT_EQ(w.engine.FindObjectsOfType<HostageStatus>().size(), 3u);
    EXPECT_EQ(w.engine.FindObjectsOfType<Explosive_script>().size(), 2u) << "no more than points";
    w.Frames(1);
    EXPECT_EQ(w.movement->ExplosiveTargetFollowPoints.size(), 2u) << "registered with the player";
}

class FakeChests : public game::core::ChestAndKeyPort {
public:
    bool allow = true;
    std::vector<int> asked;
    int keys = 0;
    // Records the level of each question, so the test can tell that the spawner asked exactly once
    // and with which number.
    bool CanSpawnTarget(int level) override {
        asked.push_back(level);
        return allow;
    }
    void AddNewKey(platform::Transform&, platform::Camera*, int) override { ++keys; }
    void CheckForPopupToShow() override {}
    void InMainMenuActive(bool) override {}
};

// `manager` says whether the bonus object exists, `managerActive` whether it is switched on,
// `allow` what it answers, and `placed` what must follow.
struct ChestCase {
    const char* name;
    bool manager;
    bool managerActive;
    bool allow;
    bool placed;
};

class ChestTarget : public ::testing::TestWithParam<ChestCase> {};

TEST_P(ChestTarget, ItStandsOnlyWhereTheBonusAllowsAndGivesOneKey) {
    const ChestCase& c = GetParam();
    SpawnWorld w;
    // The stored 7 must come back as the level the spawner passes to CanSpawnTarget.
    w.engine.prefs().SetInt("SS_MN", 7);
    FakeChests* chests = nullptr;
    if (c.manager) {
        GameObject& m = w.engine.CreateObject("ChestAndKeyManager");
        chests = &m.AddComponent<FakeChests>();
        chests->allow = c.allow;
        m.SetActive(c.managerActive);
    }
    GameObject& at = w.engine.CreateObject("ChestBoxTargetToSpawnPos");
    at.transform().SetPosition({2, 0, 30});
    GameObject& o = w.engine.CreateObject("ChestSpawner");
    o.SetActive(false);
    auto& spawner = o.AddComponent<ChestBoxTargetSpawner>();
    spawner.ChestBoxTargetPrefab = {"ChestTarget"};
    spawner.ChestBoxTargetToSpawnPos = RefTo(at);
    // Cleared so that a true value afterwards can only come from the spawner.
    w.session->HasChest = false;
    w.Start(spawner);
    ChestScript* chest = at.GetComponentInChildren<ChestScript>();
    EXPECT_EQ(chest != nullptr, c.placed);
    EXPECT_EQ(w.session->HasChest, c.placed);
    if (chests && c.managerActive) EXPECT_EQ(chests->asked, std::vector<int>{7});
    // Past this point only the Allowed row is expected, and it has a manager, so `chests` can be
    // dereferenced below.
    if (!chest) return;
    EXPECT_FALSE(w.session->ChestShot);
    // Taken before the first shot, since that shot removes the collider and the second must go to
    // the same spot.
    const Vec3 aim = chest->TargetCollider->bounds().center;
    w.ShootAt(aim);
    EXPECT_TRUE(w.session->ChestShot);
    EXPECT_EQ(chests->keys, 1);
    EXPECT_FALSE(chest->TargetIcon->activeSelf());
    EXPECT_FALSE(chest->KeyIcon->activeSelf());
    w.Frames(70);  // the fire delay
    w.ShootAt(aim);
    EXPECT_EQ(chests->keys, 1) << "the first shot took its collider: the second passes through";
    EXPECT_TRUE(w.Missed());
}

// BonusSwitchedOff keeps `allow` true, so the inactive manager is the only thing that can stop the
// target.
INSTANTIATE_TEST_SUITE_P(Bonus, ChestTarget,
                         ::testing::Values(ChestCase{"Allowed", true, true, true, true},
                                           ChestCase{"NotThisLevel", true, true, false, false},
                                           ChestCase{"BonusSwitchedOff", true, false, true, false},
                                           ChestCase{"NoBonus", false, false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace enemy_test
