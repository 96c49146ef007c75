/*
 * Checks how a Camera maps world points to screen pixels and back, and how cameras are listed and
 * the main one chosen. Projection depends on the camera's transform, its field of view and the
 * resolution held by the engine's Screen module. Screen x and y are pixels growing to the right
 * and upwards, and z is the depth in front of the camera. Each test builds its own Engine, so a
 * changed resolution or an added camera does not reach the next one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/camera/camera.h"
#include "platform/camera/screen.h"
#include "platform/engine/engine.h"

using namespace platform;

namespace {

// One camera set-up and a world point it must see. Angles are in degrees, and the name becomes
// part of the test's name, so it must be unique and free of spaces.
struct CameraCase {
    const char* name;
    Vec3 position;
    Vec3 euler;
    float fov;
    bool orthographic;
    int width, height;
    Vec3 point;
};

class CameraProjection : public ::testing::TestWithParam<CameraCase> {};

TEST_P(CameraProjection, WorldToScreenAndBackMeetsThePoint) {
    const CameraCase& c = GetParam();
    Engine engine;
    engine.Module<Screen>().SetResolution(c.width, c.height);
    auto& obj = engine.CreateObject("cam");
    obj.transform().SetPosition(c.position);
    obj.transform().SetEulerAngles(c.euler);
    auto& cam = obj.AddComponent<Camera>();
    cam.fieldOfView = c.fov;
    cam.orthographic = c.orthographic;

    // The depth in z has to be passed back below: x and y alone fix only a line through the scene,
    // not a point on it.
    Vec3 screen = cam.WorldToScreenPoint(c.point);
    ASSERT_GT(screen.z, 0) << "case points are in front of the camera";
    EXPECT_TRUE(ApproxEqual(cam.ScreenToWorldPoint(screen), c.point, 1e-3f));

    Ray ray = cam.ScreenPointToRay(Vec2{screen.x, screen.y});
    EXPECT_NEAR(ray.direction.Length(), 1.f, 1e-5f);
    // The ray is built without the depth, so the distance to the point is recovered by projecting
    // onto its direction. That gives a true length only because the direction has length 1,
    // checked just above.
    float along = Dot(c.point - ray.origin, ray.direction);
    EXPECT_GT(along, 0);
    EXPECT_TRUE(ApproxEqual(ray.GetPoint(along), c.point, 2e-3f))
        << "ray misses the point by " << Distance(ray.GetPoint(along), c.point);
    // The ray starts on the near plane.
    EXPECT_NEAR(Dot(ray.origin - c.position, obj.transform().forward()), cam.nearClipPlane, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Cameras, CameraProjection,
    ::testing::Values(
        CameraCase{"ahead", {0, 0, 0}, {0, 0, 0}, 60, false, 1280, 720, {0, 0, 10}},
        CameraCase{"offAxis", {1, 2, 3}, {10, 30, 0}, 60, false, 1280, 720, {4, 3, 20}},
        CameraCase{"scopeZoom", {0, 1.7f, 0}, {-5, 170, 0}, 8, false, 1280, 720, {1.5f, 2.9f, -60}},
        CameraCase{"portrait", {5, 0, 5}, {0, -90, 20}, 75, false, 720, 1280, {-3, 1, 6}},
        CameraCase{"ortho", {0, 10, 0}, {90, 0, 0}, 60, true, 1280, 720, {2, 0, -1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Camera, FieldOfViewEdgeIsTheTopOfTheScreen) {
    Engine engine;
    auto& cam = engine.CreateObject("cam").AddComponent<Camera>();
    cam.fieldOfView = 40;
    float d = 50;
    // The field of view is vertical, so half of 40 degrees reaches the top edge: at depth 50 that
    // is 50 × tan 20° ≈ 18.2 units up, which lands on pixel 720.
    Vec3 top{0, d * std::tan(20 * kDeg2Rad), d};
    Vec3 s = cam.WorldToScreenPoint(top);
    EXPECT_NEAR(s.x, 640, 1e-2);
    EXPECT_NEAR(s.y, 720, 1e-2);
    EXPECT_NEAR(s.z, d, 1e-4);
    // Right edge depends on the aspect; a square screen narrows it.
    engine.Module<Screen>().SetResolution(500, 500);
    // On a square screen the sideways angle equals the vertical one, so 18.2 units to the right
    // reach the edge at 500. At 1280 by 720 the same point would land at 640 + 360 = 1000.
    Vec3 right{d * std::tan(20 * kDeg2Rad), 0, d};
    EXPECT_NEAR(cam.WorldToScreenPoint(right).x, 500, 1e-2);
}

TEST(Camera, AChangedFieldOfViewProjectsFromTheNextCallOn) {
    // A scope zooms by setting the field of view between projections.
    Engine engine;
    auto& cam = engine.CreateObject("cam").AddComponent<Camera>();
    const float d = 50;
    // A projection kept from the previous value would show: with 40 degrees still in force, the
    // top point for 10 degrees would land near 447, not 720. The second 40 checks going back to an
    // earlier value.
    for (float fov : {40.f, 10.f, 40.f, 3.f}) {
        cam.fieldOfView = fov;
        const Vec3 top{0, d * std::tan(fov * 0.5f * kDeg2Rad), d};
        EXPECT_NEAR(cam.WorldToScreenPoint(top).y, 720, 1e-2) << fov;
        const Vec3 back = cam.ScreenToWorldPoint({640, 720, d});
        EXPECT_NEAR(back.y, top.y, 1e-3) << fov;
    }
}

TEST(Camera, PointBehindHasNegativeDepth) {
    Engine engine;
    auto& cam = engine.CreateObject("cam").AddComponent<Camera>();
    EXPECT_LT(cam.WorldToScreenPoint({0, 0, -5}).z, 0);
}

TEST(Camera, AllCamerasInDepthOrderAndMainByTag) {
    Engine engine;
    auto make = [&](const char* name, float depth) -> Camera& {
        auto& c = engine.CreateObject(name).AddComponent<Camera>();
        c.depth = depth;
        return c;
    };
    Camera& player = make("player", 0);
    Camera& scope = make("scope", 2);
    Camera& bullet = make("bullet", 5);
    Camera& lobby = make("lobby", -1);
    // Having the lowest depth, lobby would come first in the list if inactive objects were
    // counted.
    lobby.gameObject().SetActive(false);
    scope.gameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::allCameras(engine), (std::vector<Camera*>{&player, &scope, &bullet}));
    EXPECT_EQ(Camera::main(engine), &scope);
    // Switching off the component alone is enough to drop the camera from the list. No other
    // camera stands in as main, so callers must expect null.
    scope.SetEnabled(false);
    EXPECT_EQ(Camera::allCameras(engine), (std::vector<Camera*>{&player, &bullet}));
    EXPECT_EQ(Camera::main(engine), nullptr);
}

TEST(Screen, KeepsAtLeastOnePixel) {
    Engine engine;
    auto& screen = engine.Module<Screen>();
    EXPECT_EQ(screen.width(), 1280);
    EXPECT_EQ(screen.height(), 720);
    // Width and height are each raised to 1 on their own, which keeps the ratio between them
    // defined.
    screen.SetResolution(0, -4);
    EXPECT_EQ(screen.width(), 1);
    EXPECT_EQ(screen.height(), 1);
}

}  // namespace
