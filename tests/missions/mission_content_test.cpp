// The shipped missions: the content rules pass on them and name file and field for a broken
// copy; the real controller scene starts the stored level's mission of the chosen set.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "game/core/mission_content_rules.h"
#include "mission_world.h"
#include "platform/engine/scene_builder.h"
#include "support/temp_dir.h"

namespace mission_test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The shipped content is only read through this path; the tests that break a file work on a copy.
const fs::path kContent = SNIPER_CONTENT_DIR;

json Load(const fs::path& file) {
    return platform::ReadJsonFile(file);
}

void Save(const fs::path& file, const json& doc) {
    // The stream is a temporary and closes at the end of the statement, so the file is complete on
    // disk before the checker reads it.
    std::ofstream(file) << doc.dump(1);
}

// Puts one issue on each line, so that a failed check prints everything the rules found.
std::string Describe(const std::vector<platform::ContentIssue>& issues) {
    std::string out;
    for (auto& i : issues)
        out += i.ToString() + "\n";
    return out;
}

TEST(MissionContent, TheShippedMissionsKeepEveryRule) {
    const auto issues = game::core::CheckMissionContent(kContent);
    EXPECT_TRUE(issues.empty()) << Describe(issues);
}

TEST(MissionContent, BothSetsRiseInEnemiesAndCoinsAndCountBulletsFromLevelSix) {
    const json envs = Load(kContent / "missions" / "environments.json");
    // Enemy counts are kept by build index because a mission names its environment through
    // Connected_Scene, which holds that index and not a position in the list.
    std::map<int, int> enemies;
    std::set<std::string> layouts;
    for (const json& e : envs["environments"]) {
        enemies[e["buildIndex"].get<int>()] =
            e["spawns"]["enemy"]["TotalNumberOfEnemys"].get<int>();
        layouts.insert(e["layout"].get<std::string>());
    }
    EXPECT_GE(layouts.size(), 8u);
    for (const char* set : {"old_missions.json", "new_missions.json"}) {
        const json missions = Load(kContent / "missions" / set)["missions"];
        // -1 means that no mission has been seen yet; the first one replaces it and later ones
        // leave it.
        int lastWin = 0, firstEnemies = -1, lastEnemies = 0;
        // A level's number is its position in the list, so the loop starts at 1 and leaves out
        // entry 0, which is not a level.
        for (size_t level = 1; level < missions.size(); ++level) {
            const json& m = missions[level];
            // at() throws when the mission names a scene without an environment, so a broken link
            // fails the test instead of counting as zero enemies.
            const int e = enemies.at(m["Connected_Scene"].get<int>());
            if (firstEnemies < 0) firstEnemies = e;
            lastEnemies = e;
            // Equal coins on neighbouring levels are allowed; only a drop is an error.
            EXPECT_GE(m["WinMoney"].get<int>(), lastWin) << set << " level " << level;
            lastWin = m["WinMoney"].get<int>();
            // The first five levels have unlimited bullets, so the rule of at least one bullet per
            // enemy starts at level 6.
            if (level >= 6) {
                EXPECT_GE(m["MissionBullets"].get<int>(), e) << set << " " << level;
            }
        }
        // Only the first and the last level are compared, so the number of enemies may dip in
        // between.
        EXPECT_LT(firstEnemies, lastEnemies) << set;
    }
}

struct Breakage {
    const char* name;
    const char* file;  // relative to content/
    // Edits the parsed document in place; the test then saves it over the copied file.
    std::function<void(json&)> change;
    // The file the checker must name, which can differ from the one that was broken: a wrong entry
    // in scenes/index.json is reported against environments.json.
    const char* expectFile;
    const char* expectField;
};

class BrokenCopy : public ::testing::TestWithParam<Breakage> {};

TEST_P(BrokenCopy, NamesTheFileAndField) {
    const Breakage& b = GetParam();
    testing_support::TempDir dir("missions");
    const fs::path copy = dir.path() / "content";
    // The parent folder is made first, because fs::copy creates the target folder itself but not
    // the folders above it.
    fs::create_directories(copy);
    fs::copy(kContent / "missions", copy / "missions", fs::copy_options::recursive);
    fs::copy(kContent / "scenes", copy / "scenes", fs::copy_options::recursive);
    json doc = Load(copy / b.file);
    b.change(doc);
    Save(copy / b.file, doc);

    const auto issues = game::core::CheckMissionContent(copy);
    bool found = false;
    // The reported path is compared by its ending. One matching issue is enough, since a single
    // breakage may offend several rules at once.
    for (auto& i : issues)
        found |= i.file.ends_with(b.expectFile) && i.field == b.expectField;
    EXPECT_TRUE(found) << "expected " << b.expectFile << " / " << b.expectField << " in:\n"
                       << Describe(issues);
}

json& Mission(json& doc, int position) {
    return doc["missions"][position];
}
// The index is the position in the list, not the build index that missions refer to.
json& Env(json& doc, int i) {
    return doc["environments"][i];
}
/// The environment with the most firing positions (it uses batches or all at once).
json& Largest(json& doc) {
    // Starts with the first environment and moves on only for a strictly larger count, so the
    // first of several equals wins. The result refers into the document, so editing it edits the
    // document.
    json* best = &doc["environments"][0];
    for (json& e : doc["environments"])
        if (e["firingPositions"] > (*best)["firingPositions"]) best = &e;
    return *best;
}
// value() with an empty default lets objects without an id be passed over instead of raising an
// error. The pointer leads into the scene's own data, so changes made through it are saved with
// the scene.
json* ObjectById(json& scene, const std::string& id) {
    for (json& o : scene["objects"])
        if (o.value("id", "") == id) return &o;
    return nullptr;
}

// Each case damages one thing and names the file and field the checker must report. The last one
// replaces the document with json(), which is null and is written out as the word null.
INSTANTIATE_TEST_SUITE_P(
    Rules, BrokenCopy,
    ::testing::Values(
        Breakage{"tooFewBullets", "missions/old_missions.json",
                 [](json& d) { Mission(d, 30)["MissionBullets"] = 2; }, "old_missions.json",
                 "MissionBullets"},
        Breakage{"unknownScene", "missions/new_missions.json",
                 [](json& d) { Mission(d, 12)["Connected_Scene"] = 37; }, "new_missions.json",
                 "Connected_Scene"},
        Breakage{"missingMission", "missions/new_missions.json",
                 [](json& d) { d["missions"].erase(d["missions"].size() - 1); },
                 "new_missions.json", "missions"},
        Breakage{"defeatPaysMore", "missions/old_missions.json",
                 [](json& d) { Mission(d, 3)["LoseMoney"] = 100000; }, "old_missions.json",
                 "LoseMoney"},
        Breakage{"movePointWithoutDetails", "missions/environments.json",
                 [](json& d) { Env(d, 4)["route"]["movePoints"][0].erase("details"); },
                 "environments.json", "details"},
        Breakage{
            "badStance", "missions/environments.json",
            [](json& d) { Env(d, 6)["route"]["movePoints"][0]["details"]["movepointtype"] = 5; },
            "environments.json", "details"},
        Breakage{"enemyPointMissing", "missions/environments.json",
                 [](json& d) { Env(d, 10)["route"]["enemyPoints"].erase(0); }, "environments.json",
                 "enemyPoints"},
        Breakage{"batchesDoNotAddUp", "missions/environments.json",
                 [](json& d) {
                     // Only environments in PerMovePoint mode spread their enemies over batches,
                     // so the first of these is looked up and its first batch is changed, leaving
                     // the total as it was.
                     for (json& e : d["environments"])
                         if (e["spawns"]["enemy"]["mode"] == "PerMovePoint") {
                             e["spawns"]["enemy"]["EnemiesPerMovePoint"][0] = 4;
                             break;
                         }
                 },
                 "environments.json", "EnemiesPerMovePoint"},
        Breakage{"tooFewSpawnPoints", "missions/environments.json",
                 [](json& d) { Largest(d)["spawns"]["points"]["enemy"].erase(0); },
                 "environments.json", "enemy"},
        Breakage{"hostageWithoutPoint", "missions/environments.json",
                 [](json& d) {
                     json& spawns = Largest(d)["spawns"];
                     // Asks for one hostage more than there are points: with two points the total
                     // becomes 3.
                     spawns["TotalNumberOfHostages"] = spawns["points"]["hostages"].size() + 1;
                 },
                 "environments.json", "TotalNumberOfHostages"},
        Breakage{"indexNamesAnotherFile", "scenes/index.json",
                 [](json& d) {
                     // Scene 5 gets another file name in the index only, so the index and the
                     // environment list no longer agree.
                     for (json& s : d["scenes"])
                         if (s["index"] == 5) s["file"] = "env_elsewhere.json";
                 },
                 "environments.json", "file"},
        Breakage{"sceneLostASpawnPoint", "scenes/env_desertoutpost_1.json",
                 [](json& d) {
                     auto& objects = d["objects"];
                     // The loop stops right after the first removal, because erasing shifts the
                     // later objects and their positions.
                     for (size_t i = 0; i < objects.size(); ++i)
                         if (objects[i].value("parent", "") == "enemySpawns") {
                             objects.erase(i);
                             break;
                         }
                 },
                 "env_desertoutpost_1.json", "EnemySpwanPoints"},
        Breakage{"sceneWithoutWalkableArea", "scenes/env_snowbase_4.json",
                 [](json& d) {
                     // The object itself stays and loses only its components, so the checker has
                     // to look for the walkable area and not just for the object's id.
                     json* walk = ObjectById(d, "walkable");
                     walk->erase("components");
                 },
                 "env_snowbase_4.json", "NavArea"},
        Breakage{"controllerBulletsEdited", "scenes/controller.json",
                 [](json& d) {
                     // The controller scene carries its own copy of each mission's values.
                     // Changing the copy alone must be noticed as a difference from the mission
                     // files.
                     json* m = ObjectById(d, "newLoader_m20");
                     (*m)["components"][0]["fields"]["MissionBullets"] = 1;
                 },
                 "controller.json", "MissionDataSetter.MissionBullets"},
        Breakage{"controllerRouteShort", "scenes/controller.json",
                 [](json& d) {
                     json* m = ObjectById(d, "oldLoader_m9");
                     (*m)["components"][0]["fields"]["EnemyPostion"].erase(0);
                 },
                 "controller.json", "MissionDataSetter.EnemyPostion"},
        Breakage{"controllerMissionDropped", "scenes/controller.json",
                 [](json& d) {
                     // Removes one entry from the loader's list while the mission object stays in
                     // the scene, so the list itself has to be checked.
                     json* l = ObjectById(d, "oldLoader");
                     (*l)["components"][0]["fields"]["MissionSet"].erase(3);
                 },
                 "controller.json", "AddtiveScript.MissionSet"},
        Breakage{"notJson", "missions/environments.json", [](json& d) { d = json(); },
                 "environments.json", "environments"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the real controller scene ---------------------------------------------------------------

struct RealStart {
    bool newLevels;
    int level;
};

class RealController : public ::testing::TestWithParam<RealStart> {};

TEST_P(RealController, LoadsTheEnvironmentOfTheStoredLevelsMission) {
    const RealStart c = GetParam();
    platform::Engine engine;
    game::RegisterGameComponents(engine.registry());
    engine.scenes().LoadBuildIndex();
    CallLog calls;
    // The recorder is installed before the facade wakes and any scene loads, so the level-start
    // report reaches the call log.
    KorvaneMediation::KitSeams::Of(engine).analytics = std::make_unique<RecordingAnalytics>(calls);
    GameObject& facadeObject = engine.CreateObject("Facade");
    facadeObject.SetActive(false);
    // newLevels decides which mission set is used, so it is set while the object is still
    // inactive.
    auto& facade = facadeObject.AddComponent<CustomAdsScript>();
    facade.newLevels = c.newLevels;
    facadeObject.SetActive(true);
    engine.prefs().SetInt("SS_MN", c.level);

    std::vector<int> loads;
    // Added before the controller is loaded, so that the record holds both loads in order: 37
    // first, then the environment.
    engine.scenes().AddSceneLoadedListener(
        [&](const platform::Scene& s, platform::LoadSceneMode) { loads.push_back(s.buildIndex); });
    engine.scenes().LoadScene(37);
    engine.RunFrames(3);

    // The expected values come straight from the mission file of the chosen set, so the test keeps
    // holding when the content is rebalanced.
    const json missions =
        Load(kContent / "missions" /
             (c.newLevels ? "new_missions.json" : "old_missions.json"))["missions"];
    const int scene = missions[c.level]["Connected_Scene"].get<int>();
    // The whole list is compared, so an environment loaded twice, or any extra scene, fails as
    // well.
    EXPECT_EQ(loads, (std::vector<int>{37, scene}));
    // Exactly one report is required; a second start report for the same level would fail the
    // test.
    EXPECT_EQ(
        std::count(calls.begin(), calls.end(), fmt::format("SendLevelStart {} normal", c.level)),
        1);
    // A fatal check, because the next line dereferences the instance.
    ASSERT_TRUE(GameManager::Class(engine).instance);
    GameManager& s = *GameManager::Class(engine).instance;
    EXPECT_EQ(s.TotalBullets, missions[c.level]["MissionBullets"].get<int>());
    EXPECT_EQ(s.MissionWinMoney, missions[c.level]["WinMoney"].get<int>());
    EXPECT_EQ(s.LevelText->text, std::to_string(c.level));
    // Level 1 expects unlimited bullets; levels 12, 36 and 56 expect a counted supply.
    EXPECT_EQ(s.UnlimitedBullets, c.level <= 5);
    // A victory in the shipped scene pays the mission's coins through its own Next button.
    s.GameCompelteWin();
    // Each set has its own loader object, and the Next button belongs to the one in use.
    auto* loader =
        (c.newLevels ? s.NewMissionLoader : s.OldMissionLoader)->GetComponent<AddtiveScript>();
    ASSERT_TRUE(loader->winNextBtn);
    // The store starts without coins, so after the press _Gold must equal exactly one payment of
    // the mission's win money.
    EXPECT_TRUE(loader->winNextBtn->Press());
    EXPECT_EQ(engine.prefs().GetInt("_Gold", 0), s.MissionWinMoney);
}

// Level 12 runs in both sets to show that the flag changes the source of the mission. The others
// are the first level and the last of each set, 36 and 56.
INSTANTIATE_TEST_SUITE_P(Sets, RealController,
                         ::testing::Values(RealStart{false, 12}, RealStart{true, 12},
                                           RealStart{false, 1}, RealStart{true, 56},
                                           RealStart{false, 36}));

}  // namespace
}  // namespace mission_test
