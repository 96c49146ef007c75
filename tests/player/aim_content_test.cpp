// The content rules that keep every mission winnable with the rig's scope.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "game/player/aim_content_rules.h"

namespace player_test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The defaults give a rig that passes. Each default reaches PlayerRig.json, and a case overrides
// fields from the front: {50} changes just the range, {200, 0.01f} restates the range in order to
// reach the inaccuracy.
struct Rig {
    float range = 200;
    float inaccuracy = 0.001f;
    float yaw = 60;
    float pitch = 30;
};

// One table row: what to write to disk and which problems the checker must report for it. An empty
// problems list means the content must pass. Rows use positional initialisation, so a new field
// belongs at the end or every row shifts.
struct ContentCase {
    const char* name;
    Rig rig;
    /// An extra enemy spawn point, or none.
    std::vector<float> extraEnemy;
    /// The environment's enemy template is placed by a spawner instead of directly.
    bool bySpawner = false;
    /// Its body's half width.
    float bodyHalfWidth = 0.3f;
    /// Text each expected problem holds, in order.
    std::vector<std::string> problems;
};

// The temporary stream is closed at the end of its statement, so the whole file is on disk before
// the checker reads it.
void WriteJson(const fs::path& path, const json& j) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << j.dump(2);
}

// Builds a small but complete content tree and returns its root. The case name is the directory
// name, so names must be unique and valid in a path. The old tree is removed first, so files from
// an earlier run cannot affect the result.
fs::path MakeContent(const ContentCase& c) {
    fs::path dir = fs::path(SNIPER_TEST_TMP) / "aim_content" / c.name;
    fs::remove_all(dir);
    WriteJson(dir / "templates" / "PlayerRig.json",
              {{"objects",
                {{{"id", "player"}},
                 {{"id", "gun"},
                  {"parent", "player"},
                  {"position", {0, 1.6, 0}},
                  {"components",
                   {{{"type", "FiringSystem"},
                     {"fields", {{"range", c.rig.range}, {"inaccuracy", c.rig.inaccuracy}}}},
                    {{"type", "PlayerCameraRotation"},
                     {"fields",
                      {{"X_Restrictoins", {{"Min", -c.rig.yaw}, {"Max", c.rig.yaw}}},
                       {"Y_Restrictions", {{"Min", -c.rig.pitch}, {"Max", c.rig.pitch}}}}}}}}}}}});
    // The box is 1.6 high and centred at 0.8, so the body stands on its spawn point. The collider
    // takes full sizes, hence the doubling: a half width of 0.3 is written as 0.6.
    WriteJson(dir / "templates" / "Soldier.json",
              {{"objects",
                {{{"id", "soldier"}},
                 {{"id", "body"},
                  {"parent", "soldier"},
                  {"tag", "Enemy"},
                  {"position", {0, 0.8, 0}},
                  {"components",
                   {{{"type", "BoxCollider"},
                     {"fields", {{"size", {c.bodyHalfWidth * 2, 1.6, c.bodyHalfWidth * 2}}}}},
                    {{"type", "EnemyStatus_HitBox"}}}}}}}});
    // Both scenes lead to the same Soldier template. The spawner form names it inside a
    // component's fields, so the checker has to look there to learn the body's width.
    json scene = c.bySpawner
                     ? json{{"objects",
                             {{{"id", "spawner"},
                               {"components",
                                {{{"type", "EnemySpwaner_Script"},
                                  {"fields", {{"Enemys", {{{"template", "Soldier"}}}}}}}}}}}}}
                     : json{{"objects", {{{"id", "s0"}, {"template", "Soldier"}}}}};
    WriteJson(dir / "scenes" / "env_a.json", scene);
    // The point (0, 0, 100) is written here and again under the route's enemyPoints. That is why
    // the cases that fail for this enemy expect the same problem twice, while a bad extraEnemy,
    // written once, gives one.
    json enemies = json::array({{0, 0, 100}});
    if (!c.extraEnemy.empty()) enemies.push_back(c.extraEnemy);
    json env = {{"buildIndex", 2},
                {"name", "A"},
                {"file", "env_a.json"},
                {"route",
                 {{"movePoints",
                   {{{"position", {0, 0, 0}}, {"details", {{"ShouldKill", true}}}},
                    {{"position", {5, 0, 0}}, {"details", {{"ShouldKill", false}}}}}},
                  {"enemyPoints", {{0, 0, 100}}}}},
                {"spawns", {{"points", {{"enemy", enemies}}}}}};
    // An environment no mission plays is not checked.
    json unplayed = env;
    // The missions below connect to scene 2, so index 3 is left without a mission. Its enemy at
    // 5000 m is beyond every range in the table, so checking it by mistake would add an unexpected
    // issue.
    unplayed["buildIndex"] = 3;
    unplayed["name"] = "Unplayed";
    unplayed["spawns"]["points"]["enemy"] = json::array({{0, 0, 5000}});
    WriteJson(dir / "missions" / "environments.json", {{"environments", {env, unplayed}}});
    // Both mission sets play the environment at level 1, which gives the "old level 1, new level
    // 1" text the test looks for.
    for (const char* set : {"old", "new"})
        WriteJson(dir / "missions" / (std::string(set) + "_missions.json"),
                  {{"missions", {{{"level", 1}, {"Connected_Scene", 2}}}}});
    return dir;
}

class AimContent : public ::testing::TestWithParam<ContentCase> {};

TEST_P(AimContent, EveryEnemyCanBeHitFromAFiringPosition) {
    const ContentCase c = GetParam();
    auto issues = game::player::CheckAimContent(MakeContent(c));
    // This must be an ASSERT: the loop below indexes c.problems by the issue count, and a longer
    // issue list would read past its end. The lambda runs only on failure and lists every issue.
    ASSERT_EQ(issues.size(), c.problems.size()) << [&] {
        std::string all;
        for (const auto& i : issues)
            all += i.ToString() + "\n";
        return all;
    }();
    for (size_t i = 0; i < issues.size(); ++i) {
        EXPECT_NE(issues[i].message.find(c.problems[i]), std::string::npos) << issues[i].ToString();
        EXPECT_NE(issues[i].file.find("environments.json"), std::string::npos);
        EXPECT_NE(issues[i].object.find("A (played by old level 1, new level 1)"),
                  std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, AimContent,
    ::testing::Values(
        ContentCase{"AllWell", {}, {3, 0, 90}},
        ContentCase{"BeyondTheRange",
                    {50},
                    {},
                    false,
                    0.3f,
                    {"beyond the firing range of 50 m", "beyond the firing range of 50 m"}},
        ContentCase{"TooMuchSpread",
                    {200, 0.01f},
                    {},
                    false,
                    0.3f,
                    {"spread reaches 1.41 m", "spread reaches 1.41 m"}},
        ContentCase{"OutsideTheYawLimits", {}, {100, 0, 50}, false, 0.3f, {"aim limits -60 to 60"}},
        ContentCase{"OutsideThePitchLimits", {}, {0, 80, 100}, false, 0.3f, {"pitch -38"}},
        // The body comes from the template a spawner places.
        ContentCase{"AThinEnemyBySpawner",
                    {},
                    {},
                    true,
                    0.05f,
                    {"wider than the body's 0.05 m", "wider than the body's 0.05 m"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs the same rules on the real content directory, so an edit to a mission, scene or template
// can fail this test without any code change.
TEST(AimContent, TheShippedMissionsCanAllBeWon) {
    EXPECT_TRUE(game::player::CheckAimContent(SNIPER_CONTENT_DIR).empty());
}

}  // namespace
}  // namespace player_test
