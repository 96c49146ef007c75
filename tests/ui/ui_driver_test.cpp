/*
 * Presses buttons through UiDriver, by object path or by screen point, and checks that a press
 * either reaches the button's listeners or is refused with an exact reason. Each test gets a fresh
 * fixture: a panel on the canvas, a button on the panel, and a counter raised by the button's
 * listener. That counter is the proof that a press arrived or did not. The refusal table shares
 * one scene, so its cases run in order and each must put back what it broke before the next
 * begins.
 */
#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_driver.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

class Driver : public UiFixture {
protected:
    GameObject& panel = Box("MainPanel", {}, {600, 400});
    GameObject& play = Box("PlayBtn", panel, {0, -100}, {200, 80});
    Button& button = play.AddComponent<Button>();
    int clicks = 0;
    void SetUp() override {
        button.onClick.AddListener([this] { ++clicks; });
    }
};

TEST_F(Driver, ClickRunsTheListenersBeforeReturning) {
    auto r = UiDriver::Click(engine, "Canvas/MainPanel/PlayBtn");
    EXPECT_TRUE(r) << r.reason;
    // No frame is ticked between the press and this check, so a listener queued for a later frame
    // would fail here.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(UiDriver::ClickableButtons(engine),
              std::vector<std::string>{"Canvas/MainPanel/PlayBtn"});
}

TEST_F(Driver, ClickSaysWhyAButtonCannotBePressed) {
    struct Case {
        const char* what;
        std::function<void()> make, undo;
        const char* path;
        const char* reason;
    };
    // Declared outside the table because one lambda sets it and another reads it; both capture it
    // by reference.
    GameObject* popup = nullptr;
    const Case cases[] = {
        {"missing", [] {}, [] {}, "Canvas/MainPanel/QuitBtn",
         "no object at 'Canvas/MainPanel/QuitBtn'"},
        {"not a button", [] {}, [] {}, "Canvas/MainPanel", "'Canvas/MainPanel' has no Button"},
        {"panel hidden", [&] { panel.SetActive(false); }, [&] { panel.SetActive(true); },
         "Canvas/MainPanel/PlayBtn",
         "'Canvas/MainPanel/PlayBtn' is hidden ('Canvas/MainPanel' is inactive)"},
        {"not interactable", [&] { button.SetInteractable(false); },
         [&] { button.SetInteractable(true); }, "Canvas/MainPanel/PlayBtn",
         "'Canvas/MainPanel/PlayBtn' is not interactable"},
        {"group not interactable", [&] { panel.AddComponent<CanvasGroup>().interactable = false; },
         [&] { panel.GetComponent<CanvasGroup>()->interactable = true; },
         "Canvas/MainPanel/PlayBtn",
         "'Canvas/MainPanel/PlayBtn' is not interactable (a canvas group above it)"},
        {"button disabled", [&] { button.SetEnabled(false); }, [&] { button.SetEnabled(true); },
         "Canvas/MainPanel/PlayBtn", "the Button on 'Canvas/MainPanel/PlayBtn' is disabled"},
        {"covered by a popup",
         [&] {
             // The popup spans 400 units either side of the centre and 300 up and down, so it
             // hides the button, which lies 60 to 140 below the centre. Undo only deactivates it.
             popup = &Box("Popup", {}, {800, 600});
         },
         [&] { popup->SetActive(false); }, "Canvas/MainPanel/PlayBtn",
         "'Canvas/MainPanel/PlayBtn' is covered by 'Canvas/Popup'"},
        {"nothing to hit", [&] { play.GetComponent<Image>()->raycastTarget = false; },
         [&] { play.GetComponent<Image>()->raycastTarget = true; }, "Canvas/MainPanel/PlayBtn",
         "nothing on 'Canvas/MainPanel/PlayBtn' takes pointer hits at its centre"},
        {"off screen",
         [&] {
             // This puts the centre at x = 640 + 2000 = 2640 and the left edge at 2540, far past
             // the 1280 wide screen.
             play.GetComponent<RectTransform>()->SetAnchoredPosition({2000, 0});
         },
         [&] {
             play.GetComponent<RectTransform>()->SetAnchoredPosition({0, -100});
         },
         "Canvas/MainPanel/PlayBtn", "'Canvas/MainPanel/PlayBtn' is off screen"},
        {"canvas off", [&] { canvas.SetEnabled(false); }, [&] { canvas.SetEnabled(true); },
         "Canvas/MainPanel/PlayBtn", "'Canvas/MainPanel/PlayBtn' is not on an enabled canvas"},
    };
    for (const auto& c : cases) {
        c.make();
        auto r = UiDriver::Click(engine, c.path);
        EXPECT_FALSE(r) << c.what;
        EXPECT_EQ(r.reason, c.reason) << c.what;
        c.undo();
        // Checked after the undo, so neither the refused press nor the restoring may run the
        // listener.
        EXPECT_EQ(clicks, 0) << c.what;
    }
    EXPECT_TRUE(UiDriver::Click(engine, "Canvas/MainPanel/PlayBtn"));  // all undone
    EXPECT_EQ(clicks, 1);
}

TEST_F(Driver, ClickableButtonsOnScreenGiveThePartOnTheScreenWhoseCentreClicks) {
    // Half over the left edge of the screen: its centre on the edge.
    play.GetComponent<RectTransform>()->SetAnchoredPosition({-640, -100});
    // The button's centre is at (640 - 640, 360 - 100) = (0, 260). It spans x from -100 to 100, of
    // which 0 to 100 is on the screen, and y from 220 to 300.
    const auto buttons = UiDriver::ClickableButtonsOnScreen(engine);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0].path, "Canvas/MainPanel/PlayBtn");
    const Rect visible = buttons[0].visible;
    EXPECT_EQ(visible.x, 0);
    EXPECT_EQ(visible.width, 100);
    EXPECT_EQ(visible.y, 220);
    EXPECT_EQ(visible.height, 80);
    // The centre of the visible part is (50, 260), a point on the button but not its own centre.
    EXPECT_TRUE(UiDriver::ClickAt(engine, visible.center()));
    EXPECT_EQ(clicks, 1);
}

TEST_F(Driver, ClickOnAChildGraphicOfTheButtonCounts) {
    // The label has no Image and is as large as the button, so its Text lies over the point that
    // is pressed.
    GameObject& label = Box("Label", play, {}, {200, 80}, false);
    label.AddComponent<Text>().text = "PLAY";
    EXPECT_TRUE(UiDriver::Click(engine, "Canvas/MainPanel/PlayBtn"));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(UiDriver::TextOf(engine, "Canvas/MainPanel/PlayBtn/Label"), "PLAY");
}

}  // namespace
}  // namespace ui_test
