// camera.h: a perspective (or orthographic) camera on a scene object: the model the renderer
// draws from and the game projects with.
//
// Conventions: the camera looks along its transform's forward (+Z), up is +Y, right is +X.
// Screen points are pixels with (0, 0) at the bottom-left; a screen point's z is the distance in
// metres in front of the camera (negative behind it). Viewport points are the same in 0..1. The
// screen size comes from the Screen module; every camera covers the whole screen and cameras
// draw in rising `depth`, so a scope or bullet camera with a higher depth draws over the player's.
#pragma once

#include <vector>

#include "platform/camera/ray.h"
#include "platform/engine/component.h"

namespace platform {

class Screen;

class Camera : public Component {
public:
    /// Vertical field of view, degrees.
    float fieldOfView = 60.f;
    /// Metres.
    float nearClipPlane = 0.3f;
    /// Metres.
    float farClipPlane = 1000.f;
    /// Draw order: higher draws later (on top).
    float depth = 0.f;
    bool orthographic = false;
    /// Half the view height in metres, for orthographic cameras.
    float orthographicSize = 5.f;
    /// Layers drawn, one bit per layer.
    int cullingMask = -1;

    void Fields(FieldVisitor& v) override;

    /// Width over height of the screen.
    float aspect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    /// World point to screen pixels (z: metres in front of the camera).
    Vec3 WorldToScreenPoint(Vec3 world) const;
    /// World point to viewport 0..1 (z: metres in front of the camera).
    Vec3 WorldToViewportPoint(Vec3 world) const;
    /// Screen pixels plus a distance z in front of the camera to a world point.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    /// The ray from the near plane through a screen point (pixels; z ignored).
    Ray ScreenPointToRay(Vec3 screen) const;
    Ray ScreenPointToRay(Vec2 screen) const {
        return ScreenPointToRay(Vec3{screen.x, screen.y, 0});
    }
    Ray ViewportPointToRay(Vec3 viewport) const;

    /// The first active, enabled camera tagged "MainCamera", or nullptr.
    static Camera* main(const Engine& engine);
    /// Active, enabled cameras in draw order (rising depth, then creation order).
    static std::vector<Camera*> allCameras(const Engine& engine);

private:
    /// The engine's Screen module, found on first use (every projection reads its size).
    const Screen& screen() const;
    mutable const Screen* screen_ = nullptr;
    /// tan(fieldOfView / 2), worked out again only when the field of view changes.
    float TanHalfFieldOfView() const;
    mutable float tanFor_ = 0;   // the field of view tanHalf_ was worked out for
    mutable float tanHalf_ = 0;  // tan(0) = 0
};

}  // namespace platform
