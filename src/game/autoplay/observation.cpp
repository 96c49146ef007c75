// observation.cpp: builds the per-frame snapshot the autoplay drivers read.
//
// Design: the world's things are found by their components (the mission pieces' ports) and
// projected with the camera that is on screen; line of sight is the gun's own ray test (its
// mask and range) from that camera, so "in sight" means a shot aimed there would strike it.
#include "game/autoplay/observation.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

#include "game/core/game_manager.h"
#include "game/core/loading_screen.h"
#include "game/core/mission_ports.h"
#include "game/core/shot_targets.h"
#include "game/mission_objects/chest_script.h"
#include "game/mission_objects/explosive_script.h"
#include "game/mission_objects/heavy_object_interaction_script.h"
#include "game/player/firing_system.h"
#include "game/player/player_movement.h"
#include "platform/camera/camera.h"
#include "platform/engine/class_level.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_manager.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_driver.h"
#include "platform/ui/ui_system.h"

namespace game::autoplay {

using platform::GameObject;
using platform::Vec2;
using platform::Vec3;

// Gives the fixed lower-case word for a kind; the strings are literals, so the pointer stays valid
// for the whole run.
const char* TargetKindName(TargetKind kind) {
    switch (kind) {
        case TargetKind::Enemy:
            return "enemy";
        case TargetKind::Hostage:
            return "hostage";
        case TargetKind::Explosive:
            return "explosive";
        case TargetKind::Support:
            return "support";
        case TargetKind::Chest:
            return "chest";
    }
    // Reached only by a value outside the five enumerators, such as one made by a cast from a
    // number.
    return "?";
}

// Compares only the tail of each path and returns the first match in list order. The suffix need
// not start at a slash: "PlayButton" matches "MainScreen/PlayButton" and would match
// "AutoPlayButton" too, so pass a longer tail where names overlap. The size test comes first
// because the subtraction would wrap round for a path shorter than the suffix. The pointer leads
// into `buttons` and lasts only as long as that list is left unchanged.
const SeenButton* Observation::FindButton(std::string_view suffix) const {
    for (const SeenButton& b : buttons)
        if (b.path.size() >= suffix.size() &&
            std::string_view(b.path).substr(b.path.size() - suffix.size()) == suffix)
            return &b;
    return nullptr;
}

// Outside a mission there is no target list, so every id gives nullptr. The pointer leads into
// this snapshot and must not be kept for the next one.
const SeenTarget* Observation::FindTarget(uint64_t id) const {
    if (!mission) return nullptr;
    for (const SeenTarget& t : mission->targets)
        if (t.id == id) return &t;
    return nullptr;
}

namespace {

// An unset or emptied reference counts as hidden, and so does an object whose parent is switched
// off.
bool Shown(const platform::Ref<GameObject>& object) {
    const GameObject* o = object.get();
    return o && o->activeInHierarchy();
}

// A missing or hidden control, or one with no RectTransform, gives a default rectangle, so a
// driver gets no place to press for something the player cannot see.
platform::Rect RectOf(const GameObject* object) {
    if (!object || !object->activeInHierarchy()) return {};
    auto* rect = object->GetComponent<platform::RectTransform>();
    return rect ? rect->ScreenRect() : platform::Rect{};
}

/// The first whole number in `text` ("x6" gives 6, "+1,250" gives 1250).
std::optional<int> NumberIn(const std::string& text) {
    bool found = false;
    long value = 0;
    // Leading signs and letters are passed over, commas inside the number are skipped, and any
    // other character after a digit ends it. "+1,250 x2" reads 1, 12, 125, 1250 and stops at the
    // space.
    for (char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            found = true;
            value = std::min(value * 10 + (c - '0'), 1000000000L);
        } else if (found && c != ',') {
            break;
        }
    }
    // No digit at all is kept apart from a written 0, so a driver can tell an unreadable HUD from
    // an empty magazine.
    if (!found) return std::nullopt;
    return static_cast<int>(value);
}

// Prefers the collider's middle, since the transform may sit at the feet or at a corner. A
// collider with zero extents has no usable bounds, so the transform's position serves instead.
Vec3 CentreOf(const GameObject& object) {
    if (auto* collider = object.GetComponent<platform::Collider>()) {
        platform::Bounds b = collider->bounds();
        if (b.extents.LengthSquared() > 0) return b.center;
    }
    return object.transform().position();
}

/// What a ray that struck `object` struck, as the firing system tells struck things apart.
struct Struck {
    TargetKind kind = TargetKind::Enemy;
    // The id of the whole thing where an owner is found, not of the body part or child that was
    // struck; it has to equal SeenTarget::id for a sight test to succeed.
    uint64_t id = 0;
};

// Turns a struck object into a kind and an owner id. The chest component is tested first and wins
// whatever the object's tag is. Anything that fits no case, such as scenery, gives nullopt and so
// blocks the view.
std::optional<Struck> Classify(const GameObject& object) {
    if (object.GetComponent<core::ChestScriptPort>())
        return Struck{TargetKind::Chest, object.instanceId()};
    if (object.CompareTag("Explosive")) {
        // The struck collider may be a child of the explosive, so the owner is looked for up the
        // parents; without one the struck object stands for itself.
        const auto* e = object.GetComponentInParent<core::ExplosivePort>();
        return Struck{TargetKind::Explosive,
                      e ? e->gameObject().instanceId() : object.instanceId()};
    }
    if (object.CompareTag("Intreactable")) return Struck{TargetKind::Support, object.instanceId()};
    if (object.CompareTag("Hostage")) {
        const auto* box = object.GetComponent<core::HostageStatus_HitBox>();
        const auto* h = box ? box->hostageStatus.get() : nullptr;
        return Struck{TargetKind::Hostage, h ? h->gameObject().instanceId() : object.instanceId()};
    }
    if (object.CompareTag("Enemy") || object.CompareTag("EnemyHead")) {
        const auto* box = object.GetComponent<core::EnemyStatus_HitBox>();
        const auto* e = box ? box->enemyStatus.get() : nullptr;
        // Unlike a hostage, an enemy part with no owner is not reported under its own id; it falls
        // through to nullopt.
        if (e) return Struck{TargetKind::Enemy, e->gameObject().instanceId()};
    }
    return std::nullopt;
}

// Holds one camera, mask and range so that all targets of a frame are judged from the same view.
// It keeps references to the engine and the camera, so it must not outlive the call that made it.
class Looker {
public:
    Looker(platform::Engine& engine, const platform::Camera& camera, platform::LayerMask mask,
           float range)
        : engine_(engine), camera_(camera), mask_(mask), range_(range) {}

    // Fills in the screen place and distance first, then casts the rays. The sight flags start
    // false and an early return leaves them so, which makes "not proven visible" the default.
    void See(SeenTarget& t) const {
        const Vec3 eye = camera_.transform().position();
        const Vec3 screen = camera_.WorldToScreenPoint(t.aimPoint);
        t.screen = {screen.x, screen.y};
        t.distance = platform::Distance(eye, t.aimPoint);
        // The left and bottom edges count as inside and the right and top edges as outside: on a
        // 1280 pixel wide screen x = 1279.5 is on screen and x = 1280 is not. A depth of 0 or less
        // means the point is not in front of the camera.
        t.onScreen = screen.z > 0 && screen.x >= 0 && screen.y >= 0 &&
                     screen.x < camera_.pixelWidth() && screen.y < camera_.pixelHeight();
        const Vec3 towards = t.aimPoint - eye;
        // A squared length under 1e-8 means the point is within 0.1 mm of the eye, where there is
        // no direction to normalise.
        if (towards.LengthSquared() < 1e-8f || screen.z <= 0) return;
        auto hit = platform::Physics::Raycast(engine_, eye, towards.Normalized(), range_, mask_);
        if (!hit || !hit->gameObject) return;
        auto struck = Classify(*hit->gameObject);
        // Both kind and id must match, so an enemy standing behind another enemy is not in sight
        // although the ray struck an enemy.
        t.inSight = struck && struck->kind == t.kind && struck->id == t.id;
        if (!t.headPoint) return;
        const Vec3 head = camera_.WorldToScreenPoint(*t.headPoint);
        t.headScreen = {head.x, head.y};
        const Vec3 up = *t.headPoint - eye;
        if (up.LengthSquared() < 1e-8f || head.z <= 0) return;
        // The head gets a ray of its own, because cover can hide the body and leave the head free,
        // or the reverse.
        auto headHit = platform::Physics::Raycast(engine_, eye, up.Normalized(), range_, mask_);
        t.headInSight = headHit && headHit->gameObject &&
                        headHit->gameObject->CompareTag("EnemyHead") &&
                        Classify(*headHit->gameObject)->id == t.id;
    }

    // Casts straight along the camera's forward axis with the same mask and range as the target
    // tests, so its answer can be compared with a target's id.
    std::optional<Struck> Centre() const {
        const platform::Transform& view = camera_.transform();
        auto hit =
            platform::Physics::Raycast(engine_, view.position(), view.forward(), range_, mask_);
        if (!hit || !hit->gameObject) return std::nullopt;
        return Classify(*hit->gameObject);
    }

private:
    platform::Engine& engine_;
    const platform::Camera& camera_;
    platform::LayerMask mask_;
    float range_;
};

/// The world's target components, found by a search over every object, which is costly: kept
/// per engine, searched again when a driver starts looking (after frames without a look) and
/// every few seconds while it goes on looking (a thing that appears is seen a moment later, one
/// that goes reads as none at once).
struct WorldIndex {
    // Far enough in the past that the first Refresh, even at frame 0, sees a gap of 100000 frames
    // and searches.
    int64_t builtAt = -100000;
    int64_t usedAt = -100000;
    // Compared as an address only and never followed, so it may outlast the session it came from.
    const void* session = nullptr;
    std::vector<platform::Ref<core::EnemyStatus_HitBox>> heads;
    std::vector<platform::Ref<core::EnemyStatusPort>> enemies;
    std::vector<platform::Ref<core::HostageStatusPort>> hostages;
    std::vector<std::vector<platform::Ref<core::HostageStatus_HitBox>>> hostageBoxes;
    std::vector<platform::Ref<mission_objects::Explosive_script>> explosives;
    std::vector<platform::Ref<mission_objects::HeavyObject_Interaction_Script>> heavies;
    std::vector<platform::Ref<mission_objects::ChestScript>> chests;

    // Five seconds at 60 frames a second.
    static constexpr int kRefreshFrames = 300;

    // Keeps references instead of raw pointers because the lists live for many frames; every
    // reader must test an entry before using it.
    template <class T>
    static std::vector<platform::Ref<T>> Find(platform::Engine& engine) {
        std::vector<platform::Ref<T>> found;
        for (T* c : engine.FindObjectsOfType<T>())
            found.push_back(platform::RefTo(*c));
        return found;
    }

    // Called once per look. With lists built at frame 1000 and a look on every frame, they serve
    // up to frame 1299 and are rebuilt at 1300. A look that skips a frame finds a gap of 2 and
    // rebuilds at once.
    void Refresh(platform::Engine& engine, const core::GameManager& s) {
        const int64_t frame = engine.time().frameCount();
        const bool looking = frame - usedAt <= 1;
        // Must come after `looking` is worked out; set earlier, the gap would be 0 each time and a
        // pause in looking would go unnoticed.
        usedAt = frame;
        // A new session forces a search even in the middle of a run of looks, since the old lists
        // name the previous mission's things.
        if (session == &s && looking && frame - builtAt < kRefreshFrames) return;
        session = &s;
        builtAt = frame;
        heads.clear();
        // Body boxes share this component type, so the tag picks out the heads.
        for (auto* box : engine.FindObjectsOfType<core::EnemyStatus_HitBox>())
            if (box->gameObject().CompareTag("EnemyHead")) heads.push_back(platform::RefTo(*box));
        enemies = Find<core::EnemyStatusPort>(engine);
        hostages = Find<core::HostageStatusPort>(engine);
        hostageBoxes.clear();
        for (auto& h : hostages) {
            std::vector<platform::Ref<core::HostageStatus_HitBox>> boxes;
            for (auto* box : h->gameObject().GetComponentsInChildren<core::HostageStatus_HitBox>())
                boxes.push_back(platform::RefTo(*box));
            hostageBoxes.push_back(std::move(boxes));
        }
        explosives = Find<mission_objects::Explosive_script>(engine);
        heavies = Find<mission_objects::HeavyObject_Interaction_Script>(engine);
        chests = Find<mission_objects::ChestScript>(engine);
    }
};

// Chooses the camera, collects live enemies and hostages, then the explosives and supports whose
// effect is counted against those two lists, then the chests, and tests sight for all of them
// last. The order matters: an explosive handled before the enemies would count nobody.
void SeeWorld(platform::Engine& engine, const core::GameManager& session,
              const player::FiringSystem* firing, SeenMission& m) {
    WorldIndex& world = platform::ClassLevel<WorldIndex>(engine);
    world.Refresh(engine, session);
    platform::Camera* camera = nullptr;
    // With the scope up the player looks through its camera; if that one is missing, the session's
    // `back` camera is used.
    if (m.scopeUp && firing) camera = firing->ScopeCameraObj.get();
    if (!camera) camera = session.back.get();
    // With no camera nothing can be projected, so the target list stays empty and the field of
    // view keeps its default.
    if (!camera) return;
    m.fieldOfView = camera->fieldOfView;
    const platform::LayerMask mask =
        firing ? firing->mask : platform::LayerMask(platform::Physics::kDefaultRaycastLayers);
    const float range = firing ? firing->range : 250.f;

    // Heads, by their enemy.
    std::unordered_map<uint64_t, Vec3> heads;
    // Maps an enemy's id to its head centre; if an enemy has several head boxes, the last one in
    // the list wins.
    for (auto& box : world.heads)
        if (box && box->gameObject().activeInHierarchy() && box->enemyStatus)
            heads[box->enemyStatus->gameObject().instanceId()] = CentreOf(box->gameObject());

    std::vector<Vec3> liveEnemies, liveHostages;
    for (auto& enemy : world.enemies) {
        if (!enemy || !enemy->gameObject().activeInHierarchy() || enemy->IsDead) continue;
        SeenTarget t;
        t.kind = TargetKind::Enemy;
        t.id = enemy->gameObject().instanceId();
        // Without a look position the aim point is one metre above the enemy's transform.
        t.aimPoint = enemy->PlayerFollowLookPos ? enemy->PlayerFollowLookPos->transform().position()
                                                : enemy->transform().position() + Vec3{0, 1, 0};
        if (auto h = heads.find(t.id); h != heads.end() && enemy->IsHumanKind())
            t.headPoint = h->second;
        t.practice = enemy->IsTargetPracticeKind();
        t.helicopter = enemy->IsHelicopterKind();
        liveEnemies.push_back(t.aimPoint);
        m.targets.push_back(t);
    }
    for (size_t i = 0; i < world.hostages.size(); ++i) {
        const auto& hostage = world.hostages[i];
        if (!hostage || !hostage->gameObject().activeInHierarchy() || hostage->IsDead) continue;
        SeenTarget t;
        t.kind = TargetKind::Hostage;
        t.id = hostage->gameObject().instanceId();
        t.aimPoint = hostage->transform().position() + Vec3{0, 1, 0};
        // Each box overwrites the aim point, so the last one found decides; a hostage with no box
        // keeps the point one metre above the transform.
        for (auto* box :
             hostage->gameObject().GetComponentsInChildren<core::HostageStatus_HitBox>())
            t.aimPoint = CentreOf(box->gameObject());
        liveHostages.push_back(t.aimPoint);
        m.targets.push_back(t);
    }
    // Counts the points within the radius, edge included; `flat` ignores height. For a load at (0,
    // 10, 0) and radius 5, an enemy at (3, 0, 4) is exactly 5 away when flat and counts, while in
    // three dimensions it is about 11.2 away and would not.
    auto countNear = [](const std::vector<Vec3>& points, Vec3 centre, float radius, bool flat) {
        int n = 0;
        for (Vec3 p : points) {
            Vec3 d = p - centre;
            if (flat) d.y = 0;
            if (d.Length() <= radius) ++n;
        }
        return n;
    };
    for (auto& explosive : world.explosives) {
        if (!explosive || !explosive->gameObject().activeInHierarchy()) continue;
        SeenTarget t;
        t.kind = TargetKind::Explosive;
        t.id = explosive->gameObject().instanceId();
        t.aimPoint = CentreOf(explosive->gameObject());
        // The blast is measured from the transform, which may differ from the collider centre used
        // for aiming.
        t.wouldKill = countNear(liveEnemies, explosive->transform().position(),
                                explosive->Blast_radius, false);
        t.wouldHurtHostages = countNear(liveHostages, explosive->transform().position(),
                                        explosive->Blast_radius, false);
        m.targets.push_back(t);
    }
    for (auto& heavy : world.heavies) {
        // An object waiting to be destroyed still exists and can still be active this frame, so it
        // is ruled out by name.
        if (!heavy || !heavy->gameObject().activeInHierarchy() ||
            heavy->gameObject().destroyPending())
            continue;
        if (heavy->released() || heavy->IsUsed) continue;
        // The thing to shoot is the tagged parent that holds the load, not the load. Its id is
        // used because Classify reports a struck support by the tagged object's own id.
        platform::Transform* holder = heavy->transform().parent();
        if (!holder || !holder->gameObject().CompareTag("Intreactable")) continue;
        SeenTarget t;
        t.kind = TargetKind::Support;
        t.id = holder->gameObject().instanceId();
        t.aimPoint = CentreOf(holder->gameObject());
        const Vec3 load = heavy->ImapctPoint ? heavy->ImapctPoint->transform().position()
                                             : heavy->transform().position();
        // A load falls from a height, so the distance is taken flat; measured in three dimensions,
        // the drop itself would push enemies below out of the radius.
        t.wouldKill = countNear(liveEnemies, load, heavy->Impact_radius, true);
        t.wouldHurtHostages = countNear(liveHostages, load, heavy->Impact_radius, true);
        m.targets.push_back(t);
    }
    for (auto& chest : world.chests) {
        if (!chest || !chest->gameObject().activeInHierarchy() || chest->IsUsed ||
            !chest->TargetCollider)
            continue;
        // The target is the collider's object, which has its own active state besides the chest's,
        // so both are checked.
        GameObject& target = chest->TargetCollider->gameObject();
        if (!target.activeInHierarchy()) continue;
        SeenTarget t;
        t.kind = TargetKind::Chest;
        t.id = target.instanceId();
        t.aimPoint = CentreOf(target);
        m.targets.push_back(t);
    }

    const Looker looker(engine, *camera, mask, range);
    for (SeenTarget& t : m.targets)
        looker.See(t);
    // The crosshair stays empty when the scope is down, and also when the centre ray meets nothing
    // or something that is no target.
    if (m.scopeUp) {
        if (auto centre = looker.Centre()) {
            m.crosshair = centre->kind;
            m.crosshairId = centre->id;
        }
    }
}

}  // namespace

// Reads the engine and returns plain values. Without a session it returns early, so `mission` is
// empty in the menus while scene, buttons and loading state are still filled in.
Observation Observe(platform::Engine& engine, ObserveDef def) {
    Observation o;
    o.frame = engine.time().frameCount();
    o.gameTime = engine.time().time();
    if (const platform::Scene* active = engine.scenes().GetActiveScene())
        o.scene = active->buildIndex;
    auto& ui = engine.Module<platform::UiSystem>();
    o.screenSize = ui.screenSize();
    if (def.buttons)
        for (auto& button : platform::UiDriver::ClickableButtonsOnScreen(engine))
            o.buttons.push_back({std::move(button.path), button.visible});
    if (auto* loading = core::LoadingScreen::Class(engine).instance.get())
        o.loading = Shown(loading->LoadScreenObject);

    core::GameManager* session = core::GameManager::Class(engine).instance.get();
    if (!session) return o;
    SeenMission m;
    // The session knows the rig only through its port. If the cast fails, or the rig has no firing
    // system, both pointers end up null and each flag that needs them reads false.
    auto* rig = dynamic_cast<player::PlayerMovement*>(session->playerMovement.get());
    auto* firing = rig ? rig->GunCameraFiring.get() : nullptr;
    m.scopeUp = firing && firing->gameObject().activeInHierarchy();
    m.zooming = firing && firing->zooming();
    m.bulletFlight = core::SlowMoBulletPort::Class(engine).lstbult;
    // Every part must hold: the rig allows or is in aiming, has arrived, the fire button shows and
    // no bullet flight runs. `bulletFlight` is read here, so it must be set beforehand.
    m.readyToAim = rig && (rig->CanAim || rig->InAimMode) && rig->arrivalDone() &&
                   Shown(session->FireButton) && !m.bulletFlight;
    m.fireButton = RectOf(session->FireButton.get());
    m.cancelButton = RectOf(session->CancelAimButton.get());
    if (session->AutoMoveSides.size() >= 2) {
        m.leftZone = RectOf(session->AutoMoveSides[0].get());
        m.rightZone = RectOf(session->AutoMoveSides[1].get());
        // The session's list may name the two sides in either order, so the zone with the smaller
        // x becomes the left one.
        if (m.leftZone.x > m.rightZone.x) std::swap(m.leftZone, m.rightZone);
    }
    // Stays empty when bullets are unlimited or the text is hidden, so a missing count must not be
    // read as zero.
    if (!session->UnlimitedBullets)
        if (platform::Text* text = session->BulletText.get();
            text && text->gameObject().activeInHierarchy())
            m.bullets = NumberIn(text->text);
    m.victoryShown = Shown(session->WinPanalObj);
    m.defeatShown = Shown(session->LosePanalObj) || Shown(session->HostageLosePanal);
    m.reviveShown = Shown(session->ChancePanal);
    // The two end screens have separate money texts; the defeat text is the choice whenever
    // victory is not shown, and it is read only if one of the screens is up.
    const platform::Ref<platform::Text>& money = m.victoryShown ? session->WMoney : session->LMoney;
    if ((m.victoryShown || m.defeatShown) && money && money->gameObject().activeInHierarchy())
        m.coinsShown = NumberIn(money->text);
    // After the end there is nothing left to aim at, so the costly search is skipped even when the
    // caller asked for the world.
    if (def.world && !session->MissionEnded()) SeeWorld(engine, *session, firing, m);
    o.mission = std::move(m);
    return o;
}

}  // namespace game::autoplay
