/*
 * Loads the player rig and each environment scene that a mission plays, lets the spawners place
 * their objects, and reports where the result departs from the mission data or leaves a target the
 * scope cannot hit. Run first maps scenes to missions, then reads the scope from the rig; the
 * environment checks depend on both. For each scene the spawners are compared with the data, the
 * placed objects counted, a firing ray cast at each listed target, and blasts and falling loads
 * measured against squads and hostages. Findings gather in one list, and a content error in one
 * scene does not stop the next.
 */
#include "game/mission_objects/population_content_rules.h"

#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include "game/core/content_json.h"
#include "game/core/shot_targets.h"
#include "game/core/strings_script.h"
#include "game/enemies/enemy_status.h"
#include "game/game_components.h"
#include "game/mission_objects/chest_script.h"
#include "game/mission_objects/enemy_spwaner_script.h"
#include "game/mission_objects/explosive_script.h"
#include "game/mission_objects/heavy_object_interaction_script.h"
#include "game/mission_objects/hostage_status.h"
#include "game/mission_objects/object_spawners.h"
#include "game/player/firing_system.h"
#include "game/player/player_camera_rotation.h"
#include "platform/engine/content_reader.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_manager.h"
#include "platform/physics/physics.h"

namespace game::mission_objects {

namespace {

namespace fs = std::filesystem;
using core::content_json::At;
using core::content_json::ReadOrReport;
using core::content_json::ReadVec3;
using nlohmann::json;
using platform::ContentIssue;
using platform::GameObject;
using platform::Vec3;

/// A placed object stands on its spawn point within this distance, metres.
constexpr float kOnPoint = 0.05f;
/// Height above its feet where a falling load meets a standing soldier, metres.
constexpr float kLandingHeight = 1.8f;

// A missing value, a string or a number written as 3.0 gives the fallback; callers pass -1 where 0
// is a valid index and 0 where absence means none.
int IntOr(const json& j, int fallback) {
    return j.is_number_integer() ? j.get<int>() : fallback;
}

std::string StrOr(const json& j) {
    return j.is_string() ? j.get<std::string>() : std::string();
}

/// The rig's scope, from the player rig template.
struct Scope {
    // The offset is in the rig's own space, so it can be turned with the rig at every firing
    // position. ReadScope overwrites all these defaults before the first environment is checked.
    Vec3 offset{0, 1.6f, 0};
    float range = 100;
    platform::LayerMask mask = platform::LayerMask::Everything();
    float yawMin = -180, yawMax = 180, pitchMin = -90, pitchMax = 90;
};

/// A firing position: where the rig stands and the point it turns toward.
struct Station {
    // Only the horizontal direction from `at` to `faced` matters: it gives the rig's heading, and
    // a height difference does not tilt the rig.
    Vec3 at, faced;
};

// Holds the state of one check run. Run moves the issue list out when it returns, so an object
// serves for one call.
class PopulationRules {
public:
    explicit PopulationRules(fs::path content) : content_(std::move(content)) {}

    std::vector<ContentIssue> Run() {
        envFile_ = (content_ / "missions" / "environments.json").string();
        json envs = Read(content_ / "missions" / "environments.json");
        const json& list = At(envs, "environments");
        if (!list.is_array()) return std::move(issues_);
        // This comes before ReadScope so that the bullet problems it finds are reported even when
        // the rig cannot be read.
        const std::map<int, std::vector<std::string>> users = MissionsByScene(list);
        if (!ReadScope()) return std::move(issues_);
        for (const json& env : list) {
            const int index = IntOr(At(env, "buildIndex"), -1);
            auto it = users.find(index);
            // A scene that no mission plays is not loaded at all. An environment without a build
            // index becomes -1, which is never a key here because MissionsByScene skips negative
            // scenes.
            if (it == users.end()) continue;
            CheckEnvironment(env, index, it->second);
        }
        return std::move(issues_);
    }

private:
    json Read(const fs::path& path) { return ReadOrReport(path, issues_); }

    // Files the problem under environments.json. Problems of a mission file, the rig or a scene
    // are pushed to issues_ directly, since they carry a different file name.
    void Issue(std::string object, std::string field, std::string message) {
        issues_.push_back({envFile_, std::move(object), std::move(field), std::move(message)});
    }

    // Shared by the engine that reads the rig and by the one made for each environment: no log
    // file, and only errors on stderr.
    platform::EngineConfig Config() const {
        platform::EngineConfig c;
        c.contentDir = content_;
        c.logFile = false;
        c.stderrLevel = platform::LogLevel::Error;
        return c;
    }

    /// Build index -> the missions that play it; also checks each mission's bullets.
    std::map<int, std::vector<std::string>> MissionsByScene(const json& envs) {
        std::map<int, int> positions;
        for (const json& env : envs)
            positions[IntOr(At(env, "buildIndex"), -1)] = IntOr(At(env, "firingPositions"), 0);
        std::map<int, std::vector<std::string>> users;
        // The set name is both the file's prefix and the label in messages: "old" reads
        // old_missions.json and gives entries such as "old level 3".
        for (const char* set : {"old", "new"}) {
            const fs::path path = content_ / "missions" / fmt::format("{}_missions.json", set);
            json doc = Read(path);
            const json& missions = At(doc, "missions");
            if (!missions.is_array()) continue;
            for (size_t i = 0; i < missions.size(); ++i) {
                const json& m = missions[i];
                const int scene = IntOr(At(m, "Connected_Scene"), -1);
                const int level = IntOr(At(m, "level"), -1);
                // Scene 0 and level 0 are valid, so only a missing, non-integer or negative value
                // drops the mission, from the user list as well as from the bullet check.
                if (scene < 0 || level < 0) continue;
                users[scene].push_back(fmt::format("{} level {}", set, level));
                // Missing bullets count as 0 and are therefore reported for any scene with a
                // firing position. With 4 positions, 3 bullets are reported and 4 pass. A scene
                // the environment list does not have is recorded as used but not compared.
                const int bullets = IntOr(At(m, "MissionBullets"), 0);
                auto k = positions.find(scene);
                if (k != positions.end() && bullets < k->second)
                    issues_.push_back({path.string(), fmt::format("missions[{}]", i),
                                       "MissionBullets",
                                       fmt::format("{} bullets for {} firing positions: a "
                                                   "position would be left without a shot",
                                                   bullets, k->second)});
            }
        }
        return users;
    }

    // Reads the rig in an engine of its own that ends with this function, so everything needed
    // later is copied into scope_ by value. False means there is no usable scope, and Run then
    // stops before any environment.
    bool ReadScope() {
        platform::Engine engine(Config());
        // Template files name their components, so the registry has to be filled before anything
        // is instantiated.
        RegisterGameComponents(engine.registry());
        // Under an inactive holder the rig's components keep their file values and never wake.
        GameObject& holder = engine.CreateObject("RigHolder");
        holder.SetActive(false);
        const std::string file = (content_ / "templates" / "PlayerRig.json").string();
        GameObject* rig = nullptr;
        try {
            rig = &engine.InstantiateTemplate("PlayerRig", {}, platform::Quat::Identity(),
                                              &holder.transform());
        } catch (const platform::ContentError& e) {
            issues_.push_back(e.issue());
            return false;
        }
        // The rig sits under an inactive holder, so the search must take in inactive objects;
        // otherwise neither component would be found.
        auto* firing = rig->GetComponentInChildren<player::FiringSystem>(true);
        auto* aim = rig->GetComponentInChildren<player::PlayerCameraRotation>(true);
        if (!firing || !aim) {
            issues_.push_back({file, "", "FiringSystem", "the player rig has no scope"});
            return false;
        }
        // Turns the scope's world position into an offset from the rig, which AimProblem rotates
        // by the heading and adds to a firing position.
        scope_.offset = rig->transform().InverseTransformPoint(firing->transform().position());
        scope_.range = firing->range;
        scope_.mask = firing->mask;
        // The X limits bound the turn to the side (yaw) and the Y limits the tilt (pitch), both in
        // degrees.
        scope_.yawMin = aim->X_Restrictoins.Min;
        scope_.yawMax = aim->X_Restrictoins.Max;
        scope_.pitchMin = aim->Y_Restrictions.Min;
        scope_.pitchMax = aim->Y_Restrictions.Max;
        return true;
    }

    /// The problem of aiming at `point` from `s`, or "".
    std::string AimProblem(const Station& s, Vec3 point, Vec3& eye) const {
        // The heading is measured from +z toward +x: a faced point straight along +x gives 90
        // degrees.
        const float facing =
            std::atan2(s.faced.x - s.at.x, s.faced.z - s.at.z) * platform::kRad2Deg;
        // Set before any return, so the caller has the eye position whenever the result is empty.
        // With an offset of (0, 1.6, 0) the eye is 1.6 m above the firing position whatever the
        // heading.
        eye = s.at + platform::Quat::Euler(0, facing, 0) * scope_.offset;
        const Vec3 d = point - eye;
        // The yaw is relative to the rig's heading and is folded into -180 to 180 before the
        // limits are applied. A target at heading -170 seen from a rig facing 170 gives -340,
        // which becomes 20 degrees to the side.
        float yaw = std::atan2(d.x, d.z) * platform::kRad2Deg - facing;
        while (yaw > 180)
            yaw -= 360;
        while (yaw < -180)
            yaw += 360;
        // The minus sign makes looking up negative: a point 10 m out and 10 m above the eye has
        // pitch -45. The limits are taken in the same sense.
        const float pitch = -std::atan2(d.y, std::hypot(d.x, d.z)) * platform::kRad2Deg;
        if (yaw < scope_.yawMin || yaw > scope_.yawMax)
            return fmt::format("{:.1f} degrees to the side, outside the aim limits {} to {}", yaw,
                               scope_.yawMin, scope_.yawMax);
        if (pitch < scope_.pitchMin || pitch > scope_.pitchMax)
            return fmt::format("pitch {:.1f} degrees, outside the aim limits {} to {}", pitch,
                               scope_.pitchMin, scope_.pitchMax);
        // Tested last, so a point that breaks several limits is reported for the first one only:
        // side, then pitch, then distance. A value exactly on a limit passes.
        if (d.Length() > scope_.range)
            return fmt::format("{:.1f} m away, beyond the firing range of {} m", d.Length(),
                               scope_.range);
        return {};
    }

    // Lists the firing positions in route order: the move points whose ShouldKill is true. A
    // missing or non-boolean flag means the player only passes through.
    std::vector<Station> Stations(const json& env) {
        std::vector<Station> out;
        const json& route = At(env, "route");
        const json& moves = At(route, "movePoints");
        const json& faced = At(route, "enemyPoints");
        if (!moves.is_array() || !faced.is_array()) return out;
        for (const json& m : moves) {
            const json& kill = At(At(m, "details"), "ShouldKill");
            if (!kill.is_boolean() || !kill.get<bool>()) continue;
            // Enemy points are numbered by firing position, not by move point. For move points
            // kill, walk, kill, the third one takes enemyPoints[1].
            const size_t i = out.size();
            auto at = ReadVec3(At(m, "position"));
            auto point = i < faced.size() ? ReadVec3(faced[i]) : std::nullopt;
            // The whole list is dropped, not just this entry, because firingPositionOf refers to
            // firing positions by index and a gap would shift all later ones.
            if (!at || !point) return {};  // the mission rules report broken routes
            out.push_back({*at, *point});
        }
        return out;
    }

    /// The component of type T whose object stands on `point`.
    template <class T>
    static T* OnPoint(const std::vector<T*>& placed, Vec3 point) {
        // Returns the first match, with exactly 0.05 m still counting as on the point, or nullptr
        // when nothing stands there.
        for (T* t : placed)
            if (platform::Distance(t->transform().position(), point) <= kOnPoint) return t;
        return nullptr;
    }

    // Works in a fixed order: load the scene, compare its spawners with the data, place everything
    // that play would bring later, then count, aim and measure. The later checks need the objects
    // in place, and their messages use the where_ set here.
    void CheckEnvironment(const json& env, int buildIndex, const std::vector<std::string>& users) {
        const std::string name = StrOr(At(env, "name"));
        where_ = fmt::format("{} (played by {})", name, fmt::join(users, ", "));
        const json& spawns = At(env, "spawns");
        const json& points = At(spawns, "points");
        const json& positionOf = At(spawns, "firingPositionOf");
        const std::vector<Station> stations = Stations(env);
        // Without firing positions there is nothing to aim from, so the scene is not even loaded.
        if (stations.empty()) return;

        // Each environment gets a fresh engine, so neither objects nor class-level state such as
        // the enemy spawner's `instance` carry over from the scene before.
        platform::Engine engine(Config());
        RegisterGameComponents(engine.registry());
        // Problems of the build index are recorded, but the load is still tried; if it throws,
        // that error is added and this environment ends.
        for (const ContentIssue& issue : engine.scenes().LoadBuildIndex())
            issues_.push_back(issue);
        try {
            engine.scenes().LoadScene(buildIndex);
            // The load takes effect at the end of the frame; the spawners place at their start.
            engine.RunFrames(2);
        } catch (const platform::ContentError& e) {
            issues_.push_back(e.issue());
            return;
        }
        auto* spawner = engine.FindObjectOfType<EnemySpwaner_Script>();
        if (!spawner) {
            Issue(where_, "EnemySpwaner_Script", "the scene has no enemy spawner");
            return;
        }
        CheckEnemySpawner(*spawner, At(spawns, "enemy"));
        // What the kills would bring later, placed now.
        for (int guard = 0; guard < 64 && spawner->Enemyi < spawner->TotalNumberOfEnemys; ++guard) {
            // Enemyi counts the enemies placed. If a call leaves it unchanged, more calls would
            // bring nothing, so the loop ends and the shortfall shows in the count comparison
            // below. The guard caps the loop at 64 calls.
            const int before = spawner->Enemyi;
            spawner->DeployEnemy();
            if (spawner->Enemyi == before) break;
        }
        CheckObjectSpawners(engine, spawns);
        PlaceChest(engine, points);
        // Gives the enemies and the chest just placed a frame before they are searched for and
        // aimed at.
        engine.RunFrames(1);

        // No frame runs after these searches, so the pointers and positions stay as found until
        // the function ends.
        const auto enemies = engine.FindObjectsOfType<enemies::EnemyStatus>();
        const auto explosives = engine.FindObjectsOfType<Explosive_script>();
        const auto heavies = engine.FindObjectsOfType<HeavyObject_Interaction_Script>();
        const auto hostages = engine.FindObjectsOfType<HostageStatus>();
        const auto chests = engine.FindObjectsOfType<ChestScript>();
        auto count = [&](const char* key) {
            const json& p = At(points, key);
            return p.is_array() ? static_cast<int>(p.size()) : 0;
        };
        const int wantedEnemies = IntOr(At(At(spawns, "enemy"), "TotalNumberOfEnemys"), 0);
        auto placed = [&](const char* what, size_t found, int wanted, const char* field) {
            if (static_cast<int>(found) != wanted)
                Issue(
                    where_, field,
                    fmt::format("the spawners place {} {}, the data says {}", found, what, wanted));
        };
        placed("enemies", enemies.size(), wantedEnemies, "spawns.enemy.TotalNumberOfEnemys");
        // Hostages are compared with the number of listed points, because their spawner fills
        // every point; the other kinds have a total of their own in the data.
        placed("hostages", hostages.size(), count("hostages"), "spawns.TotalNumberOfHostages");
        placed("explosives", explosives.size(), IntOr(At(spawns, "TotalNumberOfExplosives"), 0),
               "spawns.TotalNumberOfExplosives");
        placed("heavy objects", heavies.size(), IntOr(At(spawns, "TotalNumberOfInteractables"), 0),
               "spawns.TotalNumberOfInteractables");

        // Each object a shot must reach, from its own firing position.
        auto station = [&](const char* key, size_t n) -> const Station* {
            const json& list = At(positionOf, key);
            // The data may give one index per point or a single number for all of them. With [0,
            // 0, 1] the third point belongs to the second firing position; a plain 0 puts every
            // point at the first. A list that is too short gives -1 and is reported.
            const int i =
                list.is_array() ? (n < list.size() ? IntOr(list[n], -1) : -1) : IntOr(list, -1);
            if (i < 0 || i >= static_cast<int>(stations.size())) {
                Issue(where_, fmt::format("spawns.firingPositionOf.{}", key),
                      fmt::format("entry {} names no firing position", n));
                return nullptr;
            }
            // Points into `stations`, which does not change while the function runs; eachPoint
            // relies on that to recover the index by subtracting pointers.
            return &stations[static_cast<size_t>(i)];
        };
        // Each point listed under `key` that reads and names a firing position: its place, the
        // index of its firing position and its field name.
        auto eachPoint = [&](const char* key, auto&& visit) {
            const json& list = At(points, key);
            for (size_t n = 0; list.is_array() && n < list.size(); ++n) {
                auto q = ReadVec3(list[n]);
                const Station* s = q ? station(key, n) : nullptr;
                if (s)
                    visit(*q, *s, static_cast<int>(s - stations.data()),
                          fmt::format("spawns.points.{}[{}]", key, n));
            }
        };
        // Filled in the order of the data's points, with only the enemies actually found there.
        // The squad check further down uses this grouping.
        std::map<int, std::vector<enemies::EnemyStatus*>> byPosition;
        eachPoint("enemy", [&](Vec3 q, const Station& s, int at, const std::string& field) {
            // Matched by place, not by order, since a spawner that places all at once picks its
            // points at random.
            enemies::EnemyStatus* enemy = OnPoint(enemies, q);
            if (!enemy) {
                Issue(where_, field, "no enemy stands on this point");
                return;
            }
            byPosition[at].push_back(enemy);
            // Aims where the scope would point at this enemy; without a linked look point the ray
            // goes to the spawn point itself.
            GameObject* look = enemy->PlayerFollowLookPos.get();
            Reach(engine, s, look ? look->transform().position() : q, field, "the enemy",
                  [enemy](GameObject& hit) {
                      // Only a hit box that belongs to this very enemy counts, so another soldier
                      // standing in the line of fire is reported as blocking it.
                      auto* box = hit.GetComponent<core::EnemyStatus_HitBox>();
                      return box && box->enemyStatus.get() == enemy;
                  });
        });
        std::map<int, std::vector<Explosive_script*>> explosivesAt;
        eachPoint("explosives", [&](Vec3 q, const Station& s, int at, const std::string& field) {
            Explosive_script* explosive = OnPoint(explosives, q);
            if (!explosive) {
                Issue(where_, field, "no explosive stands on this point");
                return;
            }
            // Recorded before the ray is cast, so an explosive that cannot be reached gets its own
            // report and still counts as cover for the squad check.
            explosivesAt[at].push_back(explosive);
            GameObject* look = explosive->PlayerFollowLookPos.get();
            // The collider hit must be on the explosive's own object; one on a child object would
            // count as something else in the way.
            Reach(engine, s, look ? look->transform().position() : q, field, "the explosive",
                  [explosive](GameObject& hit) { return &hit == &explosive->gameObject(); });
        });
        std::map<int, HeavyObject_Interaction_Script*> heavyAt;
        eachPoint("interactables", [&](Vec3 q, const Station& s, int at, const std::string& field) {
            HeavyObject_Interaction_Script* heavy = nullptr;
            // The load hangs below its support, so its own position is off the spawn point. The
            // root of its hierarchy is what stands on the point.
            for (auto* h : heavies)
                if (platform::Distance(h->transform().root().position(), q) <= kOnPoint) heavy = h;
            // A load without a parent leaves this null, and the test below checks for that before
            // using it. GetChild(0) is valid there because the load itself is a child of the
            // support.
            platform::Transform* support = heavy ? heavy->transform().parent() : nullptr;
            if (!heavy || !support || support->GetChild(0) != &heavy->transform() ||
                !support->gameObject().CompareTag(core::StringsScript::Tag_Intreactable)) {
                Issue(where_, field,
                      "no heavy object hangs here as the first child of a support tagged "
                      "\"Intreactable\"");
                return;
            }
            heavyAt[at] = heavy;
            // The shot that frees the load has to hit the support, so the ray is accepted only on
            // the support's object, and the support's position is the fallback aim.
            GameObject* look = heavy->PlayerFollowLookPos.get();
            GameObject* holder = &support->gameObject();
            Reach(engine, s, look ? look->transform().position() : support->position(), field,
                  "the heavy object's support",
                  [holder](GameObject& hit) { return &hit == holder; });
        });
        if (auto q = ReadVec3(At(points, "chest"))) {
            // There is one chest at most, hence entry 0. If no firing position is named, station
            // has already reported it and neither branch below adds a second problem.
            const Station* s = station("chest", 0);
            ChestScript* chest = nullptr;
            for (auto* c : chests)
                if (platform::Distance(c->transform().position(), *q) <= kOnPoint) chest = c;
            if (s && chest) {
                platform::Collider* collider = chest->TargetCollider.get();
                // Aims at the middle of the collider, since the object's origin need not lie
                // inside its shape. Without a linked collider the data's point is used.
                const Vec3 aim = collider ? collider->bounds().center : *q;
                Reach(
                    engine, *s, aim, "spawns.points.chest", "the chest target",
                    [chest](GameObject& hit) { return hit.GetComponent<ChestScript>() == chest; });
            } else if (s) {
                Issue(where_, "spawns.points.chest", "no chest target stands on this point");
            }
        }

        // One shot per firing position takes every enemy there.
        for (auto& [position, group] : byPosition) {
            // A lone enemy needs no blast or load: the one shot at it is enough.
            if (group.size() < 2) continue;
            // The first enemy listed is not tested; each one after it must be inside a blast or
            // under the load of the same firing position. In a group of three, entries 1 and 2 are
            // tested, and each one outside gets its own report.
            for (size_t n = 1; n < group.size(); ++n) {
                // Looking up a position that has no explosive or load adds an empty list or a null
                // pointer to the map, and both helpers answer false for those.
                if (CaughtByBlast(engine, *group[n], explosivesAt[position]) ||
                    UnderLoad(*group[n], heavyAt[position]))
                    continue;
                Issue(where_, fmt::format("spawns.firingPositionOf.enemy"),
                      fmt::format("firing position {} has {} enemies, and {} stands outside every "
                                  "blast and load there: one kill moves the player on",
                                  position + 1, group.size(), group[n]->gameObject().name()));
            }
        }
        // Hostages keep out of every blast.
        for (Explosive_script* explosive : explosives)
            for (platform::Collider* c : platform::Physics::OverlapSphere(
                     engine, explosive->transform().position(), explosive->Blast_radius,
                     explosive->layer, platform::QueryTriggerInteraction::Collide))
                if (c->gameObject().CompareTag(core::StringsScript::Tag_Hostage)) {
                    Issue(where_, "spawns.points.hostages",
                          fmt::format("a hostage at {:.1f}, {:.1f}, {:.1f} stands inside the "
                                      "blast of the explosive at {:.1f}, {:.1f}, {:.1f}",
                                      c->transform().position().x, c->transform().position().y,
                                      c->transform().position().z,
                                      explosive->transform().position().x,
                                      explosive->transform().position().y,
                                      explosive->transform().position().z));
                    // One report per explosive is enough. The break leaves only the loop over
                    // colliders, so the remaining explosives are still tested.
                    break;
                }
    }

    /// The firing ray from the scope at `s` toward `point` meets the object `mine` accepts.
    template <class Accept>
    void Reach(platform::Engine& engine, const Station& s, Vec3 point, const std::string& field,
               const char* what, Accept mine) {
        // AimProblem fills this in. When it reports a problem no ray is cast, so a target gets at
        // most one report from here.
        Vec3 eye;
        if (std::string problem = AimProblem(s, point, eye); !problem.empty()) {
            Issue(where_, field, fmt::format("{} cannot be aimed at: {}", what, problem));
            return;
        }
        // Only the direction is taken from the look point; the ray runs the scope's full range.
        // With a range of 100 m and a look point 20 m away, a collider slightly behind that point
        // is still met.
        const Vec3 d = point - eye;
        auto hit =
            platform::Physics::Raycast(engine, eye, d.Normalized(), scope_.range, scope_.mask);
        if (!hit) {
            Issue(where_, field, fmt::format("the firing ray toward {} meets nothing", what));
            return;
        }
        // Just the first object on the ray counts. Its name, tag and distance go into the message
        // so that the obstacle can be found in the scene.
        if (!mine(*hit->gameObject))
            Issue(where_, field,
                  fmt::format("the firing ray toward {} meets {} ({}) first, {:.1f} m out", what,
                              hit->gameObject->name(), hit->gameObject->tag(), hit->distance));
    }

    // Uses each explosive's own radius and layers, triggers included, as the explosion does. One
    // hit box of the enemy inside the sphere is enough. Chains are not followed: only the
    // explosives passed in can cover the enemy.
    static bool CaughtByBlast(platform::Engine& engine, enemies::EnemyStatus& enemy,
                              const std::vector<Explosive_script*>& explosives) {
        for (Explosive_script* explosive : explosives)
            for (platform::Collider* c : platform::Physics::OverlapSphere(
                     engine, explosive->transform().position(), explosive->Blast_radius,
                     explosive->layer, platform::QueryTriggerInteraction::Collide))
                if (c->gameObject().CompareTag(core::StringsScript::Tag_Enemy))
                    if (auto* box = c->GetComponent<core::EnemyStatus_HitBox>();
                        box && box->enemyStatus.get() == &enemy)
                        return true;
        return false;
    }

    // Estimates the impact from where the load will land, because it still hangs when this runs.
    // Without a load nobody is covered.
    static bool UnderLoad(enemies::EnemyStatus& enemy, HeavyObject_Interaction_Script* heavy) {
        if (!heavy) return false;
        GameObject* point = heavy->ImapctPoint.get();
        // Only x and z of this point are used below; its present height is that of the hanging
        // load and says nothing about the landing.
        const Vec3 impact = point ? point->transform().position() : heavy->transform().position();
        const Vec3 feet = enemy.transform().position();
        // Where the load meets the squad: above their feet, under the load.
        const Vec3 landing{impact.x, feet.y + kLandingHeight, impact.z};
        // Measured to a point 1 m above the feet, so the vertical gap is fixed at 0.8 m. For an
        // impact at x 0 and an enemy at x 3 on the same z, the distance is about 3.1 m, inside a
        // radius of 5.
        return platform::Distance(landing, feet + Vec3{0, 1.f, 0}) <= heavy->Impact_radius;
    }

    // Compares the scene's spawner with the data field by field, so that a scene and
    // environments.json that have drifted apart are reported by field name.
    void CheckEnemySpawner(const EnemySpwaner_Script& s, const json& data) {
        const std::string mode = StrOr(At(data, "mode"));
        const std::string base = "EnemySpwaner_Script.";
        // All values are compared as text, which lets numbers, modes and whole lists share one
        // helper and one message.
        auto differ = [&](const std::string& field, const std::string& scene,
                          const std::string& wanted) {
            if (scene != wanted)
                Issue(where_, base + field,
                      fmt::format("the scene's spawner has {}, the data {}", scene, wanted));
        };
        // SpwanAllAtOnce is tested first, so it decides the mode when both flags are set; with
        // neither set the enemies come one after another.
        const std::string sceneMode = s.SpwanAllAtOnce               ? "AllAtOnce"
                                      : s.SpawnAccordingToMovePoints ? "PerMovePoint"
                                                                     : "OneAfterAnother";
        differ("mode", sceneMode, mode);
        // A total missing from the data becomes -1, which keeps it apart from a real 0.
        differ("TotalNumberOfEnemys", std::to_string(s.TotalNumberOfEnemys),
               std::to_string(IntOr(At(data, "TotalNumberOfEnemys"), -1)));
        // The batch sizes are compared only in the mode that uses them, so leftovers in a scene
        // with another mode are not reported.
        if (mode == "PerMovePoint") {
            std::vector<int> wanted;
            for (const json& n : At(data, "EnemiesPerMovePoint"))
                wanted.push_back(IntOr(n, -1));
            differ("EnemiesPerMovePoint", fmt::format("{}", s.EnemiesPerMovePoint),
                   fmt::format("{}", wanted));
        }
        // A missing or non-boolean flag in the data means false.
        const bool lastDifferent =
            At(data, "IsLastDifferent").is_boolean() && At(data, "IsLastDifferent").get<bool>();
        differ("IsLastDifferent", s.IsLastDifferent ? "true" : "false",
               lastDifferent ? "true" : "false");
        // Template names are compared in order: the same names in a different sequence count as a
        // difference.
        std::vector<std::string> scene, wanted;
        for (const auto& t : s.Enemys)
            scene.push_back(t.name);
        for (const json& n : At(data, "Enemys"))
            wanted.push_back(StrOr(n));
        differ("Enemys", fmt::format("{}", scene), fmt::format("{}", wanted));
        // The last enemy's template matters only when the data asks for a different last one.
        if (lastDifferent) differ("LastEnemy", s.LastEnemy.name, StrOr(At(data, "LastEnemy")));
        // Each enemy needs a point of its own: 5 points for 6 enemies are reported, 6 for 6 pass.
        if (static_cast<int>(s.EnemySpwanPoints.size()) < s.TotalNumberOfEnemys)
            Issue(where_, base + "EnemySpwanPoints",
                  fmt::format("{} points for {} enemies", s.EnemySpwanPoints.size(),
                              s.TotalNumberOfEnemys));
    }

    // A scene may have several spawners of a kind, so their totals are added up first: spawners of
    // 2 and 1 match a total of 3 in the data.
    void CheckObjectSpawners(platform::Engine& engine, const json& spawns) {
        int explosives = 0;
        for (auto* s : engine.FindObjectsOfType<ExplosiveSpawner>())
            explosives += s->TotalNumberOfExplosives;
        if (explosives != IntOr(At(spawns, "TotalNumberOfExplosives"), 0))
            Issue(where_, "ExplosiveSpawner.TotalNumberOfExplosives",
                  fmt::format("the scene's explosive spawners want {}, the data {}", explosives,
                              IntOr(At(spawns, "TotalNumberOfExplosives"), 0)));
        int heavy = 0;
        for (auto* s : engine.FindObjectsOfType<InteractableSpwaner>())
            heavy += s->TotalNumberOfInteractables;
        if (heavy != IntOr(At(spawns, "TotalNumberOfInteractables"), 0))
            Issue(where_, "InteractableSpwaner.TotalNumberOfInteractables",
                  fmt::format("the scene's heavy-object spawners want {}, the data {}", heavy,
                              IntOr(At(spawns, "TotalNumberOfInteractables"), 0)));
        // A chest point that cannot be read as a position counts as no chest point.
        const bool chest = ReadVec3(At(At(spawns, "points"), "chest")).has_value();
        const bool sceneChest = engine.FindObjectOfType<ChestBoxTargetSpawner>() != nullptr;
        if (chest != sceneChest)
            Issue(where_, "ChestBoxTargetSpawner",
                  chest ? "the data has a chest point, the scene no chest spawner"
                        : "the scene has a chest spawner, the data no chest point");
    }

    /// The chest target as its spawner would place it when the bonus allows one.
    void PlaceChest(platform::Engine& engine, const json& points) {
        // A chest missing on either side simply ends the function, because CheckObjectSpawners has
        // already reported the mismatch between scene and data.
        auto* spawner = engine.FindObjectOfType<ChestBoxTargetSpawner>();
        GameObject* at = spawner ? spawner->ChestBoxTargetToSpawnPos.get() : nullptr;
        if (!spawner || !at || !ReadVec3(At(points, "chest"))) return;
        try {
            // The chest takes the pose of the spawn transform and becomes its child, so it should
            // end up on the data's chest point, where CheckEnvironment looks for it.
            GameObject& chest =
                engine.Instantiate(spawner->ChestBoxTargetPrefab, at->transform().position(),
                                   at->transform().rotation(), &at->transform());
            if (!chest.GetComponentInChildren<ChestScript>())
                Issue(where_, "ChestBoxTargetSpawner.ChestBoxTargetPrefab",
                      fmt::format("{} is no chest target", spawner->ChestBoxTargetPrefab.name));
        } catch (const platform::ContentError& e) {
            issues_.push_back(e.issue());
        }
    }

    fs::path content_;
    std::string envFile_;
    // Names the environment and its missions in each message. CheckEnvironment sets it before its
    // first report.
    std::string where_;
    Scope scope_;
    std::vector<ContentIssue> issues_;
};

}  // namespace

// Each call builds its own rules object, so repeated checks share no state.
std::vector<ContentIssue> CheckPopulationContent(const std::filesystem::path& contentDir) {
    return PopulationRules(contentDir).Run();
}

}  // namespace game::mission_objects
