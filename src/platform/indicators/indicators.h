// indicators.h: the on-screen indicator module: markers over registered targets (enemies), seen
// through the current player camera, which game code switches as often as every frame.
//
// The markers are those of the frame's FramePhase::AfterLateUpdate (after cameras have moved).
// While a reader keeps them (a renderer that draws them every frame) they are computed there;
// without one they are only marked stale there and computed when next read, so a headless run,
// which never reads them, never projects. Every target is projected through the camera: a target in
// view gets a marker at its screen point; one outside the view (or behind the camera) gets a marker
// on the screen edge, `edgeMargin` pixels in, pointing toward it. How a camera object projects is
// decoupled from the camera component: a projector callback may be installed; without one, or when
// it declines, a camera object with a Camera projects through it (its own field of view, so markers
// follow a zooming scope), and any other object with a perspective projection from its transform
// and `fieldOfView`.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/engine/engine_module.h"
#include "platform/engine/ref.h"
#include "platform/math/vector.h"

namespace platform {

class GameObject;
class OffScreenIndicatorTarget;

struct IndicatorMarker {
    OffScreenIndicatorTarget* target = nullptr;
    /// Screen pixels, origin bottom-left: the target's point in view, or its place on the edge.
    Vec2 screenPosition;
    bool onScreen = false;
    /// Direction from the screen centre toward the target, degrees (0 right, 90 up).
    float angleDegrees = 0;
    /// Metres from the camera.
    float distance = 0;
};

class Indicators final : public EngineModule {
public:
    /// Screen point (x, y pixels) and depth (metres, <= 0 behind) of `world` seen by `camera`;
    /// nullopt to fall back to the built-in perspective projection.
    using Projector = std::function<std::optional<Vec3>(GameObject& camera, Vec3 world)>;

    explicit Indicators(Engine& engine) : EngineModule(engine) {}

    /// Vertical field of view of the built-in projection, degrees.
    float fieldOfView = 60;
    /// Distance of edge markers from the screen border, pixels.
    float edgeMargin = 40;

    void SetCamera(GameObject* camera);
    GameObject* camera() const { return camera_.get(); }
    void SetProjector(Projector projector) { projector_ = std::move(projector); }

    void Register(OffScreenIndicatorTarget& target);
    void Unregister(OffScreenIndicatorTarget& target);
    /// Registered targets that are still alive.
    std::vector<OffScreenIndicatorTarget*> targets() const;

    /// The markers of the last update (none without a camera).
    const std::vector<IndicatorMarker>& markers() const;
    /// The marker of `target`, if it has one.
    const IndicatorMarker* MarkerOf(const OffScreenIndicatorTarget& target) const;
    /// Recomputes the markers now.
    void Refresh();
    /// From now on the markers are computed at every AfterLateUpdate, for a reader that draws
    /// them every frame and wants them as they were then.
    void KeepRefreshed() { keepRefreshed_ = true; }

    void OnPhase(FramePhase phase) override;
    void OnShutdown() override;

private:
    Vec3 Project(GameObject& camera, Vec3 world) const;
    Vec2 ScreenSize() const;

    Ref<GameObject> camera_;
    Projector projector_;
    std::vector<Ref<OffScreenIndicatorTarget>> targets_;
    std::vector<IndicatorMarker> markers_;
    bool stale_ = false;
    bool keepRefreshed_ = false;
};

}  // namespace platform
