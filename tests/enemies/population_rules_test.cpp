// The population rules of `sniper content check`: the shipped environments keep them, and a copy
// broken in one place is reported with the environment and the field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "game/mission_objects/population_content_rules.h"
#include "platform/engine/content_reader.h"
#include "support/temp_dir.h"

namespace enemy_test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Serves as the source of every copy. The tests that break something write to their own copy, not
// here.
const fs::path kContent = SNIPER_CONTENT_DIR;

// Joins the issues one per line, for the failure messages.
std::string Describe(const std::vector<platform::ContentIssue>& issues) {
    std::string out;
    for (auto& i : issues)
        out += i.ToString() + "\n";
    return out;
}

TEST(PopulationRules, TheShippedPopulationsKeepEveryRule) {
    const auto issues = game::mission_objects::CheckPopulationContent(kContent);
    EXPECT_TRUE(issues.empty()) << Describe(issues);
}

/// A copy of the content to break.
class Copy {
public:
    // Each copy holds the whole content tree, because the check reads its files from a content
    // root. Only the environment list is loaded here; a scene or a mission set is loaded when a
    // test asks for it.
    Copy() : dir_("population"), root_(dir_.path() / "content") {
        fs::copy(kContent, root_, fs::copy_options::recursive);
        envs_ = platform::ReadJsonFile(root_ / "missions" / "environments.json");
    }
    ~Copy() = default;

    /// The first environment that `pick` accepts, with its scene.
    json& Env(const std::function<bool(const json&)>& pick) {
        // The reference points into the loaded list, so edits through it reach the disk when Check
        // runs. Call this before Object, Fields or Scene, which work on the scene loaded here.
        // Another call loads a scene afresh and drops unsaved edits to the one before.
        for (json& e : envs_["environments"])
            if (pick(e)) {
                scenePath_ = root_ / "scenes" / e["file"].get<std::string>();
                scene_ = platform::ReadJsonFile(scenePath_);
                return e;
            }
        // Throwing makes a test fail when the content no longer has a fitting environment, where
        // it would otherwise check a copy nobody broke.
        throw std::runtime_error("no such environment");
    }
    /// The scene object with `id`.
    json& Object(const std::string& id) {
        for (json& o : scene_["objects"])
            if (o["id"] == id) return o;
        throw std::runtime_error("no object " + id);
    }
    // Looks at the first component only, so the script to edit must be the first one on its
    // object.
    json& Fields(const std::string& id) { return Object(id)["components"][0]["fields"]; }
    json& Scene() { return scene_; }
    json& Missions(const char* set) {
        // Read on the first call and kept, so that edits add up. Until then it stays null, which
        // tells Check that there is nothing to write back.
        if (missions_.is_null())
            missions_ =
                platform::ReadJsonFile(root_ / "missions" / fmt::format("{}_missions.json", set));
        missionSet_ = set;
        return missions_;
    }

    std::vector<platform::ContentIssue> Check() {
        // The check reads from disk, so the edits must be written first. Each stream is a
        // temporary that closes at the end of its statement, so the file is complete before the
        // check opens it.
        std::ofstream(root_ / "missions" / "environments.json") << envs_.dump(1);
        // The scene is null when the change never called Env, as in the case that edits only the
        // missions. There is no path to write to then.
        if (!scene_.is_null()) std::ofstream(scenePath_) << scene_.dump(1);
        if (!missions_.is_null())
            std::ofstream(root_ / "missions" / fmt::format("{}_missions.json", missionSet_))
                << missions_.dump(1);
        return game::mission_objects::CheckPopulationContent(root_);
    }

private:
    // Declared before root_ because members are initialised in this order and root_ is built from
    // its path.
    testing_support::TempDir dir_;
    fs::path root_;
    json envs_;
    fs::path scenePath_;
    json scene_;
    json missions_;
    std::string missionSet_;
};

// True when the environment lists at least one point under `key`. The key must exist, even if its
// list is empty, since a const lookup cannot add a missing one.
bool Has(const json& e, const char* key) {
    return !e["spawns"]["points"][key].empty();
}

// One way to break the content. `change` edits a fresh copy in memory, and the two strings say
// which issue must come out of the check.
struct Breakage {
    const char* name;
    std::function<void(Copy&)> change;
    const char* field;    // the reported field starts with this
    const char* message;  // and the message holds this
};

class BrokenPopulation : public ::testing::TestWithParam<Breakage> {};

// One matching issue is enough and others are allowed, since a single edit can break several
// rules. The issue must also name an object, which is how the environment gets into the report.
TEST_P(BrokenPopulation, IsReportedWithItsEnvironmentAndField) {
    const Breakage& b = GetParam();
    Copy copy;
    b.change(copy);
    const auto issues = copy.Check();
    bool found = false;
    for (auto& i : issues)
        found |= i.field.starts_with(b.field) && i.message.find(b.message) != std::string::npos &&
                 !i.object.empty();
    EXPECT_TRUE(found) << "expected " << b.field << " / " << b.message << " in:\n"
                       << Describe(issues);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, BrokenPopulation,
    ::testing::Values(
        Breakage{"SpawnerCountsOtherEnemies",
                 [](Copy& c) {
                     c.Env([](const json& e) { return e["firingPositions"] == 3; });
                     // Only the scene is changed. The data still says 3, and the rule compares the
                     // two.
                     c.Fields("enemySpawner")["TotalNumberOfEnemys"] = 2;
                 },
                 "EnemySpwaner_Script.TotalNumberOfEnemys", "the data 3"},
        Breakage{"SpawnerInAnotherMode",
                 [](Copy& c) {
                     c.Env(
                         [](const json& e) { return e["spawns"]["enemy"]["mode"] == "AllAtOnce"; });
                     c.Fields("enemySpawner")["SpwanAllAtOnce"] = false;
                 },
                 "EnemySpwaner_Script.mode", "AllAtOnce"},
        Breakage{"ATemplateThatIsNoEnemy",
                 [](Copy& c) {
                     c.Env([](const json& e) { return e["firingPositions"] == 1; });
                     // A list with one entry, an object that names the barrel. The spawner still
                     // has something to place, but none of it counts as an enemy.
                     c.Fields("enemySpawner")["Enemys"] =
                         json::array({{{"template", "ExplosiveBarrel"}}});
                 },
                 "spawns.enemy.TotalNumberOfEnemys", "place 0 enemies"},
        Breakage{"AnEnemyBehindAWall",
                 [](Copy& c) {
                     json& e = c.Env([](const json& e) { return e["firingPositions"] == 2; });
                     const json from = e["route"]["movePoints"][0]["position"];
                     const json to = e["spawns"]["points"]["enemy"][0];
                     // The wall stands halfway between the first move point and the first enemy.
                     // With z at 0 and 30, for example, its centre is at z = 15. It is wide along
                     // x and thin along z, so it cuts a line of fire that runs mainly along z.
                     json wall = {{"id", "wall"},
                                  {"name", "Wall"},
                                  {"layer", "Environment"},
                                  {"position",
                                   {(from[0].get<float>() + to[0].get<float>()) / 2, 5,
                                    (from[2].get<float>() + to[2].get<float>()) / 2}},
                                  {"scale", {30, 10, 1}},
                                  {"components", {{{"type", "BoxCollider"}}}}};
                     c.Scene()["objects"].push_back(wall);
                 },
                 "spawns.points.enemy[0]", "meets Wall"},
        Breakage{"AHostageInABlast",
                 [](Copy& c) {
                     json& e = c.Env(
                         [](const json& e) { return Has(e, "hostages") && Has(e, "explosives"); });
                     // A copy, so the explosive's own point stays where it is while the hostage is
                     // put 1.5 m to its side.
                     json at = e["spawns"]["points"]["explosives"][0];
                     at[0] = at[0].get<float>() + 1.5f;
                     c.Object("hostageSpawns0")["position"] = at;
                 },
                 "spawns.points.hostages", "inside the blast"},
        Breakage{"ASquadMemberAwayFromItsBarrel",
                 [](Copy& c) {
                     // The first move point must have two enemies, so that point 1 is the second
                     // member of the first squad, and there must be explosives for it to be moved
                     // away from.
                     json& e = c.Env([](const json& e) {
                         return e["spawns"]["enemy"]["mode"] == "PerMovePoint" &&
                                e["spawns"]["enemy"]["EnemiesPerMovePoint"][0] == 2 &&
                                Has(e, "explosives");
                     });
                     json at = e["spawns"]["points"]["enemy"][1];
                     at[0] = at[0].get<float>() + 9.f;
                     // The point is moved in the data and in the scene alike, so the two still
                     // agree and the distance to the barrels is what breaks.
                     e["spawns"]["points"]["enemy"][1] = at;
                     c.Object("enemySpawns1")["position"] = at;
                 },
                 "spawns.firingPositionOf.enemy", "outside every blast"},
        Breakage{"ATargetOutsideTheAimLimits",
                 [](Copy& c) {
                     json& e = c.Env([](const json& e) {
                         return e["firingPositions"] == 1 && !Has(e, "explosives") &&
                                !Has(e, "interactables");
                     });
                     json at = e["route"]["movePoints"][0]["position"];
                     // 40 m to the side and only 2 m ahead puts the enemy about 87 degrees off the
                     // z axis as seen from the move point.
                     at[0] = at[0].get<float>() + 40.f;
                     at[2] = at[2].get<float>() + 2.f;
                     e["spawns"]["points"]["enemy"][0] = at;
                     c.Object("enemySpawns0")["position"] = at;
                 },
                 "spawns.points.enemy[0]", "outside the aim limits"},
        Breakage{"TooFewBulletsForThePositions",
                 [](Copy& c) { c.Missions("old")["missions"][30]["MissionBullets"] = 1; },
                 "MissionBullets", "left without a shot"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace enemy_test
