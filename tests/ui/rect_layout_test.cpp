/*
 * Places rectangles under a canvas and compares the screen pixels they resolve to with hand-worked
 * values. The tests set anchors, pivot, size and anchored position on a RectTransform, then read
 * the result through ScreenRect, the transform's position or anchoredPosition. Many of the reads
 * come straight after a change with no frame in between, so the layout has to answer on demand;
 * others run a frame first to show that the layout pass leaves the same result. The screen's y
 * axis points up, with the origin at the bottom left.
 */
#include <gtest/gtest.h>

#include "platform/camera/screen.h"
#include "platform/tween/tweens.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

class RectLayout : public UiFixture {};

struct LayoutCase {
    const char* what;
    // The braces in the table follow this order, so swapping two of these fields would still
    // compile and silently change each case.
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expected;  // screen pixels on a 1280 x 720 screen at scale 1
};

TEST_F(RectLayout, AnchorsPivotAndSizeGiveTheScreenRect) {
    const LayoutCase cases[] = {
        {"centred box",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {590, 335, 100, 50}},
        {"bottom-left corner, pivot bottom-left",
         {0, 0},
         {0, 0},
         {0, 0},
         {10, 20},
         {100, 50},
         {10, 20, 100, 50}},
        {"top-right corner, pivot top-right",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -20},
         {100, 50},
         {1170, 650, 100, 50}},
        {"full stretch inset by 20 on every side",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-40, -40},
         {20, 20, 1240, 680}},
        {"stretched across the top, 80 high",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, 0},
         {0, 80},
         {0, 640, 1280, 80}},
        {"centre anchors, pivot right edge",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {1, 0.5f},
         {0, 0},
         {200, 100},
         {440, 310, 200, 100}},
    };
    // Size is the anchor span times the parent's size plus sizeDelta, and the pivot lands on the
    // anchor point plus anchoredPosition. For the top-right case the pivot is at 1280 - 10 = 1270,
    // so x = 1270 - 100 = 1170, and y = 720 - 20 - 50 = 650. For the inset case the width is 1280
    // - 40 = 1240, centred on 640, so x = 20.
    for (const auto& c : cases) {
        GameObject& o = Box(c.what);
        auto& r = *o.GetComponent<RectTransform>();
        r.SetAnchors(c.anchorMin, c.anchorMax);
        r.SetPivot(c.pivot);
        r.SetSizeDelta(c.sizeDelta);
        r.SetAnchoredPosition(c.anchoredPosition);
        Rect got = r.ScreenRect();
        EXPECT_NEAR(got.x, c.expected.x, 1e-3) << c.what;
        EXPECT_NEAR(got.y, c.expected.y, 1e-3) << c.what;
        EXPECT_NEAR(got.width, c.expected.width, 1e-3) << c.what;
        EXPECT_NEAR(got.height, c.expected.height, 1e-3) << c.what;
    }
}

TEST_F(RectLayout, NestedRectsLayOutAgainstTheirParent) {
    GameObject& panel = Box("Panel", {-200, 0}, {400, 300});
    GameObject& child = Box("Child", panel);
    auto& r = *child.GetComponent<RectTransform>();
    r.SetAnchors({1, 0}, {1, 0});  // the panel's bottom-right corner
    r.SetPivot({1, 0});
    // The anchored position is left as Box made it, so the pivot sits right on the panel's corner
    // (640, 210) and x = 640 - 50 = 590.
    r.SetSizeDelta({50, 40});
    Rect got = r.ScreenRect();
    // Panel spans x 240..640, y 210..510.
    EXPECT_NEAR(got.x, 590, 1e-3);
    EXPECT_NEAR(got.y, 210, 1e-3);
}

TEST_F(RectLayout, AParentThatGainsOrLosesItsRectangleIsSeenAtOnce) {
    // Under a plain object the rectangle lays out against a zero-sized one at its origin.
    GameObject& holder = engine.CreateObject("Holder", &canvasObject.transform());
    GameObject& child = engine.CreateObject("Child", &holder.transform());
    auto& r = child.AddComponent<RectTransform>();
    // With a zero-sized parent the anchors have nothing to span, so even the top-right corner is
    // the holder's origin, the screen centre.
    r.SetAnchors({1, 1}, {1, 1});
    r.SetSizeDelta({20, 10});
    EXPECT_EQ(r.parentRect(), nullptr);
    EXPECT_EQ(r.ScreenRect().center(), (Vec2{640, 360}));
    // Given a rectangle, the holder is the child's parent rectangle on the next read.
    auto& holderRect = holder.AddComponent<RectTransform>();
    // The holder now reaches 100 to the right and 50 up from the centre, which puts its top-right
    // corner, and so the child's centre, at (740, 410). No frame runs before the read, so a parent
    // cached until the next layout pass would fail here.
    holderRect.SetSizeDelta({200, 100});
    EXPECT_EQ(r.parentRect(), &holderRect);
    EXPECT_EQ(r.ScreenRect().center(), (Vec2{740, 410}));
    // A second one behind the first takes over once the first is gone.
    auto& second = holder.AddComponent<RectTransform>();
    second.SetSizeDelta({400, 100});
    // The frame after each Destroy gives the removal time to take effect before the parent is
    // looked up again.
    engine.Destroy(holderRect);
    engine.RunFrames(1);
    EXPECT_EQ(r.parentRect(), &second);
    engine.Destroy(second);
    engine.RunFrames(1);
    EXPECT_EQ(r.parentRect(), nullptr);
    // Moved under another plain object that gains one.
    GameObject& other = engine.CreateObject("Other", &canvasObject.transform());
    // The new parent has no rectangle yet. Adding one afterwards has to reach a child that was
    // moved in, not just one that was created there.
    child.transform().SetParent(&other.transform());
    EXPECT_EQ(r.parentRect(), nullptr);
    auto& otherRect = other.AddComponent<RectTransform>();
    EXPECT_EQ(r.parentRect(), &otherRect);
}

TEST_F(RectLayout, ARootCanvasUnderAPlainObjectStaysOverTheScreenWhateverMovesIt) {
    GameObject& holder = engine.CreateObject("Holder");
    GameObject& hud = MakeCanvas("Hud", 1);
    hud.transform().SetParent(&holder.transform());
    GameObject& box = Box("Box", hud, {100, 0}, {40, 20});
    auto& r = *box.GetComponent<RectTransform>();
    // The box's centre is 100 right of the screen centre (640, 360), so its left edge is 740 - 20
    // = 720 and its bottom edge 360 - 10 = 350.
    const Rect placed{720, 350, 40, 20};
    // Reads the rectangle afresh on each call, so the checks before RunFrames cover the state
    // right after a move, without a layout pass.
    auto expectPlaced = [&](const char* what) {
        const Rect got = r.ScreenRect();
        EXPECT_NEAR(got.x, placed.x, 1e-3) << what;
        EXPECT_NEAR(got.y, placed.y, 1e-3) << what;
        EXPECT_NEAR(got.width, placed.width, 1e-3) << what;
        EXPECT_NEAR(got.height, placed.height, 1e-3) << what;
    };
    expectPlaced("at first");
    holder.transform().SetPosition({300, -50, 7});
    expectPlaced("holder moved");
    // The box sits off centre, so a turn that leaked through to the canvas would shift it as well
    // as tilt it.
    holder.transform().SetRotation(Quat::Euler({0, 0, 30}));
    expectPlaced("holder turned");
    hud.transform().SetLocalPosition({5, 5, 0});
    hud.transform().SetLocalRotation(Quat::Euler({0, 0, 10}));
    expectPlaced("canvas itself moved");
    engine.RunFrames(1);
    expectPlaced("after a frame");
}

TEST_F(RectLayout, CanvasScalesWithTheScreenAgainstItsReferenceResolution) {
    using Mode = platform::Canvas::ScreenMatchMode;
    struct Case {
        Vec2 screen;
        float match;
        float scale;
        // The default lets rows leave the mode out. The Expand and Shrink rows carry a match of
        // 0.5 that has no effect on their expected scale.
        Mode mode = Mode::MatchWidthOrHeight;
    };
    // The scale comes from the width and height ratios to 1280 x 720: match 0 takes the width's, 1
    // the height's, and 0.5 their geometric mean. At 2560 x 720 the ratios are 2 and 1, giving the
    // square root of 2. At 1024 x 768 they are 0.8 and 1.0667: Expand takes the smaller, Shrink
    // the larger.
    const Case cases[] = {
        {{1280, 720}, 0.5f, 1},
        {{2560, 1440}, 0.5f, 2},
        {{640, 360}, 0, 0.5f},
        {{1280, 1440}, 0, 1},
        {{1280, 1440}, 1, 2},
        {{2560, 720}, 0.5f, 1.41421356f},
        // Expand keeps the whole reference rectangle on screen, Shrink fills the screen with it.
        {{1024, 768}, 0.5f, 0.8f, Mode::Expand},
        {{2520, 1080}, 0.5f, 1.5f, Mode::Expand},
        {{1024, 768}, 0.5f, 1.0666667f, Mode::Shrink},
        {{2560, 1440}, 0.5f, 2, Mode::Expand},
    };
    GameObject& corner = Box("Corner");
    auto& r = *corner.GetComponent<RectTransform>();
    r.SetAnchors({1, 1}, {1, 1});
    r.SetPivot({1, 1});
    for (const auto& c : cases) {
        engine.Module<platform::Screen>().SetResolution(static_cast<int>(c.screen.x),
                                                        static_cast<int>(c.screen.y));
        // The canvas is shared by the rows, so both settings are written each time to keep one row
        // from leaking into the next.
        canvas.matchWidthOrHeight = c.match;
        canvas.screenMatchMode = c.mode;
        EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-4);
        // A 100-unit box in the top-right corner stays in the corner at the scaled size.
        Rect got = r.ScreenRect();
        EXPECT_NEAR(got.xMax(), c.screen.x, 1e-2);
        EXPECT_NEAR(got.yMax(), c.screen.y, 1e-2);
        EXPECT_NEAR(got.width, 100 * c.scale, 1e-2);
    }
}

TEST_F(RectLayout, MovingTheTransformMovesTheRectAndItsAnchoredPosition) {
    GameObject& o = Box("Coin", {0, 0}, {20, 20});
    // Anchored at the centre, the new place is 100 - 640 = -540 and 100 - 360 = -260 in canvas
    // units.
    o.transform().SetPosition({100, 100, 0});  // screen pixels under an overlay canvas
    auto& r = *o.GetComponent<RectTransform>();
    EXPECT_NEAR(r.anchoredPosition().x, -540, 1e-3);
    EXPECT_NEAR(r.anchoredPosition().y, -260, 1e-3);
    engine.RunFrames(1);  // the layout pass must keep the moved place
    EXPECT_NEAR(r.ScreenRect().center().x, 100, 1e-3);
    EXPECT_NEAR(r.ScreenRect().center().y, 100, 1e-3);
}

TEST_F(RectLayout, AResizedScreenKeepsAnchoredPositionsNotPixels) {
    GameObject& o = Box("Badge");
    auto& r = *o.GetComponent<RectTransform>();
    r.SetAnchors({0, 0}, {0, 0});
    r.SetAnchoredPosition({100, 50});
    canvas.referenceResolution = {0, 0};  // one unit per pixel, so only the size changes
    engine.Module<platform::Screen>().SetResolution(1920, 1080);
    engine.RunFrames(1);
    // Reads the transform rather than ScreenRect, so this checks that the pass wrote the new
    // layout back to it. From the bottom-left corner the offset is the position itself, whatever
    // the screen size.
    EXPECT_NEAR(o.transform().position().x, 100, 1e-3);
    EXPECT_NEAR(o.transform().position().y, 50, 1e-3);
    r.SetAnchors({1, 1}, {1, 1});
    r.SetAnchoredPosition({-100, -50});
    // From the top-right corner the same kind of offset does follow the screen: 800 - 100 = 700
    // and 600 - 50 = 550.
    engine.Module<platform::Screen>().SetResolution(800, 600);
    engine.RunFrames(1);
    EXPECT_NEAR(o.transform().position().x, 700, 1e-3);
    EXPECT_NEAR(o.transform().position().y, 550, 1e-3);
    EXPECT_EQ(r.anchoredPosition(), (Vec2{-100, -50}));
}

TEST_F(RectLayout, TweeningAWorldPositionMovesTheUiElement) {
    GameObject& coin = Box("Coin", {0, 0}, {20, 20});
    GameObject& counter = Box("Counter", {500, 300}, {60, 30});
    // The target is the counter's position in screen pixels, 640 + 500 = 1140 across, not its
    // anchored position. Running 0.5 s outlasts the 0.3 s tween, so the checks see its end value.
    engine.Module<Tweens>().Move(coin.transform(), counter.transform().position(), 0.3f,
                                 Ease::InOutFlash);
    engine.RunFor(0.5);
    EXPECT_NEAR(coin.GetComponent<RectTransform>()->ScreenRect().center().x, 1140, 1e-2);
    EXPECT_NEAR(coin.GetComponent<RectTransform>()->anchoredPosition().y, 300, 1e-2);
}

}  // namespace
}  // namespace ui_test
