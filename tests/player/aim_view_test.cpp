// The aim view: drag turning at the stored sensitivity, limits, edge zones; the legacy rotators
// and the focus effect.
#include <gtest/gtest.h>

#include "game/player/focus_script.h"
#include "game/player/legacy_rotators.h"
#include "platform/animation/animation_player.h"
#include "platform/input/track_pad.h"
#include "player_world.h"

namespace player_test {
namespace {

using game::player::PlayerCameraRotation;

// Maps an Euler angle above 180 to its negative equal, so a small left turn compares as a small
// number: 357 becomes -3.
float LocalYaw(const platform::Transform& t) {
    const float y = t.localEulerAngles().y;
    return y > 180 ? y - 360 : y;
}

class AimView : public ::testing::Test {
protected:
    // Each test starts scoped in, with a sensitivity of 0.3 and a finger down at (640, 360). The
    // extra frame lets the press be taken in before a test starts dragging.
    void SetUp() override {
        w.engine.prefs().SetFloat("_Sensitivty", 0.3f);
        w.ScopeUp();
        w.script().Press({640, 360});
        w.Frames(1);
    }
    PlayerWorld w;
};

TEST_F(AimView, ADragTurnsByTheStoredSensitivityAndTheCameraEasesThere) {
    w.aim->DampingSpeed = 5;
    // 100 pixels in one frame is a raw axis value of 10: 0.3 x 10 = 3 degrees.
    w.script().Drag({100, 0}, 1);
    w.Frames(1);
    // aim->yaw is the wanted angle and changes at once. The scope's own transform follows it over
    // later frames, so the two are checked separately.
    EXPECT_NEAR(w.aim->yaw, 3.f, 1e-4);
    const float first = LocalYaw(w.scope->transform());
    EXPECT_GT(first, 0.f);
    EXPECT_LT(first, 3.f) << "eased, not jumped";
    w.engine.RunFor(2);
    EXPECT_NEAR(LocalYaw(w.scope->transform()), 3.f, 0.01f);
    // An upward drag lowers the pitch (looks up).
    w.script().Drag({0, 50}, 1);
    w.Frames(1);
    // 50 pixels give an axis value of 5, and 5 x 0.3 = 1.5 degrees.
    EXPECT_NEAR(w.aim->pitch, -1.5f, 1e-4);
}

TEST_F(AimView, TheWantedAnglesStayInsideTheLimits) {
    // 3000 pixels would turn 300 x 0.3 = 90 degrees on each axis, past both the yaw limit of 60
    // and the pitch limit of 30. The downward drag raises the pitch.
    w.script().Drag({3000, -3000}, 1);
    w.Frames(1);
    EXPECT_FLOAT_EQ(w.aim->yaw, 60.f);
    EXPECT_FLOAT_EQ(w.aim->pitch, 30.f);
    // A value written by another component is clamped in the next frame.
    w.aim->yaw = -170;
    w.Frames(1);
    EXPECT_FLOAT_EQ(w.aim->yaw, -60.f);
}

TEST_F(AimView, WithoutAStoredSensitivityTheDragDoesNothing) {
    // Overwrites the 0.3 from SetUp after the view has already run a frame, so the test also shows
    // that a later change of the preference takes effect.
    w.engine.prefs().SetFloat("_Sensitivty", 0.f);
    w.script().Drag({200, 200}, 4);
    w.Frames(4);
    EXPECT_EQ(w.aim->yaw, 0.f);
    EXPECT_EQ(w.aim->pitch, 0.f);
    EXPECT_EQ(w.aim->turnSpeed, 0.f);
}

TEST_F(AimView, AFingerInTheLeftZoneTurnsLeftWhileTheTrackPadIsHeldUntilTheLimit) {
    GameObject& pad = w.engine.CreateObject("TrackPad");
    auto& trackPad = pad.AddComponent<platform::TrackPad>();
    w.aim->trackPad = RefTo(trackPad);
    w.aim->DragValue = 10;
    GameObject& left = w.engine.CreateObject("LeftZone");
    auto& slider = left.AddComponent<platform::AnimationPlayer>();
    slider.playAutomatically = false;
    // The order of the clips matters: the first plays when the finger enters the zone, the second
    // when it leaves.
    slider.clips = {{"Intro"}, {"Outer"}};
    w.aim->LeftSlider = RefTo(slider);
    // Lifts the finger that SetUp put down, so an ordinary drag cannot add to the zone's turn.
    w.script().Release();
    w.Frames(1);
    trackPad.OnPointerDown({});
    w.aim->BeginDrag(true);
    EXPECT_TRUE(slider.IsPlaying("Intro"));
    w.Frames(1);
    EXPECT_NEAR(w.aim->yaw, -3.f, 1e-4) << "0.3 x DragValue a frame";
    w.Frames(5);
    // Six frames have now run since BeginDrag: 6 x 3 = 18 degrees.
    EXPECT_NEAR(w.aim->yaw, -18.f, 1e-3);
    // Thirty more frames would reach -108 without the limit.
    w.Frames(30);
    EXPECT_FLOAT_EQ(w.aim->yaw, -60.f);
    w.aim->EndDrag(true);
    EXPECT_TRUE(slider.IsPlaying("Outer"));
    // Moves the yaw off the limit first. At -60 the clamp would hide a turn that had not stopped.
    w.aim->yaw = -30;
    w.Frames(3);
    EXPECT_FLOAT_EQ(w.aim->yaw, -30.f) << "lifting the finger stops the turn";
    // The zone turns only while another finger holds the track pad.
    w.aim->BeginDrag(false);
    // The pad is released before the next frame runs, so no frame sees the zone and the pad held
    // together.
    trackPad.OnPointerUp({});
    w.Frames(3);
    EXPECT_FLOAT_EQ(w.aim->yaw, -30.f);
}

TEST(LegacyRotators, PushingPastALimitWarnsOnceThenOnlyAfterTheDelay) {
    PlayerWorld w;
    w.engine.prefs().SetInt("_Vibration", 1);
    GameObject& o = w.engine.CreateObject("Turret");
    auto& yaw = o.AddComponent<game::player::playerrotate>();
    yaw.minimumX = -10;
    yaw.maximumX = 10;
    yaw.WarningDelayTime = 0.5f;
    w.Frames(1);
    // The count is a running total for the whole test, so the final 2 means one new warning during
    // the second drag.
    auto warnings = [&] {
        return w.engine.Module<platform::Haptics>().count(platform::HapticType::Warning);
    };
    w.script().Press({640, 360});
    // Spreads the drag over 20 frames, most of them spent pushing against the limit of 10, yet one
    // warning is expected from them all.
    w.script().Drag({4000, 0}, 20);
    w.Frames(21);
    EXPECT_FLOAT_EQ(yaw.rotationX(), 10.f);
    EXPECT_EQ(warnings(), 1);
    w.script().Drag({2000, 0}, 40);
    w.Frames(40);
    EXPECT_EQ(warnings(), 2) << "once more after 0.5 s";
}

TEST(LegacyRotators, TheSettingSetsBothSensitivities) {
    PlayerWorld w;
    GameObject& o = w.engine.CreateObject("Rotators");
    auto& yaw = o.AddComponent<game::player::playerrotate>();
    auto& pitch = o.AddComponent<game::player::camerarotate>();
    auto& setting = o.AddComponent<game::player::SensitivitySetting>();
    setting.GunCameraPlayerRotate = RefTo(yaw);
    setting.GunCameraRotate = RefTo(pitch);
    setting.XSensAdd = 1;
    setting.YSensAdd = 2;
    setting.SettingSensitivity(0.5f);
    // The setting's value is added to each axis's own offset: 0.5 + 1 for yaw and 0.5 + 2 for
    // pitch.
    EXPECT_FLOAT_EQ(yaw.sensitivityX, 1.5f);
    EXPECT_FLOAT_EQ(pitch.sensitivityY, 2.5f);
}

TEST(FocusEffect, ZoomsOnlyWhileItsRaySeesATargetAndStopsOnceFocused) {
    PlayerWorld w;
    GameObject& viewer = w.engine.CreateObject("Viewer");
    viewer.transform().SetPosition({0, 1.6f, 0});
    auto& camera = viewer.AddComponent<platform::Camera>();
    camera.fieldOfView = 60;
    auto& focus = viewer.AddComponent<game::player::FocusScript>();
    focus.firingSystem = RefTo(*w.firing);
    focus.FocusCamera = RefTo(camera);
    focus.Focustransform = RefTo(viewer);
    focus.NormalZoomValue = 60;
    focus.Zoomvalue = 30;
    focus.ZoomSpeed = 30;
    // The box is centred at the viewer's height of 1.6, straight ahead, so the level ray hits it.
    GameObject& enemy = w.Box("Enemy", {0, 1.6f, 20}, {1, 2, 1}, "Enemy");
    w.engine.RunFor(0.5);
    // Half a second at 30 degrees a second takes 60 down to 45. The tolerance of 0.6 leaves room
    // for about one frame of zoom.
    EXPECT_NEAR(camera.fieldOfView, 45.f, 0.6f);
    EXPECT_TRUE(focus.IsPlayed);
    // The target leaves the ray before the zoom is done: back toward the normal view.
    enemy.SetActive(false);
    // The way back has the same speed: 0.3 s x 30 = 9 degrees, from 45 to 54.
    w.engine.RunFor(0.3);
    EXPECT_NEAR(camera.fieldOfView, 54.f, 0.6f);
    enemy.SetActive(true);
    // From 54 to 30 takes 0.8 s, so 2 s is ample for reaching the focus.
    w.engine.RunFor(2);
    EXPECT_TRUE(focus.IsFocused);
    EXPECT_FLOAT_EQ(camera.fieldOfView, 30.f);
    enemy.SetActive(false);
    w.engine.RunFor(1);
    EXPECT_FLOAT_EQ(camera.fieldOfView, 30.f) << "focused once, for good";
}

TEST(FocusEffect, RestsWhileAScopeZoomIsDue) {
    PlayerWorld w;
    GameObject& viewer = w.engine.CreateObject("Viewer");
    viewer.transform().SetPosition({0, 1.6f, 0});
    auto& camera = viewer.AddComponent<platform::Camera>();
    camera.fieldOfView = 50;
    auto& focus = viewer.AddComponent<game::player::FocusScript>();
    focus.firingSystem = RefTo(*w.firing);
    focus.FocusCamera = RefTo(camera);
    // With this flag set the effect must leave the field of view alone, so that two zooms do not
    // write to the same camera. The value of 50 has to survive half a second untouched.
    w.firing->ZoomerMode = true;
    w.engine.RunFor(0.5);
    EXPECT_FLOAT_EQ(camera.fieldOfView, 50.f);
}

}  // namespace
}  // namespace player_test
