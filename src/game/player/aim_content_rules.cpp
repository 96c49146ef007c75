/*
 * Checks by geometry alone, from the JSON files, that the player can hit the enemies of each
 * environment a mission plays. The scope's offset, range, spread and aim limits come from the
 * player rig first, since each later step measures against them. Missions are then grouped by
 * scene, and each environment in use gets a body size from its scene's templates, a list of firing
 * positions from its route, and a test of its faced enemies and enemy spawn points. A target
 * becomes a distance and two angles relative to the rig's facing, which are compared with the
 * scope. Problems from all steps collect in one list that is handed out at the end.
 */
#include "game/player/aim_content_rules.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "game/core/content_json.h"
#include "platform/engine/scene_builder.h"
#include "platform/math/quaternion.h"

namespace game::player {

namespace {

namespace fs = std::filesystem;
using core::content_json::At;
using core::content_json::ReadOrReport;
using core::content_json::ReadVec3;
using nlohmann::json;
using platform::ContentIssue;
using platform::Vec3;

/// A person's half width, metres: the body size when no enemy template is found.
constexpr float kDefaultBodyHalfWidth = 0.3f;
/// Height of the body's centre above an enemy point when no enemy template is found.
constexpr float kDefaultBodyCentre = 0.9f;

// Empty for anything that is not a number, so a caller can keep its default or report the field.
std::optional<float> ReadFloat(const json& j) {
    if (!j.is_number()) return std::nullopt;
    return j.get<float>();
}

/// The component of `type` on `object`, or null.
const json& ComponentOf(const json& object, std::string_view type) {
    // Static because a reference to it is returned; a local null would be gone by the time the
    // caller tests is_null().
    static const json none;
    const json& list = At(object, "components");
    if (!list.is_array()) return none;
    for (const json& c : list)
        if (At(c, "type").is_string() && At(c, "type").get<std::string>() == type) return c;
    return none;
}

// The first match in file order. The pointer leads into `objects`, so the document must outlive
// it; null when there is no match or no array.
const json* ObjectWith(const json& objects, std::string_view type) {
    if (!objects.is_array()) return nullptr;
    for (const json& o : objects)
        if (!ComponentOf(o, type).is_null()) return &o;
    return nullptr;
}

// The offset, range and inaccuracy keep these defaults when the rig leaves them out. The angle
// limits do not: ReadScope fails without them.
struct Scope {
    Vec3 offset{0, 1.6f, 0};
    float range = 100;
    float inaccuracy = 0.1f;
    float yawMin = -180, yawMax = 180, pitchMin = -90, pitchMax = 90;
};

// The half width is what the shot spread must stay within; the centre is the height added to an
// enemy point to get the spot aimed at.
struct Body {
    float halfWidth = kDefaultBodyHalfWidth;
    float centre = kDefaultBodyCentre;
};

// A target as seen from the scope at one firing position; Sight fills it and Problem judges it.
struct Target {
    float distance = 0;
    float yaw = 0;    // relative to the rig's facing, degrees
    float pitch = 0;  // positive looks down, degrees
};

// Serves one run: Run moves the issue list out, so a second call on the same object would start
// from spent state.
class AimRules {
public:
    explicit AimRules(fs::path content) : content_(std::move(content)) {}

    std::vector<ContentIssue> Run() {
        // Without a firing system and aim limits no target can be judged, so the run ends with
        // ReadScope's own issue as the explanation.
        if (!ReadScope()) return std::move(issues_);
        std::map<int, std::vector<std::string>> users = MissionsByScene();
        json envs = Read(content_ / "missions" / "environments.json");
        const json& list = At(envs, "environments");
        if (!list.is_array()) return std::move(issues_);
        for (const json& env : list) {
            const json& index = At(env, "buildIndex");
            if (!index.is_number_integer()) continue;
            auto it = users.find(index.get<int>());
            // An environment that no mission of either set plays is not checked.
            if (it == users.end()) continue;
            CheckEnvironment(env, it->second);
        }
        // Moved explicitly because issues_ is a member; a plain return would copy the list.
        return std::move(issues_);
    }

private:
    json Read(const fs::path& path) { return ReadOrReport(path, issues_); }

    void Issue(std::string file, std::string object, std::string field, std::string message) {
        issues_.push_back(
            {std::move(file), std::move(object), std::move(field), std::move(message)});
    }

    // False means the scope cannot be used, and the reason has already been added to the issues.
    bool ReadScope() {
        const fs::path path = content_ / "templates" / "PlayerRig.json";
        const std::string file = path.string();
        json rig = Read(path);
        const json& objects = At(rig, "objects");
        const json* scopeObject = ObjectWith(objects, "FiringSystem");
        if (!scopeObject) {
            Issue(file, "", "FiringSystem", "the player rig has no firing system");
            return false;
        }
        const std::string id = At(*scopeObject, "id").is_string()
                                   ? At(*scopeObject, "id").get<std::string>()
                                   : std::string();
        // Taken as the scope's offset from the rig's origin; Sight turns it with the rig's facing.
        if (auto p = ReadVec3(At(*scopeObject, "position"))) scope_.offset = *p;
        const json& firing = At(ComponentOf(*scopeObject, "FiringSystem"), "fields");
        if (auto v = ReadFloat(At(firing, "range"))) scope_.range = *v;
        if (auto v = ReadFloat(At(firing, "inaccuracy"))) scope_.inaccuracy = *v;
        const json& aimComponent = ComponentOf(*scopeObject, "PlayerCameraRotation");
        if (aimComponent.is_null()) {
            Issue(file, id, "PlayerCameraRotation", "the scope has no aim view");
            return false;
        }
        const json& aim = At(aimComponent, "fields");
        // Writes lo and hi only once both ends are numbers in order, so a bad field never leaves
        // half a range. Min equal to Max is accepted.
        auto limits = [&](const char* field, float& lo, float& hi) {
            const json& range = At(aim, field);
            auto min = ReadFloat(At(range, "Min"));
            auto max = ReadFloat(At(range, "Max"));
            if (!min || !max || *min > *max) {
                Issue(file, id, std::string("PlayerCameraRotation.") + field,
                      "expected limits {\"Min\": degrees, \"Max\": degrees} with Min <= Max");
                return false;
            }
            lo = *min;
            hi = *max;
            return true;
        };
        // The X field limits yaw and the Y field limits pitch. The && stops at the first failure,
        // so when both are wrong only the X field is reported.
        return limits("X_Restrictoins", scope_.yawMin, scope_.yawMax) &&
               limits("Y_Restrictions", scope_.pitchMin, scope_.pitchMax);
    }

    /// Build index -> the missions that play it ("new level 1").
    std::map<int, std::vector<std::string>> MissionsByScene() {
        std::map<int, std::vector<std::string>> users;
        for (const char* set : {"old", "new"}) {
            json doc = Read(content_ / "missions" / fmt::format("{}_missions.json", set));
            const json& missions = At(doc, "missions");
            if (!missions.is_array()) continue;
            for (const json& m : missions) {
                const json& scene = At(m, "Connected_Scene");
                const json& level = At(m, "level");
                if (!scene.is_number_integer() || !level.is_number_integer()) continue;
                users[scene.get<int>()].push_back(
                    fmt::format("{} level {}", set, level.get<int>()));
            }
        }
        return users;
    }

    /// The smallest body of the enemy templates the scene places, directly or by a spawner.
    Body BodyOf(const fs::path& scenePath) {
        // Names go into a set, so a template placed many times is measured once. Any placed
        // template is collected, enemy or not; those without an enemy hit box yield no body and
        // drop out below.
        json scene = Read(scenePath);
        std::set<std::string> templates;
        const json& objects = At(scene, "objects");
        if (objects.is_array()) {
            for (const json& o : objects) {
                if (At(o, "template").is_string())
                    templates.insert(At(o, "template").get<std::string>());
                const json& fields = At(ComponentOf(o, "EnemySpwaner_Script"), "fields");
                for (const char* key : {"Enemys", "LastEnemy"}) {
                    // A template field is {"template": name}; a list holds several.
                    const json& names = At(fields, key);
                    // Handles one reference; it is tried on the field itself and then on each
                    // element, so both the single and the list form work.
                    auto add = [&](const json& n) {
                        if (At(n, "template").is_string())
                            templates.insert(At(n, "template").get<std::string>());
                    };
                    add(names);
                    if (names.is_array())
                        for (const json& n : names)
                            add(n);
                }
            }
        }
        // The smallest body is the hardest to hit, so a point that passes for it passes the spread
        // test for the wider ones too. Its centre height comes along with it.
        std::optional<Body> smallest;
        for (const std::string& name : templates) {
            auto body = TemplateBody(name);
            if (body && (!smallest || body->halfWidth < smallest->halfWidth)) smallest = body;
        }
        return smallest.value_or(Body{});
    }

    /// The body of an enemy template: its largest hit box tagged "Enemy" (the torso of a
    /// soldier whose limbs are hit boxes too), if it has one.
    std::optional<Body> TemplateBody(const std::string& name) {
        // An empty result is remembered as well, so a template shared by several scenes is read,
        // and its read problems reported, only once.
        if (auto it = bodies_.find(name); it != bodies_.end()) return it->second;
        std::optional<Body> body;
        const fs::path path = content_ / "templates" / (name + ".json");
        if (fs::exists(path)) {
            json doc = Read(path);
            const json& objects = At(doc, "objects");
            if (objects.is_array()) {
                for (const json& o : objects) {
                    if (ComponentOf(o, "EnemyStatus_HitBox").is_null()) continue;
                    if (!At(o, "tag").is_string() || At(o, "tag").get<std::string>() != "Enemy")
                        continue;
                    const Vec3 at = ReadVec3(At(o, "position")).value_or(Vec3{});
                    const Vec3 scale = ReadVec3(At(o, "scale")).value_or(Vec3::One());
                    // Stays empty when the hit box has none of the three collider kinds, and the
                    // object is then passed over.
                    std::optional<float> half;
                    if (const json& box = ComponentOf(o, "BoxCollider"); !box.is_null()) {
                        const Vec3 size =
                            ReadVec3(At(At(box, "fields"), "size")).value_or(Vec3::One());
                        half = 0.5f *
                               std::max(std::fabs(size.x * scale.x), std::fabs(size.z * scale.z));
                        // Height caps the result: a box 1 wide, 0.2 high and 1 deep gives 0.5 from
                        // its sides, then 0.1 here.
                        half = std::min(*half, 0.5f * std::fabs(size.y * scale.y));
                    } else if (const json& capsule = ComponentOf(o, "CapsuleCollider");
                               !capsule.is_null()) {
                        half = ReadFloat(At(At(capsule, "fields"), "radius")).value_or(0.5f) *
                               std::max(std::fabs(scale.x), std::fabs(scale.z));
                    } else if (const json& sphere = ComponentOf(o, "SphereCollider");
                               !sphere.is_null()) {
                        half =
                            ReadFloat(At(At(sphere, "fields"), "radius")).value_or(0.5f) *
                            std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
                    }
                    // With limbs of 0.1 and a torso of 0.25 the torso wins, whatever their order
                    // in the file.
                    if (half && (!body || *half > body->halfWidth)) body = Body{*half, at.y};
                }
            }
        }
        bodies_[name] = body;
        return body;
    }

    /// Where the scope sees `aim` from a rig at `station` turned (levelled) toward `faced`.
    Target Sight(Vec3 station, Vec3 faced, Vec3 aim) const {
        // Heading in the ground plane: 0 along +z, 90 along +x. Height is ignored, so the rig
        // stays level.
        const float facing =
            std::atan2(faced.x - station.x, faced.z - station.z) * platform::kRad2Deg;
        // The offset turns with the rig, so a scope mounted to one side does not sit straight
        // above the station.
        const Vec3 eye = station + platform::Quat::Euler(0, facing, 0) * scope_.offset;
        const Vec3 d = aim - eye;
        Target t;
        t.distance = d.Length();
        // Both angles lie within -180 to 180, but their difference may not: a target at 170 with
        // the rig facing -170 gives 340, which the loops bring to -20.
        float yaw = std::atan2(d.x, d.z) * platform::kRad2Deg - facing;
        while (yaw > 180)
            yaw -= 360;
        while (yaw < -180)
            yaw += 360;
        t.yaw = yaw;
        // Negated so that down is positive: an eye at 1.6 m and a body centre at 0.9 m, 10 m away,
        // give about +4 degrees.
        t.pitch = -std::atan2(d.y, std::hypot(d.x, d.z)) * platform::kRad2Deg;
        return t;
    }

    /// Why the target cannot be hit, or "" when it can.
    std::string Problem(const Target& t, const Body& body) const {
        // The limits themselves count as inside. Only the first failing test is told, in the order
        // yaw, pitch, range, spread.
        if (t.yaw < scope_.yawMin || t.yaw > scope_.yawMax)
            return fmt::format("{:.1f} degrees to the side, outside the aim limits {} to {}", t.yaw,
                               scope_.yawMin, scope_.yawMax);
        if (t.pitch < scope_.pitchMin || t.pitch > scope_.pitchMax)
            return fmt::format("pitch {:.1f} degrees, outside the aim limits {} to {}", t.pitch,
                               scope_.pitchMin, scope_.pitchMax);
        if (t.distance > scope_.range)
            return fmt::format("{:.1f} m away, beyond the firing range of {} m", t.distance,
                               scope_.range);
        // Distance times inaccuracy is taken as the half side of a square, and the root of 2
        // reaches its corner, the worst case. With inaccuracy 0.01 and a half width of 0.3 m, 20 m
        // gives 0.28 and passes, while 22 m gives 0.31 and fails.
        const float spread = t.distance * scope_.inaccuracy * std::sqrt(2.f);
        if (spread > body.halfWidth)
            return fmt::format(
                "{:.1f} m away the spread reaches {:.2f} m, wider than the body's {:.2f} m "
                "(inaccuracy {})",
                t.distance, spread, body.halfWidth, scope_.inaccuracy);
        return {};
    }

    // Two passes over one list of firing positions: each position must be able to hit the enemy it
    // faces, while a spawn point needs just one position that can hit it.
    void CheckEnvironment(const json& env, const std::vector<std::string>& missions) {
        const std::string file = (content_ / "missions" / "environments.json").string();
        const std::string name =
            At(env, "name").is_string() ? At(env, "name").get<std::string>() : "";
        const std::string where = fmt::format("{} (played by {})", name, fmt::join(missions, ", "));
        const Body body = At(env, "file").is_string()
                              ? BodyOf(content_ / "scenes" / At(env, "file").get<std::string>())
                              : Body{};
        const json& route = At(env, "route");
        const json& moves = At(route, "movePoints");
        const json& faced = At(route, "enemyPoints");
        if (!moves.is_array() || !faced.is_array()) return;
        struct Position {
            Vec3 station, faced;
        };
        std::vector<Position> positions;
        for (const json& m : moves) {
            const json& kill = At(At(m, "details"), "ShouldKill");
            if (!kill.is_boolean() || !kill.get<bool>()) continue;
            // Counts firing positions, not move points: for moves kill, walk, kill, the third move
            // takes enemyPoints[1].
            const size_t i = positions.size();
            auto station = ReadVec3(At(m, "position"));
            auto point = i < faced.size() ? ReadVec3(faced[i]) : std::nullopt;
            // Skipping just this move would not advance the index, and the next firing position
            // would be paired with this one's enemy point.
            if (!station || !point) return;  // the mission rules report broken routes
            positions.push_back({*station, *point});
        }
        for (size_t i = 0; i < positions.size(); ++i) {
            const Position& p = positions[i];
            const Vec3 aim = p.faced + Vec3{0, body.centre, 0};
            // The rig faces this very point, so yaw is about zero unless the scope is offset
            // sideways; pitch, range and spread usually decide.
            std::string problem = Problem(Sight(p.station, p.faced, aim), body);
            // The field index counts from 0 and the message from 1, so enemyPoints[0] belongs to
            // firing position 1.
            if (!problem.empty())
                Issue(file, where, fmt::format("route.enemyPoints[{}]", i),
                      "the enemy faced from firing position " + std::to_string(i + 1) +
                          " cannot be hit: " + problem);
        }
        const json& points = At(At(At(env, "spawns"), "points"), "enemy");
        if (!points.is_array() || positions.empty()) return;
        for (size_t j = 0; j < points.size(); ++j) {
            auto q = ReadVec3(points[j]);
            if (!q) continue;
            const Vec3 aim = *q + Vec3{0, body.centre, 0};
            // Holds the reason given by the closest position so far; empty means none has been
            // judged yet, since a failing position always supplies a text.
            std::string nearest;
            float nearestDistance = 0;
            bool hittable = false;
            for (const Position& p : positions) {
                // The rig keeps the facing of this position's own enemy point, so a spawn point
                // far to the side can fall outside the yaw limits.
                const Target t = Sight(p.station, p.faced, aim);
                std::string problem = Problem(t, body);
                if (problem.empty()) {
                    hittable = true;
                    break;
                }
                if (nearest.empty() || t.distance < nearestDistance) {
                    nearest = problem;
                    nearestDistance = t.distance;
                }
            }
            if (!hittable)
                Issue(
                    file, where, fmt::format("spawns.points.enemy[{}]", j),
                    "no firing position can hit an enemy here; from the nearest it is " + nearest);
        }
    }

    fs::path content_;
    Scope scope_;
    // Template name to measured body; an empty entry means the template was looked up and has
    // none.
    std::map<std::string, std::optional<Body>> bodies_;
    std::vector<ContentIssue> issues_;
};

}  // namespace

// A fresh checker for each call, so neither cached bodies nor issues carry over to the next one.
std::vector<ContentIssue> CheckAimContent(const std::filesystem::path& contentDir) {
    return AimRules(contentDir).Run();
}

}  // namespace game::player
