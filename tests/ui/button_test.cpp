/*
 * Tests buttons, event triggers and slider bindings on a real canvas, from pointer input through
 * to the method or listener called. Some tests build widgets in code through the fixture and add
 * lambdas as listeners; others build a scene from JSON, where bindings name a target component and
 * a method. In those, the Menu component writes each call as text into its `calls` list, so one
 * comparison checks which methods ran, in what order and with which argument. Input comes through
 * the driver by object path, through raw pointer updates, or by pressing the button directly.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/engine/scene_builder.h"
#include "platform/ui/button.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_components.h"
#include "platform/ui/ui_driver.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

/// A scene component whose methods buttons bind to by name.
struct Menu : Component {
    // Grows over the whole test and is never cleared, so later checks count the earlier clicks
    // too.
    std::vector<std::string> calls;
    void GotoNextLevel() { calls.push_back("GotoNextLevel"); }
    void ClickSound(std::string name) { calls.push_back("ClickSound " + name); }
    void SelectLevel(int level) { calls.push_back("SelectLevel " + std::to_string(level)); }
    void BeginDrag(bool left) { calls.push_back(left ? "BeginDrag left" : "BeginDrag right"); }
    // std::to_string prints six decimals, so 0.75 is logged as "SetSensitivity 0.750000".
    void SetSensitivity(float v) { calls.push_back("SetSensitivity " + std::to_string(v)); }
    const MethodTable& Methods() const override {
        // Scene bindings find methods by these strings, so a method added to Menu must be listed
        // here too before JSON can name it. The table is built once and shared by all instances.
        static const MethodTable table{{
            Method<&Menu::GotoNextLevel>("GotoNextLevel"),
            Method<&Menu::ClickSound>("ClickSound"),
            Method<&Menu::SelectLevel>("SelectLevel"),
            Method<&Menu::BeginDrag>("BeginDrag"),
            Method<&Menu::SetSensitivity>("SetSensitivity"),
        }};
        return table;
    }
};

class Buttons : public UiFixture {
protected:
    // The default centre puts the button in the middle of the canvas; a second button needs its
    // own centre so that the two do not overlap.
    Button& MakeButton(std::string name, Vec2 centre = {}) {
        return Box(std::move(name), centre).AddComponent<Button>();
    }
    /// Press and release of the driver's pointer at `down` and `up`.
    void PressRelease(Vec2 down, Vec2 up) {
        // The pointer moves to `up` while still held and is released there in a separate step, so
        // a slide from one button to another is seen as a drag and not as a jump at release.
        ui.PointerUpdate(UiDriver::kPointerId, down, true);
        ui.PointerUpdate(UiDriver::kPointerId, up, true);
        ui.PointerUpdate(UiDriver::kPointerId, up, false);
        ui.ReleasePointer(UiDriver::kPointerId);
    }
    // Types are registered before the build because the JSON refers to components by their
    // registered names. Problems come back in the result's `issues` instead of failing the test,
    // so a test that expects a clean scene has to check them.
    BuildResult Build(const char* objectsJson) {
        RegisterUiComponents(engine.registry());
        engine.registry().Register<Menu>("Menu");
        return BuildObjects(engine, nlohmann::json::parse(objectsJson), "test scene", {});
    }
};

TEST_F(Buttons, ListenersRunInTheOrderTheyWereAdded) {
    Button& b = MakeButton("Play");
    std::string order;
    b.onClick.AddListener([&] { order += "a"; });
    // Each listener appends one letter, so any other order, a skipped listener or a double call
    // changes the string.
    b.onClick.AddListener([&] { order += "b"; });
    b.onClick.AddListener([&] { order += "c"; });
    EXPECT_TRUE(UiDriver::Click(engine, "Canvas/Play"));
    EXPECT_EQ(order, "abc");
}

TEST_F(Buttons, RemovingAllListenersThenAddingOneReplacesTheBinding) {
    Button& b = MakeButton("Next");
    int old = 0, fresh = 0;
    b.onClick.AddListener([&] { ++old; });
    b.onClick.AddListener([&] { ++old; });
    b.onClick.RemoveAllListeners();
    b.onClick.AddListener([&] { ++fresh; });
    // Presses the button directly, without a pointer or a path, since only the listener list is
    // under test.
    b.Press();
    EXPECT_EQ(old, 0);
    EXPECT_EQ(fresh, 1);
}

TEST_F(Buttons, ListenerAddedOrRemovedDuringAClickCountsFromTheNextClick) {
    Button& b = MakeButton("Claim");
    int first = 0, added = 0, removed = 0;
    // Captured by reference and filled in after the first listener is added, because that listener
    // needs the id of one added later. It is read only when a click runs.
    UiListenerId victim = 0;
    b.onClick.AddListener([&] {
        ++first;
        b.onClick.RemoveListener(victim);
        b.onClick.AddListener([&] { ++added; });
    });
    victim = b.onClick.AddListener([&] { ++removed; });
    // This click runs the list as it stood at the start: the first listener and the victim run,
    // while the removal and the new listener take effect afterwards.
    b.Press();
    EXPECT_EQ(removed, 1);  // already on this click's list
    EXPECT_EQ(added, 0);
    // The first listener now removes an id that is already gone, which must do nothing, and adds
    // another listener that again waits for a next click. So `added` is 1 and not 2.
    b.Press();
    EXPECT_EQ(first, 2);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(added, 1);
}

TEST_F(Buttons, ClickNeedsPressAndReleaseOverTheSameInteractableButton) {
    Button& a = MakeButton("A", {-100, 0});
    Button& b = MakeButton("B", {100, 0});
    int clicksA = 0, clicksB = 0;
    a.onClick.AddListener([&] { ++clicksA; });
    b.onClick.AddListener([&] { ++clicksB; });
    // A had the press but not the release, and B the release but not the press, so neither counts
    // as clicked.
    PressRelease(Screen({-100, 0}), Screen({100, 0}));  // slid off A onto B
    EXPECT_EQ(clicksA + clicksB, 0);
    PressRelease(Screen({-100, 0}), Screen({-110, 5}));  // moved but stayed on A
    EXPECT_EQ(clicksA, 1);
    // A disabled button must ignore both routes: the pointer click leaves the count at 1, and a
    // direct press returns false.
    a.SetInteractable(false);
    PressRelease(Screen({-100, 0}), Screen({-100, 0}));
    EXPECT_EQ(clicksA, 1);
    EXPECT_FALSE(a.Press());
}

TEST_F(Buttons, PressedStateFollowsThePointer) {
    Button& b = MakeButton("Fire");
    // The empty offset is the canvas centre, where the button sits; 300 to the right is off it.
    ui.PointerUpdate(0, Screen({}), true);
    EXPECT_EQ(b.state(), Selectable::State::Pressed);
    EXPECT_TRUE(b.hovered());
    ui.PointerUpdate(0, Screen({300, 0}), true);
    EXPECT_FALSE(b.hovered());
    // Releasing away from the button still ends the press, so it does not stay stuck in the
    // pressed state.
    ui.PointerUpdate(0, Screen({300, 0}), false);
    EXPECT_EQ(b.state(), Selectable::State::Normal);
    b.SetInteractable(false);
    EXPECT_EQ(b.state(), Selectable::State::Disabled);
}

TEST_F(Buttons, AThrowingListenerIsReportedAndTheUiGoesOn) {
    Button& b = MakeButton("Broken");
    int after = 0;
    // The exception stays inside the click: the driver still reports success, and a second button
    // made afterwards works as usual.
    b.onClick.AddListener([] { throw std::runtime_error("boom"); });
    EXPECT_TRUE(UiDriver::Click(engine, "Canvas/Broken"));
    Button& ok = MakeButton("Fine", {200, 0});
    ok.onClick.AddListener([&] { ++after; });
    EXPECT_TRUE(UiDriver::Click(engine, "Canvas/Fine"));
    EXPECT_EQ(after, 1);
}

TEST_F(Buttons, SceneFileBindsClicksByMethodName) {
    // The popup comes before the canvas it names as parent, so parents must resolve whatever the
    // order in the file. The four bindings cover no argument, a string, an int and a bool; the
    // last one targets the object itself and not a component.
    BuildResult built = Build(R"([
        {"id": "gm", "name": "GameManager", "components": [{"type": "Menu"}]},
        {"id": "popup", "name": "Popup", "parent": "canvas"},
        {"id": "canvas", "name": "Hud", "components": [{"type": "Canvas"}]},
        {"id": "next", "name": "NextBtn", "parent": "canvas", "components": [
            {"type": "RectTransform", "fields": {"sizeDelta": [200, 80]}},
            {"type": "Image"},
            {"type": "Button", "fields": {"onClick": [
                {"target": {"ref": "gm", "component": "Menu"}, "method": "GotoNextLevel"},
                {"target": {"ref": "gm", "component": "Menu"}, "method": "ClickSound",
                 "string": "BuyBtnSound"},
                {"target": {"ref": "gm", "component": "Menu"}, "method": "SelectLevel", "int": 7},
                {"object": {"ref": "popup"}, "method": "SetActive", "bool": false}
            ]}}
        ]}
    ])");
    // The message is evaluated only when the assert fails, so front() is never called on an empty
    // list.
    ASSERT_TRUE(built.issues.empty()) << built.issues.front().ToString();
    Menu& menu = *built.byId["gm"]->GetComponent<Menu>();
    Button& next = *built.byId["next"]->GetComponent<Button>();
    int codeListener = 0;
    // A listener added in code runs alongside the scene's four bindings and does not replace them.
    next.onClick.AddListener([&] { ++codeListener; });
    ASSERT_TRUE(built.byId["popup"]->activeSelf());

    auto r = UiDriver::Click(engine, "Hud/NextBtn");
    ASSERT_TRUE(r) << r.reason;
    // Only three of the four bindings reach Menu; the fourth shows up as the popup turning
    // inactive.
    EXPECT_EQ(menu.calls, (std::vector<std::string>{"GotoNextLevel", "ClickSound BuyBtnSound",
                                                    "SelectLevel 7"}));
    EXPECT_FALSE(built.byId["popup"]->activeSelf());
    EXPECT_EQ(codeListener, 1);

    // Code replacing its own listeners keeps the scene's bindings.
    next.onClick.RemoveAllListeners();
    next.Press();
    // Three Menu calls from the first click and three from this press make six, while the removed
    // code listener stays at 1.
    EXPECT_EQ(menu.calls.size(), 6u);
    EXPECT_EQ(codeListener, 1);
}

TEST_F(Buttons, BindingToAMissingMethodIsReportedAndSkipped) {
    // The first method name is misspelt on purpose and the second is right, so the test shows that
    // one bad binding does not stop those after it.
    BuildResult built = Build(R"([
        {"id": "gm", "name": "GameManager", "components": [{"type": "Menu"}]},
        {"id": "canvas", "name": "Hud", "components": [{"type": "Canvas"}]},
        {"id": "b", "name": "Btn", "parent": "canvas", "components": [
            {"type": "Image"},
            {"type": "Button", "fields": {"onClick": [
                {"target": {"ref": "gm", "component": "Menu"}, "method": "GotoNextLevl"},
                {"target": {"ref": "gm", "component": "Menu"}, "method": "GotoNextLevel"}
            ]}}
        ]}
    ])");
    Button& b = *built.byId["b"]->GetComponent<Button>();
    // The problem can be read from the binding itself, in list order, and names both the component
    // type and the method looked for.
    EXPECT_EQ(b.onClick.persistentCalls()[0].Problem(), "Menu has no method 'GotoNextLevl'");
    b.Press();
    EXPECT_EQ(built.byId["gm"]->GetComponent<Menu>()->calls,
              std::vector<std::string>{"GotoNextLevel"});
}

TEST_F(Buttons, EventTriggerPassesItsFixedArgumentOnPointerDownAndUp) {
    // The zone is anchored to the left edge over the full height and is 100 wide, so it covers x
    // from 0 to 100.
    BuildResult built = Build(R"([
        {"id": "rot", "name": "Aim", "components": [{"type": "Menu"}]},
        {"id": "canvas", "name": "Hud", "components": [{"type": "Canvas"}]},
        {"id": "zone", "name": "LeftZone", "parent": "canvas", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 1],
                                                 "pivot": [0, 0.5], "sizeDelta": [100, 0]}},
            {"type": "Image"},
            {"type": "EventTrigger", "fields": {
                "pointerDown": [{"target": {"ref": "rot", "component": "Menu"},
                                 "method": "BeginDrag", "bool": true}],
                "pointerUp": [{"target": {"ref": "rot", "component": "Menu"},
                               "method": "ClickSound", "string": "up"}]}}
        ]}
    ])");
    ASSERT_TRUE(built.issues.empty()) << built.issues.front().ToString();
    Menu& menu = *built.byId["rot"]->GetComponent<Menu>();
    // x 50 lies inside the zone. The handler gets the fixed `true` from the scene, logged as
    // "left", and not anything about the pointer.
    ui.PointerUpdate(0, {50, 300}, true);
    EXPECT_EQ(menu.calls, std::vector<std::string>{"BeginDrag left"});
    ui.PointerUpdate(0, {600, 300}, true);  // dragged out of the zone: up still goes to it
    ui.PointerUpdate(0, {600, 300}, false);
    EXPECT_EQ(menu.calls, (std::vector<std::string>{"BeginDrag left", "ClickSound up"}));
}

TEST_F(Buttons, CopiedButtonsKeepTheirBindingsAndPlaceUnderTheNewParent) {
    // The list is 600 wide and the item 100, so an item at -200 and a copy at 200 both fit without
    // overlapping, and each click can hit only one of them.
    BuildResult built = Build(R"([
        {"id": "gm", "name": "GameManager", "components": [{"type": "Menu"}]},
        {"id": "canvas", "name": "Hud", "components": [{"type": "Canvas"}]},
        {"id": "list", "name": "List", "parent": "canvas", "components": [
            {"type": "RectTransform", "fields": {"sizeDelta": [600, 400]}}]},
        {"id": "item", "name": "Item", "parent": "list", "components": [
            {"type": "RectTransform", "fields": {"anchoredPosition": [-200, 0],
                                                 "sizeDelta": [100, 100]}},
            {"type": "Image"},
            {"type": "Button", "fields": {"onClick": [
                {"target": {"ref": "gm", "component": "Menu"}, "method": "SelectLevel",
                 "int": 3}]}}
        ]}
    ])");
    ASSERT_TRUE(built.issues.empty()) << built.issues.front().ToString();
    GameObject& item = *built.byId["item"];
    GameObject& list = *built.byId["list"];
    // The copied binding must still reach the original GameManager, which lies outside the copied
    // object.
    GameObject& copy = engine.Instantiate(item, &list.transform());
    // The driver finds objects by path, so the copy needs a name of its own under the same list.
    copy.SetName("Item2");
    copy.GetComponent<RectTransform>()->SetAnchoredPosition({200, 0});
    EXPECT_TRUE(UiDriver::Click(engine, "Hud/List/Item2"));
    EXPECT_TRUE(UiDriver::Click(engine, "Hud/List/Item"));
    EXPECT_EQ(built.byId["gm"]->GetComponent<Menu>()->calls,
              (std::vector<std::string>{"SelectLevel 3", "SelectLevel 3"}));
    // The list is centred on the canvas at x 640, so an offset of 200 puts the copy's centre at
    // 840.
    EXPECT_NEAR(copy.GetComponent<RectTransform>()->ScreenRect().center().x, 840, 1e-3);
}

TEST_F(Buttons, SliderBindingsGetTheNewValueUnlessFixed) {
    // The four bindings differ in where the argument comes from: the slider's new value, a fixed
    // float, an int for a method that takes an int, and none at all.
    BuildResult built = Build(R"([
        {"id": "settings", "name": "Settings", "components": [{"type": "Menu"}]},
        {"id": "canvas", "name": "Hud", "components": [{"type": "Canvas"}]},
        {"id": "s", "name": "SliderSessitivty", "parent": "canvas", "components": [
            {"type": "Image"},
            {"type": "Slider", "fields": {"minValue": 0, "maxValue": 1, "value": 0.3,
                "onValueChanged": [
                    {"target": {"ref": "settings", "component": "Menu"},
                     "method": "SetSensitivity"},
                    {"target": {"ref": "settings", "component": "Menu"},
                     "method": "SetSensitivity", "float": 0.5, "fixed": true},
                    {"target": {"ref": "settings", "component": "Menu"},
                     "method": "SelectLevel", "int": 2},
                    {"target": {"ref": "settings", "component": "Menu"},
                     "method": "GotoNextLevel"}
                ]}}
        ]}
    ])");
    ASSERT_TRUE(built.issues.empty()) << built.issues.front().ToString();
    Slider& slider = *built.byId["s"]->GetComponent<Slider>();
    // The starting value must be set without notifying: the full comparison below leaves no room
    // for a call with 0.3.
    EXPECT_FLOAT_EQ(slider.value(), 0.3f);
    auto r = UiDriver::SetSlider(engine, "Hud/SliderSessitivty", 0.75f);
    ASSERT_TRUE(r) << r.reason;
    // Setting 0.75 passes 0.75 to the first binding only. The second keeps its fixed 0.5, the
    // third its int 2, and the last takes nothing.
    EXPECT_EQ(built.byId["settings"]->GetComponent<Menu>()->calls,
              (std::vector<std::string>{"SetSensitivity 0.750000", "SetSensitivity 0.500000",
                                        "SelectLevel 2", "GotoNextLevel"}));
}

}  // namespace
}  // namespace ui_test
