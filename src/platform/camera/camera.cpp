/*
 * Converts points between world space, viewport fractions and screen pixels, and lists the scene's
 * enabled cameras. The viewport pair does the actual projection from the transform and lens
 * settings; the screen versions only scale by the pixel size, and the ray methods build on the
 * point conversions. The Screen module and the field-of-view tangent are cached in mutable
 * members, so const projections may write to the object.
 */
#include "platform/camera/camera.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/camera/screen.h"
#include "platform/engine/engine.h"

namespace platform {

void Camera::Fields(FieldVisitor& v) {
    v("fieldOfView", fieldOfView);
    v("nearClipPlane", nearClipPlane);
    v("farClipPlane", farClipPlane);
    v("depth", depth);
    v("orthographic", orthographic);
    v("orthographicSize", orthographicSize);
    v("cullingMask", cullingMask);
}

const Screen& Camera::screen() const {
    if (!screen_) screen_ = &engine().Module<Screen>();
    return *screen_;
}

float Camera::aspect() const {
    return screen().aspect();
}
int Camera::pixelWidth() const {
    return screen().width();
}
int Camera::pixelHeight() const {
    return screen().height();
}

float Camera::TanHalfFieldOfView() const {
    // Compares bits rather than values, so a NaN field of view also matches its cached copy. The
    // initial pair 0 and tan(0) is already consistent. At 60 degrees the result is tan(30°), about
    // 0.577.
    if (std::memcmp(&tanFor_, &fieldOfView, sizeof(float)) != 0) {
        tanHalf_ = std::tan(fieldOfView * 0.5f * kDeg2Rad);
        tanFor_ = fieldOfView;
    }
    return tanHalf_;
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    const Transform& t = transform();
    // Only position and rotation are undone, not scale, so local stays in metres.
    Vec3 local = t.rotation().Inverse() * (world - t.position());
    float halfHeight, halfWidth;
    if (orthographic) {
        halfHeight = orthographicSize;
        halfWidth = orthographicSize * aspect();
        return {0.5f + 0.5f * local.x / halfWidth, 0.5f + 0.5f * local.y / halfHeight, local.z};
    }
    float tanHalf = TanHalfFieldOfView();
    // Points on the camera plane have no projection; keep them finite and far off screen.
    float z = std::fabs(local.z) < 1e-6f ? (local.z < 0 ? -1e-6f : 1e-6f) : local.z;
    // Half the view's height at the point's depth: at 60 degrees and z = 2 it is about 1.155, so
    // local.y = 1 lands at viewport y 0.933. Behind the camera it is negative, which mirrors x and
    // y.
    halfHeight = z * tanHalf;
    halfWidth = halfHeight * aspect();
    return {0.5f + 0.5f * local.x / halfWidth, 0.5f + 0.5f * local.y / halfHeight, local.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec3 v = WorldToViewportPoint(world);
    return {v.x * pixelWidth(), v.y * pixelHeight(), v.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
    float nx = viewport.x * 2 - 1, ny = viewport.y * 2 - 1;
    Vec3 local;
    if (orthographic) {
        local = {nx * orthographicSize * aspect(), ny * orthographicSize, viewport.z};
    } else {
        float tanHalf = TanHalfFieldOfView();
        // Inverse of the perspective projection; at viewport.z = 0 every point collapses onto the
        // camera position.
        local = {nx * tanHalf * aspect() * viewport.z, ny * tanHalf * viewport.z, viewport.z};
    }
    const Transform& t = transform();
    return t.position() + t.rotation() * local;
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    return ViewportToWorldPoint({screen.x / pixelWidth(), screen.y / pixelHeight(), screen.z});
}

Ray Camera::ViewportPointToRay(Vec3 viewport) const {
    const Transform& t = transform();
    if (orthographic) {
        Vec3 origin = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
        // Orthographic rays are parallel; only their origins differ.
        return {origin, t.forward()};
    }
    Vec3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    return {onNear, (onNear - t.position()).Normalized()};
}

Ray Camera::ScreenPointToRay(Vec3 screen) const {
    // The 0 is a filler, as the ray's depth comes from nearClipPlane.
    return ViewportPointToRay({screen.x / pixelWidth(), screen.y / pixelHeight(), 0});
}

Camera* Camera::main(const Engine& engine) {
    for (Camera* c : engine.FindObjectsOfType<Camera>())
        if (c->enabled() && c->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras(const Engine& engine) {
    std::vector<Camera*> out;
    for (Camera* c : engine.FindObjectsOfType<Camera>())
        if (c->enabled()) out.push_back(c);
    // Stability keeps cameras of equal depth in the order they were found.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

}  // namespace platform
