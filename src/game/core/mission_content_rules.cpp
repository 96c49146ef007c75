/*
 * Checks the mission data under a content folder against itself and against the scene files, and
 * returns the disagreements as a list of issues instead of stopping at the first. The scene index
 * is read first, then the environments, then the two mission sets, and last the controller scene,
 * because a later step looks up what an earlier one stored. `index_` maps build indices to scene
 * files, `environments_` keeps the counts derived from each accepted environment, and `issues_`
 * collects the findings. A value that can't be used is reported where it is read, and the checks
 * that depend on it are skipped.
 */
#include "game/core/mission_content_rules.h"

#include <map>
#include <optional>
#include <set>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "game/core/content_json.h"
#include "game/core/gameplay_scenes.h"
#include "game/core/testing_script.h"
#include "platform/engine/scene_builder.h"

namespace game::core {

namespace {

namespace fs = std::filesystem;
using content_json::At;
using nlohmann::json;

// Both bounds are inclusive. They fill the gap between the main menu (build index 1) and the
// controller scene (37), so a change to either fixed scene affects this range.
constexpr int kFirstEnvironment = 2;
constexpr int kLastEnvironment = 36;
/// From this level on a mission counts its bullets down to a defeat.
constexpr int kFirstCountedLevel = 6;

/// `j[key]` as text, or "" when it is not text.
std::string Str(const json& j, const char* key) {
    const json& v = At(j, key);
    return v.is_string() ? v.get<std::string>() : std::string();
}

/// `j[key]` when it is a list, else an empty list.
const json& List(const json& j, const char* key) {
    // Static because the function hands out a reference: a local empty array would be gone before
    // the caller's loop starts.
    static const json empty = json::array();
    const json& v = At(j, key);
    return v.is_array() ? v : empty;
}

// What the later steps need to know about one environment. The counts come from the route and
// spawn data, so missions are compared with what the environment really holds.
struct Environment {
    std::string file;
    // Counted from the move points whose details have ShouldKill true, not taken from the declared
    // number in the file.
    int firingPositions = 0;
    // Stays 0 when the total can't be read, which keeps the bullets-per-enemy rule from firing for
    // that environment.
    int enemies = 0;
    size_t movePoints = 0;
    size_t enemyPoints = 0;
};

// Holds the findings and lookups of a single pass. Run moves the issues out at the end, so an
// instance serves for one call.
class MissionRules {
public:
    explicit MissionRules(fs::path content) : content_(std::move(content)) {}

    std::vector<platform::ContentIssue> Run() {
        // The order matters: CheckEnvironments compares file names with `index_`, CheckSet looks
        // up `environments_`, and CheckController needs both of these as well as the two sets.
        ReadIndex();
        CheckEnvironments();
        const auto oldSet = CheckSet("old_missions.json", testingScript::OldMissionCount);
        const auto newSet = CheckSet("new_missions.json", testingScript::NewMissionCount);
        CheckController(oldSet, newSet);
        // A member is not moved implicitly on return, so the explicit move avoids copying the
        // list.
        return std::move(issues_);
    }

private:
    // One entry of a mission set, kept for the comparison with the controller scene. `where` is
    // its place in the mission file, such as "missions[3]", for messages. `data` is a copy because
    // the document it came from is local to CheckSet.
    struct Mission {
        std::string where;
        json data;
    };
    using MissionList = std::optional<std::vector<Mission>>;

    // `object` is either a path inside a data file, such as "environments[2].route", or the id of
    // a scene object; it is empty when the issue concerns the file as a whole.
    void Issue(const fs::path& file, std::string object, std::string field, std::string message) {
        issues_.push_back({file.string(), std::move(object), std::move(field), std::move(message)});
    }

    // Turns a ContentError into ordinary issues, so one unreadable file doesn't end the run.
    // Callers only need to stop on an empty result, since the reason is already in the list.
    std::optional<json> Read(const fs::path& file) {
        try {
            return platform::ReadJsonFile(file);
        } catch (const platform::ContentError& e) {
            issues_.insert(issues_.end(), e.issues().begin(), e.issues().end());
            return std::nullopt;
        }
    }

    // Typed reads that report what is missing or of the wrong kind.
    std::optional<int> Int(const json& j, const char* key, const fs::path& file,
                           const std::string& object, const std::string& field) {
        // The object and key tests have to come before the index: on a const json, `[]` with an
        // absent key is undefined and on a non-object it throws. A number written as 3.0 is a
        // float to the parser and is rejected here.
        if (j.is_object() && j.contains(key) && j[key].is_number_integer())
            return j[key].get<int>();
        Issue(file, object, field, "expected a whole number");
        return std::nullopt;
    }
    bool IsBool(const json& j, const char* key) {
        return j.is_object() && j.contains(key) && j[key].is_boolean();
    }
    const json* Array(const json& j, const char* key, const fs::path& file,
                      const std::string& object, const std::string& field) {
        // The result points into `j`, so the caller has to keep that document alive while using
        // it.
        if (j.is_object() && j.contains(key) && j[key].is_array()) return &j[key];
        Issue(file, object, field, "expected a list");
        return nullptr;
    }

    void ReadIndex() {
        // Entries without a whole-number index and a text file name are passed over without an
        // issue. If two entries share an index, the later one wins.
        if (auto doc = Read(content_ / "scenes" / "index.json"); doc && doc->contains("scenes"))
            for (const json& s : (*doc)["scenes"])
                if (s.is_object() && s.contains("index") && s["index"].is_number_integer() &&
                    s.contains("file") && s["file"].is_string())
                    index_[s["index"].get<int>()] = s["file"].get<std::string>();
    }

    /// True when the details record has every field with a usable value.
    std::string DetailsProblem(const json& d) {
        // The result is the text of the first problem found; an empty string means the record is
        // usable. Callers therefore test it with empty(), and a record with several problems shows
        // them one at a time.
        if (!d.is_object()) return "a move point needs its details";
        if (!d.contains("movepointtype") || !d["movepointtype"].is_number_integer() ||
            d["movepointtype"].get<int>() < 0 || d["movepointtype"].get<int>() > 2)
            return "movepointtype must be 0 (standing), 1 (crouch) or 2 (prone)";
        for (const char* key : {"ShouldRun", "ShouldKill", "NoDelay", "KeepZoom", "OverrideSpeed"})
            if (!IsBool(d, key)) return fmt::format("{} must be true or false", key);
        // Whole and decimal numbers both count, but 0 does not: a value of 0.5 passes while 0 or a
        // missing key is reported.
        for (const char* key : {"ScopeZoomValue", "CustomSpeed"})
            if (!d.contains(key) || !d[key].is_number() || d[key].get<double>() <= 0)
                return fmt::format("{} must be a number above 0", key);
        return {};
    }

    // If the file or its list can't be read, `environments_` stays empty, and each mission with a
    // readable Connected_Scene is then reported as having no environment.
    void CheckEnvironments() {
        const fs::path file = content_ / "missions" / "environments.json";
        auto doc = Read(file);
        if (!doc) return;
        const json* list = Array(*doc, "environments", file, "", "environments");
        if (!list) return;
        for (size_t i = 0; i < list->size(); ++i)
            CheckEnvironment((*list)[i], file, fmt::format("environments[{}]", i));
    }

    // Records the environment only at the end. The early returns for a bad index, a repeated index
    // or a missing file name leave it out, so a mission that names a left-out index gets an issue
    // of its own.
    void CheckEnvironment(const json& e, const fs::path& file, const std::string& where) {
        auto buildIndex = Int(e, "buildIndex", file, where, "buildIndex");
        if (!buildIndex) return;
        if (*buildIndex < kFirstEnvironment || *buildIndex > kLastEnvironment) {
            Issue(file, where, "buildIndex",
                  fmt::format("environment scenes use build indices {} to {}, not {}",
                              kFirstEnvironment, kLastEnvironment, *buildIndex));
            return;
        }
        // The first environment with a given build index is kept; a second is reported and not
        // examined further.
        if (environments_.contains(*buildIndex)) {
            Issue(file, where, "buildIndex",
                  fmt::format("build index {} is used twice", *buildIndex));
            return;
        }
        Environment env;
        if (!e.contains("file") || !e["file"].is_string()) {
            Issue(file, where, "file", "expected the scene's file name");
            return;
        }
        env.file = e["file"].get<std::string>();
        // A mismatch with the index is reported but doesn't stop the checks: the scene file opened
        // later is the one named by the environment, not the one in the index.
        auto listed = index_.find(*buildIndex);
        if (listed == index_.end())
            Issue(file, where, "buildIndex",
                  fmt::format("scenes/index.json has no scene {}", *buildIndex));
        else if (listed->second != env.file)
            Issue(file, where, "file",
                  fmt::format("scenes/index.json names '{}' for scene {}, not '{}'", listed->second,
                              *buildIndex, env.file));

        // A copy that has to live to the end of the function, because `moves` and `enemyPoints`
        // point into it.
        const json route = At(e, "route");
        const std::string routeWhere = where + ".route";
        const json* moves = Array(route, "movePoints", file, routeWhere, "movePoints");
        const json* enemyPoints = Array(route, "enemyPoints", file, routeWhere, "enemyPoints");
        // Counts firing positions. A move point with unusable details is skipped before its
        // ShouldKill is read, so with three firing positions and one damaged record the count is
        // 2, and the comparisons below may report that difference too.
        int kills = 0;
        if (moves) {
            env.movePoints = moves->size();
            for (size_t m = 0; m < moves->size(); ++m) {
                const json& details = At((*moves)[m], "details");
                if (auto problem = DetailsProblem(details); !problem.empty()) {
                    Issue(file, fmt::format("{}.movePoints[{}]", routeWhere, m), "details",
                          problem);
                    continue;
                }
                if (details["ShouldKill"].get<bool>()) ++kills;
            }
        }
        // The end point needs the same details as a move point but counts neither as a move point
        // nor as a firing position, whatever its ShouldKill says.
        if (auto problem = DetailsProblem(At(At(route, "end"), "details")); !problem.empty())
            Issue(file, routeWhere + ".end", "details", problem);
        if (moves && kills == 0) Issue(file, routeWhere, "movePoints", "no firing position");
        if (enemyPoints) {
            env.enemyPoints = enemyPoints->size();
            // Without a move point list `kills` is 0 for lack of data, so the comparison is
            // skipped rather than reporting a false difference.
            if (moves && static_cast<int>(enemyPoints->size()) != kills)
                Issue(file, routeWhere, "enemyPoints",
                      fmt::format("one enemy point per firing position: {} firing positions, "
                                  "{} enemy points",
                                  kills, enemyPoints->size()));
        }
        // Has to be set before CheckSpawns, which measures enemies and batches against it.
        env.firingPositions = kills;
        if (auto declared = Int(e, "firingPositions", file, where, "firingPositions");
            declared && moves && *declared != kills)
            Issue(file, where, "firingPositions",
                  fmt::format("says {}, the route has {}", *declared, kills));

        // CheckSpawns also fills `env.enemies`, so the record is stored only after this call;
        // stored earlier, the copy in the map would show missions 0 enemies.
        CheckSpawns(At(e, "spawns"), file, where + ".spawns", env);
        CheckSceneFile(e, env);
        environments_[*buildIndex] = env;
    }

    void CheckSpawns(const json& s, const fs::path& file, const std::string& where,
                     Environment& env) {
        // Without a readable enemy total the remaining spawn checks are skipped, those for
        // hostages, explosives and interactables included.
        const json enemy = At(s, "enemy");
        const std::string enemyWhere = where + ".enemy";
        auto total = Int(enemy, "TotalNumberOfEnemys", file, enemyWhere, "TotalNumberOfEnemys");
        const std::string mode = Str(enemy, "mode");
        const json points = At(s, "points");
        if (!total) return;
        env.enemies = *total;
        // Applies in each spawn mode. For example, 2 enemies on a route with 3 firing positions
        // are reported, while 4 enemies pass this test.
        if (*total < env.firingPositions)
            Issue(file, enemyWhere, "TotalNumberOfEnemys",
                  fmt::format("{} enemies for {} firing positions: a firing position would have "
                              "nobody to kill",
                              *total, env.firingPositions));
        // The batches have to match the route in number and the total in sum: with 3 firing
        // positions and 6 enemies, [2, 1, 3] passes, while [2, 4] has the right sum but one batch
        // too few.
        if (mode == "PerMovePoint") {
            const json* batches =
                Array(enemy, "EnemiesPerMovePoint", file, enemyWhere, "EnemiesPerMovePoint");
            if (batches) {
                int sum = 0;
                // An entry that isn't a whole number adds 0 but still counts as a batch, so it
                // tends to show up as a wrong sum rather than a wrong length.
                for (const json& n : *batches)
                    sum += n.is_number_integer() ? n.get<int>() : 0;
                if (static_cast<int>(batches->size()) != env.firingPositions)
                    Issue(file, enemyWhere, "EnemiesPerMovePoint",
                          fmt::format("{} batches for {} firing positions", batches->size(),
                                      env.firingPositions));
                if (sum != *total)
                    Issue(file, enemyWhere, "EnemiesPerMovePoint",
                          fmt::format("batches add up to {}, not TotalNumberOfEnemys {}", sum,
                                      *total));
            }
        } else if (mode == "OneAfterAnother") {
            // Stricter than the general minimum above: spare enemies are reported here too, so 4
            // enemies for 3 firing positions fail in this mode but are accepted with "AllAtOnce".
            // A missing mode reads as "" and ends in the last branch.
            if (*total != env.firingPositions)
                Issue(file, enemyWhere, "TotalNumberOfEnemys",
                      fmt::format("one enemy comes per kill: {} enemies for {} firing positions",
                                  *total, env.firingPositions));
        } else if (mode != "AllAtOnce") {
            Issue(file, enemyWhere, "mode",
                  "expected \"AllAtOnce\", \"PerMovePoint\" or \"OneAfterAnother\"");
        }
        // A missing or non-list entry counts as no spawn points, so the comparisons below need no
        // separate case for it.
        auto count = [&](const char* key) -> int {
            return points.contains(key) && points[key].is_array()
                       ? static_cast<int>(points[key].size())
                       : 0;
        };
        if (count("enemy") < *total)
            Issue(file, where + ".points", "enemy",
                  fmt::format("{} enemy spawn points for {} enemies", count("enemy"), *total));
        // Hostages need an exact match, whereas enemies, explosives and interactables may have
        // more spawn points than are used: 2 explosives on 5 points pass, 2 hostages on 5 points
        // don't.
        if (auto hostages = Int(s, "TotalNumberOfHostages", file, where, "TotalNumberOfHostages");
            hostages && *hostages != count("hostages"))
            Issue(file, where, "TotalNumberOfHostages",
                  fmt::format("hostages fill every point: {} hostages, {} points", *hostages,
                              count("hostages")));
        for (auto [key, pointsKey] : {std::pair{"TotalNumberOfExplosives", "explosives"},
                                      std::pair{"TotalNumberOfInteractables", "interactables"}})
            if (auto n = Int(s, key, file, where, key); n && *n > count(pointsKey))
                Issue(file, where, key,
                      fmt::format("{} wanted, {} spawn points", *n, count(pointsKey)));
    }

    /// The scene file holds the spawn points of the data and a walkable area.
    void CheckSceneFile(const json& e, const Environment& env) {
        // Compares the spawn point lists of the mission data with the groups in the scene. A scene
        // that can't be read is reported by Read; one without an object list ends the check here.
        const fs::path scene = content_ / "scenes" / env.file;
        auto doc = Read(scene);
        if (!doc || !doc->contains("objects") || !(*doc)["objects"].is_array()) return;
        const json& objects = (*doc)["objects"];
        // Counts direct children by parent id, so deeper descendants of a spawn group are not
        // included. The groups are found by name, hence the second map from name to id; with a
        // repeated name the later object is used.
        std::map<std::string, int> children;
        std::map<std::string, std::string> idByName;
        bool walkable = false;
        for (const json& o : objects) {
            if (!o.is_object()) continue;
            if (o.contains("parent") && o["parent"].is_string())
                ++children[o["parent"].get<std::string>()];
            if (o.contains("name") && o["name"].is_string() && o.contains("id") &&
                o["id"].is_string())
                idByName[o["name"].get<std::string>()] = o["id"].get<std::string>();
            for (const json& c : List(o, "components"))
                if (Str(c, "type") == "NavArea") {
                    const json& f = At(c, "fields");
                    // One NavArea with either regions or points is enough for the whole scene, so
                    // the results are combined over the loop and judged after it.
                    walkable |= !List(f, "regions").empty() || !List(f, "points").empty();
                }
        }
        if (!walkable) Issue(scene, "", "NavArea", "the scene has no walkable area");
        const json& points = At(At(e, "spawns"), "points");
        // The group names have to match the scene objects letter for letter, in this spelling;
        // renaming one side alone makes the group count as missing.
        for (auto [group, key] :
             {std::pair{"EnemySpwanPoints", "enemy"}, std::pair{"HostagesSpwanPoints", "hostages"},
              std::pair{"ExplosiveSpwanPoints", "explosives"},
              std::pair{"InteractablesSpwanPoints", "interactables"}}) {
            // A group is looked up even when the data wants 0 points, so a scene without hostages
            // still needs its empty HostagesSpwanPoints object.
            const size_t wanted = List(points, key).size();
            auto id = idByName.find(group);
            if (id == idByName.end()) {
                Issue(scene, "", group, "the scene has no object of this name");
                continue;
            }
            // `[]` on the map inserts 0 for a group that is nobody's parent, which gives the right
            // count for an empty group.
            const size_t found = children[id->second];
            if (found != wanted)
                Issue(scene, id->second, group,
                      fmt::format("{} spawn points, the mission data has {}", found, wanted));
        }
    }

    // Returns nothing when the file or its list can't be read, and CheckController then skips the
    // comparison for that set. Otherwise the full list comes back, faulty entries included, so
    // that its positions still line up with the loader's MissionSet.
    MissionList CheckSet(const char* name, int missions) {
        const fs::path file = content_ / "missions" / name;
        auto doc = Read(file);
        if (!doc) return std::nullopt;
        const json* list = Array(*doc, "missions", file, "", "missions");
        if (!list) return std::nullopt;
        // The extra entry is the test mission at position 0: a set of 10 missions has to have 11
        // entries.
        if (static_cast<int>(list->size()) != missions + 1)
            Issue(file, "", "missions",
                  fmt::format("expected the test mission and {} missions, found {} entries",
                              missions, list->size()));
        std::vector<Mission> out;
        for (size_t i = 0; i < list->size(); ++i) {
            const json& m = (*list)[i];
            const std::string where = fmt::format("missions[{}]", i);
            out.push_back({where, m});
            // The position stored in the entry has to equal its place in the list, because
            // missions are chosen by that place. An entry inserted in the middle means renumbering
            // those after it.
            if (auto position = Int(m, "position", file, where, "position");
                position && *position != static_cast<int>(i))
                Issue(file, where, "position",
                      fmt::format("position {} stands at entry {}", *position, i));
            auto scene = Int(m, "Connected_Scene", file, where, "Connected_Scene");
            auto bullets = Int(m, "MissionBullets", file, where, "MissionBullets");
            auto win = Int(m, "WinMoney", file, where, "WinMoney");
            auto lose = Int(m, "LoseMoney", file, where, "LoseMoney");
            if (!IsBool(m, "IsSlowMoTutorial"))
                Issue(file, where, "IsSlowMoTutorial", "expected true or false");
            // Stays null when the scene number is unreadable or unknown, and the bullet comparison
            // is then left out. The pointer is stable because the map isn't changed after the
            // environments are read.
            const Environment* env = nullptr;
            if (scene) {
                auto it = environments_.find(*scene);
                if (it == environments_.end())
                    Issue(file, where, "Connected_Scene",
                          fmt::format("no environment has build index {}", *scene));
                else
                    env = &it->second;
            }
            if (bullets && *bullets < 1) Issue(file, where, "MissionBullets", "at least 1 bullet");
            // Level n plays position n, so `i` is the level number. With 5 enemies, 4 bullets are
            // accepted at position 5 but reported at position 6, where running out means defeat.
            if (bullets && env && static_cast<int>(i) >= kFirstCountedLevel &&
                *bullets < env->enemies)
                Issue(file, where, "MissionBullets",
                      fmt::format("{} bullets for {} enemies: from level {} on a mission needs at "
                                  "least as many bullets as enemies",
                                  *bullets, env->enemies, kFirstCountedLevel));
            if (win && *win < 1) Issue(file, where, "WinMoney", "a victory pays at least 1 coin");
            // Equal rewards are allowed. If WinMoney is unreadable, only a negative LoseMoney can
            // be reported.
            if (lose && (*lose < 0 || (win && *lose > *win)))
                Issue(file, where, "LoseMoney", "a defeat pays from 0 up to the victory's coins");
        }
        return out;
    }

    // Checks that the controller scene carries the same missions as the data files. It goes from
    // the GameManager object to its two loaders, from each loader to its MissionSet, and from
    // there to the mission objects.
    void CheckController(const MissionList& oldSet, const MissionList& newSet) {
        auto entry = index_.find(static_cast<int>(GameplayScenes::Controller));
        if (entry == index_.end()) return;  // the engine's own check reports the index
        const fs::path file = content_ / "scenes" / entry->second;
        auto doc = Read(file);
        if (!doc || !doc->contains("objects") || !(*doc)["objects"].is_array()) return;
        // Holds pointers into `doc`, which stays alive until this function returns; the functions
        // called below use the map but must not keep it.
        std::map<std::string, const json*> byId;
        const json* session = nullptr;
        for (const json& o : (*doc)["objects"]) {
            if (!o.is_object() || !o.contains("id") || !o["id"].is_string()) continue;
            byId[o["id"].get<std::string>()] = &o;
            // Only objects with a text id get this far. If several carry a GameManager, the last
            // one is examined.
            if (Component(o, "GameManager")) session = &o;
        }
        if (!session) {
            Issue(file, "", "GameManager", "the controller scene has no mission session");
            return;
        }
        // Dereferencing is valid because `session` was chosen for having this component.
        const json& fields = At(*Component(*session, "GameManager"), "fields");
        const std::string sessionId = (*session)["id"].get<std::string>();
        for (auto [loaderField, set] :
             {std::pair{"OldMissionLoader", &oldSet}, std::pair{"NewMissionLoader", &newSet}}) {
            const std::string loaderId = RefId(At(fields, loaderField));
            auto loader = byId.find(loaderId);
            // The tests run from left to right, so `loader->second` is read only after the lookup
            // is known to have succeeded.
            if (loaderId.empty() || loader == byId.end() ||
                !Component(*loader->second, "AddtiveScript")) {
                Issue(file, sessionId, std::string("GameManager.") + loaderField,
                      "expected a reference to an object with an AddtiveScript");
                continue;
            }
            // A set whose mission file could not be read has nothing to compare with; that failure
            // is already in the list.
            if (*set) CheckLoader(file, loaderId, *loader->second, **set, byId);
        }
    }

    void CheckLoader(const fs::path& file, const std::string& loaderId, const json& loader,
                     const std::vector<Mission>& missions,
                     const std::map<std::string, const json*>& byId) {
        const json set = At(At(*Component(loader, "AddtiveScript"), "fields"), "MissionSet");
        // Returning here also protects the loop below, which uses one index for both lists and
        // would read past the end of `missions` if the scene had more entries.
        if (!set.is_array() || set.size() != missions.size()) {
            Issue(file, loaderId, "AddtiveScript.MissionSet",
                  fmt::format("expected {} mission objects as in the mission data, found {}",
                              missions.size(), set.is_array() ? set.size() : 0));
            return;
        }
        // Entries are matched by position, so the right mission objects in a different order are
        // reported as differing values.
        for (size_t i = 0; i < set.size(); ++i) {
            const std::string id = RefId(set[i]);
            auto object = byId.find(id);
            const json* setter =
                object == byId.end() ? nullptr : Component(*object->second, "MissionDataSetter");
            if (!setter) {
                Issue(file, loaderId, fmt::format("AddtiveScript.MissionSet[{}]", i),
                      "expected a reference to an object with a MissionDataSetter");
                continue;
            }
            CheckMissionObject(file, id, At(*setter, "fields"), missions[i], byId);
        }
    }

    void CheckMissionObject(const fs::path& file, const std::string& id, const json& f,
                            const Mission& mission,
                            const std::map<std::string, const json*>& byId) {
        // Compares the json values directly, so a number and a text that look alike differ, while
        // 10 and 10.0 are equal. Both values go into the message as json text.
        for (const char* key :
             {"Connected_Scene", "MissionBullets", "WinMoney", "LoseMoney", "IsSlowMoTutorial"}) {
            const json want = At(mission.data, key);
            const json have = At(f, key);
            if (want != have)
                Issue(file, id, std::string("MissionDataSetter.") + key,
                      fmt::format("{} here, {} in the mission data ({})", have.dump(), want.dump(),
                                  mission.where));
        }
        const json scene = At(mission.data, "Connected_Scene");
        auto env =
            scene.is_number_integer() ? environments_.find(scene.get<int>()) : environments_.end();
        // CheckSet has already reported an unreadable or unknown scene number, so nothing is added
        // here, and the checks of the point references are skipped as well.
        if (env == environments_.end()) return;
        for (auto [key, wanted] : {std::pair{"MovePostion", env->second.movePoints},
                                   std::pair{"EnemyPostion", env->second.enemyPoints}}) {
            // A value that isn't a list counts as 0 points. A wrong length doesn't stop the check:
            // the entries that are there are still tested for pointing at an object of this scene.
            const json list = At(f, key);
            const size_t have = list.is_array() ? list.size() : 0;
            if (have != wanted)
                Issue(file, id, std::string("MissionDataSetter.") + key,
                      fmt::format("{} points, the route of scene {} has {}", have, env->first,
                                  wanted));
            if (list.is_array())
                for (size_t p = 0; p < list.size(); ++p)
                    if (!byId.contains(RefId(list[p])))
                        Issue(file, id, fmt::format("MissionDataSetter.{}[{}]", key, p),
                              "expected a reference to an object of this scene");
        }
        for (const char* key : {"StartPostion", "EndPostion"})
            if (!byId.contains(RefId(At(f, key))))
                Issue(file, id, std::string("MissionDataSetter.") + key,
                      "expected a reference to an object of this scene");
    }

    // Returns the first component of the given type, or null when there is none. The pointer leads
    // into `object` and is valid only as long as that document.
    static const json* Component(const json& object, std::string_view type) {
        for (const json& c : List(object, "components"))
            if (Str(c, "type") == type) return &c;
        return nullptr;
    }

    // Reads a reference of the form {"ref": "some id"}. Anything else gives "", which callers look
    // up like an id that is not found.
    static std::string RefId(const json& r) {
        return r.is_object() && r.contains("ref") && r["ref"].is_string()
                   ? r["ref"].get<std::string>()
                   : std::string();
    }

    fs::path content_;
    std::vector<platform::ContentIssue> issues_;
    std::map<int, std::string> index_;
    std::map<int, Environment> environments_;
};

}  // namespace

// Each call builds a new checker, so no findings or lookups carry over from one call to the next.
std::vector<platform::ContentIssue> CheckMissionContent(const std::filesystem::path& contentDir) {
    return MissionRules(contentDir).Run();
}

}  // namespace game::core
