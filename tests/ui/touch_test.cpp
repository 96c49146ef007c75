// Several touches at once: phases, the on-screen "Fire1" area, fingers held on different
// controls, and the live and scripted sources feeding the same path.
#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/input/live_input.h"
#include "platform/input/on_screen_button.h"
#include "platform/input/track_pad.h"
#include "platform/ui/button.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/ui_driver.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

/// Reads "Fire1" in its Update, as the firing system and the tutorials do.
struct FireReader : Component {
    std::vector<std::string> log;
    void Update() override {
        Input& in = engine().Module<Input>();
        std::string s;
        if (in.GetButtonDown("Fire1")) s += "down ";
        if (in.GetButton("Fire1")) s += "held ";
        if (in.GetButtonUp("Fire1")) s += "up ";
        log.push_back(s);
    }
};

/// The play screen of a mission: a fire area over most of the screen (with the aim view's track
/// pad on the same object), a settings button and two edge zones on top of it.
class TouchScreen : public UiFixture {
protected:
    GameObject& fireArea = Box("FireButton", {}, {1280, 720});
    OnScreenButton& fire = fireArea.AddComponent<OnScreenButton>();
    TrackPad& pad = fireArea.AddComponent<TrackPad>();
    GameObject& settingsObject = Box("Settings", {560, 300}, {100, 80});
    Button& settings = settingsObject.AddComponent<Button>();
    GameObject& leftZone = Box("LeftZone", {-590, 0}, {100, 400});
    EventTrigger& left = leftZone.AddComponent<EventTrigger>();
    FireReader& reader = engine.CreateObject("reader").AddComponent<FireReader>();
    Input& in = engine.Module<Input>();

    static constexpr Vec2 kMiddle{640, 360};
    static Vec2 SettingsPoint() { return Screen({560, 300}); }
    static Vec2 LeftZonePoint() { return Screen({-590, 0}); }
};

TEST_F(TouchScreen, EveryReaderGetsTheSameAnswerWithinAFrame) {
    auto& second = engine.CreateObject("second").AddComponent<FireReader>();
    in.scripted().Press(kMiddle);
    in.scripted().Hold(1);
    in.scripted().Release();
    engine.RunFrames(4);
    const std::vector<std::string> expected{"down held ", "held ", "up ", ""};
    EXPECT_EQ(reader.log, expected);
    EXPECT_EQ(second.log, expected);
    // Reading again after the frame still gives the frame's answer.
    EXPECT_FALSE(in.GetButtonUp("Fire1"));
}

TEST_F(TouchScreen, APressOnAnotherButtonNeverHoldsFire1) {
    int clicks = 0;
    settings.onClick.AddListener([&] { ++clicks; });
    in.scripted().Tap(SettingsPoint());
    in.scripted().Press(SettingsPoint());
    in.scripted().Drag({-300, -200}, 3);  // slides off the button onto the fire area
    in.scripted().Release();
    engine.RunFrames(8);
    EXPECT_EQ(clicks, 1);
    for (const std::string& frame : reader.log)
        EXPECT_EQ(frame, "");
    EXPECT_FALSE(pad.pressed()) << "the pad takes only presses that begin on it";
}

TEST_F(TouchScreen, Fire1StaysHeldWhileTheFingerDragsOffTheArea) {
    in.scripted().Press(kMiddle);
    in.scripted().Drag({0, 500}, 2);  // up and off the screen's top edge
    in.scripted().Release();
    engine.RunFrames(4);
    const std::vector<std::string> expected{"down held ", "held ", "held ", "up "};
    EXPECT_EQ(reader.log, expected);
}

TEST_F(TouchScreen, AFingerInAnEdgeZoneWhileAnotherHoldsThePad) {
    std::vector<std::string> zone;
    left.pointerDown.AddListener([&] { zone.push_back("down"); });
    left.pointerUp.AddListener([&] { zone.push_back("up"); });
    in.scripted().Press(kMiddle, 0);          // finger 0 on the pad (and the fire area)
    in.scripted().Press(LeftZonePoint(), 1);  // finger 1 into the left zone
    in.scripted().Drag({30, 0}, 3, 0);        // finger 0 turns the view meanwhile
    in.scripted().Release(1);                 // finger 1 leaves the zone
    in.scripted().Hold(1);
    engine.RunFrames(2);
    EXPECT_TRUE(pad.pressed());
    EXPECT_EQ(zone, std::vector<std::string>{"down"});
    EXPECT_TRUE(in.GetButton("Fire1"));
    engine.RunFrames(1);
    EXPECT_NEAR(in.GetAxisRaw("Mouse X"), 10 * in.axisScale, 1e-4)
        << "the drag axes follow the finger down longest";
    engine.RunFrames(3);
    EXPECT_EQ(zone, (std::vector<std::string>{"down", "up"}));
    EXPECT_TRUE(pad.pressed());
    EXPECT_TRUE(in.GetButton("Fire1")) << "lifting the zone finger does not release Fire1";
    EXPECT_EQ(pad.pointers(), std::vector<int>{0});
}

TEST_F(TouchScreen, TwoFingersOnTheFireAreaHoldItUntilBothLift) {
    in.scripted().Press(kMiddle, 0);
    in.scripted().Press(kMiddle + Vec2{100, 0}, 1);
    in.scripted().Release(0);
    in.scripted().Release(1);
    engine.RunFrames(4);
    const std::vector<std::string> expected{"down held ", "held ", "held ", "up "};
    EXPECT_EQ(reader.log, expected);
}

TEST_F(TouchScreen, HidingTheAreaReleasesFire1) {
    in.scripted().Press(kMiddle);
    engine.RunFrames(2);
    EXPECT_TRUE(in.GetButton("Fire1"));
    fireArea.SetActive(false);
    engine.RunFrames(1);
    EXPECT_TRUE(in.GetButtonUp("Fire1"));
    fireArea.SetActive(true);
    engine.RunFrames(1);
    EXPECT_FALSE(in.GetButton("Fire1")) << "the finger still down does not press again";
}

TEST_F(TouchScreen, UiDriverHoldsAControlAcrossFramesWithItsOwnPointer) {
    std::vector<std::string> zone;
    left.pointerDown.AddListener([&] { zone.push_back("down"); });
    left.pointerUp.AddListener([&] { zone.push_back("up"); });
    ASSERT_TRUE(UiDriver::Press(engine, "Canvas/LeftZone"));
    EXPECT_FALSE(UiDriver::Press(engine, "Canvas/LeftZone")) << "already down";
    in.scripted().Press(kMiddle);  // a scripted finger on the pad meanwhile
    engine.RunFrames(3);
    EXPECT_TRUE(pad.pressed());
    EXPECT_EQ(zone, std::vector<std::string>{"down"});
    ASSERT_TRUE(UiDriver::Release(engine));
    EXPECT_EQ(zone, (std::vector<std::string>{"down", "up"}));
    EXPECT_FALSE(UiDriver::Release(engine)) << "nothing is down any more";
    EXPECT_FALSE(UiDriver::Press(engine, "Canvas/LeftZone", 3)) << "ids 0 and up are touches";
}

TEST_F(TouchScreen, ADriverPressOnTheFireAreaCountsFromTheNextFrame) {
    // Only "Fire1" is shown on top here, so the driver reaches it.
    settingsObject.SetActive(false);
    leftZone.SetActive(false);
    engine.RunFrames(1);
    ASSERT_TRUE(UiDriver::Press(engine, "Canvas/FireButton"));
    EXPECT_FALSE(in.GetButton("Fire1")) << "the frame's answer stays as it was";
    engine.RunFrames(2);
    ASSERT_TRUE(UiDriver::Release(engine));
    engine.RunFrames(1);
    ASSERT_TRUE(UiDriver::Press(engine, "Canvas/FireButton"));
    ASSERT_TRUE(UiDriver::Release(engine));  // down and up between two frames
    engine.RunFrames(2);
    const std::vector<std::string> expected{"", "down held ", "held ", "up ", "down held ", "up "};
    EXPECT_EQ(reader.log, expected);
}

TEST(TouchPhases, EachFingerBeginsMovesRestsAndEnds) {
    Engine engine;
    Input& in = engine.Module<Input>();
    in.scripted().Press({10, 10}, 0);
    in.scripted().Press({50, 50}, 2);
    in.scripted().Drag({5, 0}, 1, 0);
    in.scripted().Release(0);
    in.scripted().Hold(1);
    struct Case {
        const char* frame;
        std::vector<std::pair<int, TouchPhase>> touches;
    };
    const Case cases[] = {
        {"finger 0 down", {{0, TouchPhase::Began}}},
        {"finger 2 down", {{0, TouchPhase::Stationary}, {2, TouchPhase::Began}}},
        {"finger 0 moves", {{0, TouchPhase::Moved}, {2, TouchPhase::Stationary}}},
        {"finger 0 lifts", {{0, TouchPhase::Ended}, {2, TouchPhase::Stationary}}},
        {"finger 2 alone", {{2, TouchPhase::Stationary}}},
    };
    for (const Case& c : cases) {
        engine.RunFrames(1);
        std::vector<std::pair<int, TouchPhase>> seen;
        for (const Touch& t : in.touches())
            seen.emplace_back(t.fingerId, t.phase);
        EXPECT_EQ(seen, c.touches) << c.frame;
    }
    EXPECT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.pointerPosition(), (Vec2{50, 50})) << "finger 2 is the primary touch now";
    EXPECT_TRUE(in.FindTouch(2));
    EXPECT_FALSE(in.FindTouch(0));
}

TEST_F(TouchScreen, LiveInputFeedsTheSamePathAndKeepsShortTaps) {
    auto owned = std::make_unique<LiveInput>();
    LiveInput& live = *owned;
    in.SetSource(std::move(owned));
    int clicks = 0;
    settings.onClick.AddListener([&] { ++clicks; });

    // A mouse click on settings between two frames: clicked, never Fire1.
    live.PointerMoved(SettingsPoint());
    live.PointerPressed(SettingsPoint());
    live.PointerReleased(SettingsPoint());
    engine.RunFrames(2);
    EXPECT_EQ(clicks, 1);
    // A finger tap on the fire area shorter than a frame still holds Fire1 for a frame.
    live.TouchDown(1, kMiddle);
    live.TouchUp(1, kMiddle);
    live.Typed("ab");
    engine.RunFrames(1);
    EXPECT_TRUE(in.GetButtonDown("Fire1"));
    EXPECT_EQ(in.typedText(), "ab");
    engine.RunFrames(1);
    EXPECT_TRUE(in.GetButtonUp("Fire1"));
    EXPECT_EQ(in.typedText(), "");
    // Two fingers: one in the zone, one on the pad.
    live.TouchDown(1, kMiddle);
    live.TouchDown(2, LeftZonePoint());
    engine.RunFrames(1);
    EXPECT_EQ(in.touchCount(), 2);
    EXPECT_TRUE(pad.pressed());
    live.ReleaseAll();
    engine.RunFrames(1);
    EXPECT_FALSE(pad.pressed());
    EXPECT_TRUE(in.GetButtonUp("Fire1"));

    in.SetSource(nullptr);  // back to the script
    in.scripted().Press(kMiddle);
    engine.RunFrames(1);
    EXPECT_TRUE(in.GetButtonDown("Fire1"));
}

}  // namespace
}  // namespace ui_test
