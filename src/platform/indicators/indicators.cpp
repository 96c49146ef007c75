/*
 * Turns registered targets into a list of screen markers, either drawn over the target or pinned
 * to an inset border. Refresh rebuilds that list from scratch out of the camera, the targets and
 * the projection, and is the one place where markers are added. The frame phase either runs it
 * directly or sets a stale flag that the next read through markers() settles. Targets and camera
 * are held by Ref and checked for null before use, whereas a marker holds a raw target pointer.
 */
#include "platform/indicators/indicators.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/camera.h"
#include "platform/camera/screen.h"
#include "platform/engine/engine.h"
#include "platform/indicators/off_screen_indicator_target.h"
#include "platform/indicators/projection.h"

namespace platform {

void Indicators::SetCamera(GameObject* camera) {
    camera_ = RefTo(camera);
}

void Indicators::Register(OffScreenIndicatorTarget& target) {
    for (auto& t : targets_)
        if (t.get() == &target) return;
    targets_.push_back(RefTo(target));
}

void Indicators::Unregister(OffScreenIndicatorTarget& target) {
    // Entries whose target is already gone are swept out in the same pass.
    std::erase_if(targets_, [&](const Ref<OffScreenIndicatorTarget>& t) {
        return !t.get() || t.get() == &target;
    });
    // Markers go at once rather than at the next refresh, since their raw pointer could outlive
    // the target.
    std::erase_if(markers_, [&](const IndicatorMarker& m) { return m.target == &target; });
}

std::vector<OffScreenIndicatorTarget*> Indicators::targets() const {
    std::vector<OffScreenIndicatorTarget*> out;
    for (auto& t : targets_)
        if (auto* p = t.get()) out.push_back(p);
    return out;
}

const std::vector<IndicatorMarker>& Indicators::markers() const {
    // Bringing stale markers up to date is no change a reader can see; modules are never const.
    if (stale_) const_cast<Indicators*>(this)->Refresh();
    return markers_;
}

const IndicatorMarker* Indicators::MarkerOf(const OffScreenIndicatorTarget& target) const {
    for (auto& m : markers())
        if (m.target == &target) return &m;
    return nullptr;
}

Vec2 Indicators::ScreenSize() const {
    const Screen& screen = engine().Module<Screen>();
    return {static_cast<float>(screen.width()), static_cast<float>(screen.height())};
}

Vec3 Indicators::Project(GameObject& camera, Vec3 world) const {
    if (projector_)
        if (auto p = projector_(camera, world)) return *p;
    // A camera object projects with its own lens, so markers stay on their targets while a scope
    // zooms in.
    if (const Camera* lens = camera.GetComponent<Camera>()) return lens->WorldToScreenPoint(world);
    return PerspectiveProject(camera.transform(), fieldOfView, ScreenSize(), world);
}

void Indicators::Refresh() {
    // Cleared before the camera check, so having no camera counts as an up-to-date, empty result.
    stale_ = false;
    markers_.clear();
    std::erase_if(targets_, [](const Ref<OffScreenIndicatorTarget>& t) { return !t.get(); });
    GameObject* cam = camera_.get();
    if (!cam) return;
    Vec2 screen = ScreenSize();
    Vec2 centre = screen * 0.5f;
    // Capping the margin at the smaller half-extent keeps hx and hy from going negative, which
    // would put edge markers on the opposite side.
    float margin = Clamp(edgeMargin, 0.f, std::min(centre.x, centre.y));
    for (auto& ref : targets_) {
        OffScreenIndicatorTarget* target = ref.get();
        if (!target || !target->isActiveAndEnabled()) continue;
        Vec3 world = target->WorldPoint();
        Vec3 p = Project(*cam, world);
        IndicatorMarker m;
        m.target = target;
        m.distance = Distance(world, cam->transform().position());
        Vec2 at{p.x, p.y};
        // The depth test matters because a mirrored point from behind can still land within the
        // screen bounds.
        m.onScreen = p.z > 0 && at.x >= 0 && at.y >= 0 && at.x <= screen.x && at.y <= screen.y;
        Vec2 dir = at - centre;
        if (p.z <= 0) dir = dir * -1.f;  // behind: the projection is mirrored through the centre
        // A target exactly on the view axis has no direction, so it points down; this also keeps
        // sx and sy from both being infinite.
        if (dir.x == 0 && dir.y == 0) dir = {0, -1};
        m.angleDegrees = std::atan2(dir.y, dir.x) * kRad2Deg;
        if (m.onScreen) {
            if (!target->showOnScreen) continue;
            m.screenPosition = at;
        } else {
            if (!target->showOffScreen) continue;
            // Walk from the centre along dir until the inset border.
            float hx = centre.x - margin, hy = centre.y - margin;
            // The smaller scale is the border reached first. On an 800x600 screen with margin 40,
            // hx is 360 and hy 260; dir (720, 130) gives 0.5 and 2, so the marker lands at (760,
            // 365).
            float sx = dir.x != 0 ? hx / std::fabs(dir.x) : INFINITY;
            float sy = dir.y != 0 ? hy / std::fabs(dir.y) : INFINITY;
            m.screenPosition = centre + dir * std::min(sx, sy);
        }
        markers_.push_back(m);
    }
}

void Indicators::OnPhase(FramePhase phase) {
    if (phase != FramePhase::AfterLateUpdate) return;
    if (keepRefreshed_)
        Refresh();
    else
        stale_ = true;
}

void Indicators::OnShutdown() {
    targets_.clear();
    markers_.clear();
    stale_ = false;
    camera_.reset();
}

}  // namespace platform
