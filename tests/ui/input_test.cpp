/*
 * Drives the Input module with scripted presses, drags and releases and reads buttons, axes and UI
 * controls back frame by frame. Script calls queue up and are played as frames run: a press or
 * release takes one frame and a drag takes the number given. The expected values therefore depend
 * on counting frames from the start of the script. The TrackPadTest cases send the same script
 * through UI boxes to reach a pad and a button.
 */
#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/input/track_pad.h"
#include "platform/ui/button.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

// A hold of 2 frames reads as down on the first frame, held on the second and up on the third.
TEST(InputModule, NamedButtonsAreHeldIndependentlyOfThePointer) {
    Engine engine;
    Input& in = engine.Module<Input>();
    in.scripted().HoldButton("Jump", 2);
    engine.RunFrames(1);
    EXPECT_TRUE(in.GetButtonDown("Jump"));
    EXPECT_FALSE(in.GetButton("Fire1"));
    engine.RunFrames(1);
    EXPECT_TRUE(in.GetButton("Jump"));
    EXPECT_FALSE(in.GetButtonDown("Jump"));
    engine.RunFrames(1);
    EXPECT_TRUE(in.GetButtonUp("Jump"));
}

// The script lasts seven frames: one press, five drag steps and one release. Each step of (20,
// -10) pixels times the scale 0.1 gives raw axes of 2 and -1.
TEST(InputModule, DragAxesAreThePointerMovementScaled) {
    Engine engine;
    Input& in = engine.Module<Input>();
    in.axisScale = 0.1f;
    in.scripted().Press({200, 200});
    in.scripted().Drag({100, -50}, 5);  // 20 and -10 pixels per frame
    in.scripted().Release();
    engine.RunFrames(1);
    EXPECT_EQ(in.GetAxisRaw("Mouse X"), 0);  // the press frame has no movement yet
    float smoothed = 0;
    for (int i = 0; i < 5; ++i) {
        engine.RunFrames(1);
        EXPECT_NEAR(in.GetAxisRaw("Mouse X"), 2, 1e-4);
        EXPECT_NEAR(in.GetAxisRaw("Mouse Y"), -1, 1e-4);
        // The smoothed axis must rise on each drag frame and still be short of the raw value after
        // the fifth.
        EXPECT_GT(in.GetAxis("Mouse X"), smoothed);  // eases toward the raw value
        EXPECT_LT(in.GetAxis("Mouse X"), 2);
        smoothed = in.GetAxis("Mouse X");
    }
    engine.RunFrames(1);
    EXPECT_EQ(in.GetAxisRaw("Mouse X"), 0);     // lifted
    EXPECT_EQ(in.GetAxisRaw("Horizontal"), 0);  // unknown axis
}

// Stops after the press and three drag steps, while the axis is still easing, so a smoothing step
// that used scaled time would give different values for scales 1 and 0.
TEST(InputModule, SmoothingFollowsRealTimeNotTheTimeScale) {
    auto run = [](float timeScale) {
        Engine engine;
        engine.time().SetTimeScale(timeScale);
        Input& in = engine.Module<Input>();
        in.scripted().Press({0, 0});
        in.scripted().Drag({60, 0}, 3);
        engine.RunFrames(4);
        return in.GetAxis("Mouse X");
    };
    EXPECT_FLOAT_EQ(run(1), run(0));
}

class TrackPadTest : public UiFixture {};

// The pad spans x -300..300, so both the drag's end and the second press at x = 500 are off it.
// Frame 1 presses, frames 2 and 3 drag, frame 4 releases and frame 5 presses outside.
TEST_F(TrackPadTest, PressedWhileAFingerThatStartedOnItIsDown) {
    GameObject& padObject = Box("TrackPad", {}, {600, 400});
    auto& pad = padObject.AddComponent<TrackPad>();
    Input& in = engine.Module<Input>();
    in.scripted().Press(Screen({0, 0}));
    in.scripted().Drag({500, 0}, 2);  // off the pad: still pressed
    in.scripted().Release();
    in.scripted().Press(Screen({500, 300}));  // a press that starts outside
    engine.RunFrames(1);
    EXPECT_TRUE(pad.pressed());
    engine.RunFrames(2);
    EXPECT_TRUE(pad.pressed());
    engine.RunFrames(1);
    EXPECT_FALSE(pad.pressed());
    engine.RunFrames(1);
    EXPECT_FALSE(pad.pressed());
}

TEST_F(TrackPadTest, AScriptedTapClicksAButtonBeforeTheFramesUpdates) {
    // Copies the click count during Update, which shows whether the click came before or after the
    // updates of that frame. The pointer must be set before the first frame runs.
    struct ClickSeenInUpdate : Component {
        int* clicks;
        int seen = -1;
        void Update() override { seen = *clicks; }
    };
    int clicks = 0;
    Box("Play", {}, {200, 80}).AddComponent<Button>().onClick.AddListener([&] { ++clicks; });
    auto& watcher = engine.CreateObject("watcher").AddComponent<ClickSeenInUpdate>();
    watcher.clicks = &clicks;
    engine.Module<Input>().scripted().Tap(Screen({0, 0}));
    engine.RunFrames(1);
    EXPECT_EQ(clicks, 0);  // pressed, not yet released
    engine.RunFrames(1);
    EXPECT_EQ(clicks, 1);
    // A click raised after the updates would leave 0 here, although the count itself is already 1.
    EXPECT_EQ(watcher.seen, 1);
    // Further frames must not repeat the click once the tap has played out.
    engine.RunFrames(5);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace ui_test
