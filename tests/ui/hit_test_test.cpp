/*
 * Checks which object a screen point hits and the order in which graphics are drawn. The tests
 * build boxes on the fixture's canvas, turn canvas positions into screen points with Screen and
 * ask HitObject for the topmost object there. Hierarchy order, canvas sorting order, masks, groups
 * and disabled graphics each get a test of their own. The last test mixes them in one scene and
 * compares the prebuilt hit list with HitObject over a grid of points.
 */
#include <gtest/gtest.h>

#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_mask.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

class HitTest : public UiFixture {};

// Boxes are centred on their position: Back covers x -150 to 150, Inner -50 to 50 and Front 50 to
// 150. That leaves -120 to Back alone and makes 100 a point shared by Back and Front.
TEST_F(HitTest, LaterSiblingsAndChildrenAreOnTop) {
    GameObject& back = Box("Back", {0, 0}, {300, 300});
    GameObject& inner = Box("Inner", back, {0, 0}, {100, 100});
    GameObject& front = Box("Front", {100, 0}, {100, 100});
    EXPECT_EQ(HitObject(Screen({0, 0})), &inner);     // child above its parent
    EXPECT_EQ(HitObject(Screen({-120, 0})), &back);   // only the parent there
    EXPECT_EQ(HitObject(Screen({100, 0})), &front);   // later sibling above the earlier one
    EXPECT_EQ(HitObject(Screen({400, 0})), nullptr);  // nothing there
    front.transform().SetAsLastSibling();
    // Moving both to the end in turn leaves Back after Front. Inner ends at x = 50, so the point
    // at 100 now meets Back itself.
    back.transform().SetAsLastSibling();  // now Back (and Inner) draw over Front
    EXPECT_EQ(HitObject(Screen({100, 0})), &back);
}

TEST_F(HitTest, WhatDoesNotTakeHitsLetsThePointerThrough) {
    GameObject& under = Box("Under", {0, 0}, {200, 200});
    GameObject& over = Box("Over", {0, 0}, {200, 200});
    // Each case pairs a change with its undo, because all of them work on the same two boxes and
    // the next case needs Over hittable again.
    struct Case {
        const char* what;
        std::function<void()> make, undo;
    };
    Image& overImage = *over.GetComponent<Image>();
    const Case cases[] = {
        {"raycastTarget off", [&] { overImage.raycastTarget = false; },
         [&] { overImage.raycastTarget = true; }},
        {"image disabled", [&] { overImage.SetEnabled(false); },
         [&] { overImage.SetEnabled(true); }},
        {"object hidden", [&] { over.SetActive(false); }, [&] { over.SetActive(true); }},
        {"canvas group not blocking",
         [&] { over.AddComponent<CanvasGroup>().blocksRaycasts = false; },
         [&] {
             // A frame follows the Destroy so that the check after the undo does not depend on the
             // group being removed at once.
             engine.Destroy(*over.GetComponent<CanvasGroup>());
             engine.RunFrames(1);
         }},
    };
    ASSERT_EQ(HitObject(Screen({})), &over);
    for (const auto& c : cases) {
        c.make();
        EXPECT_EQ(HitObject(Screen({})), &under) << c.what;
        c.undo();
        EXPECT_EQ(HitObject(Screen({})), &over) << "after undoing " << c.what;
    }
}

TEST_F(HitTest, HigherSortingOrderCanvasWins) {
    GameObject& popupCanvas = MakeCanvas("Popup", 5);
    GameObject& popup = Box("Dialog", popupCanvas, {}, {400, 400});
    // Created after the dialog yet expected below it: the sorting order of the canvas outranks the
    // order of creation.
    GameObject& behind = Box("Behind", {}, {400, 400});
    EXPECT_EQ(HitObject(Screen({})), &popup);
    popupCanvas.GetComponent<Canvas>()->sortingOrder = -1;
    EXPECT_EQ(HitObject(Screen({})), &behind);
    // The order goes back to 5 before the canvas is hidden, so the next result can only come from
    // hiding it.
    popupCanvas.GetComponent<Canvas>()->sortingOrder = 5;
    popupCanvas.SetActive(false);
    EXPECT_EQ(HitObject(Screen({})), &behind);
}

TEST_F(HitTest, RectMaskClipsChildrenOutsideIt) {
    // The viewport covers x -100 to 100. The point at 80 lies in both boxes, while 180 lies in the
    // item but outside the mask.
    GameObject& viewport = Box("Viewport", canvasObject, {}, {200, 100}, false);
    viewport.AddComponent<RectMask2D>();
    GameObject& item = Box("Item", viewport, {150, 0}, {200, 100});  // spans x 50..250
    EXPECT_EQ(HitObject(Screen({80, 0})), &item);                    // inside the viewport
    EXPECT_EQ(HitObject(Screen({180, 0})), nullptr);                 // clipped away
}

// Drawing goes parent, child, next sibling: A, B, C. B has no group of its own and takes 0.5 from
// A; C is outside that group and stays at 1.
TEST_F(HitTest, DrawListIsBackToFrontAndCarriesGroupAlpha) {
    GameObject& a = Box("A");
    GameObject& b = Box("B", a);
    GameObject& c = Box("C");
    a.AddComponent<CanvasGroup>().alpha = 0.5f;
    auto list = ui.DrawList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(&list[0].graphic->gameObject(), &a);
    EXPECT_EQ(&list[1].graphic->gameObject(), &b);
    EXPECT_EQ(&list[2].graphic->gameObject(), &c);
    EXPECT_FLOAT_EQ(list[1].groupAlpha, 0.5f);
    EXPECT_FLOAT_EQ(list[2].groupAlpha, 1.f);
}

TEST_F(HitTest, HitListAnswersAsRaycastEverywhere) {
    // Nested masks, groups that let the pointer through (and one that resets that below it),
    // a rotated and scaled box, hidden and disabled graphics, a second canvas on top.
    GameObject& outer = Box("Outer", canvasObject, {-200, 0}, {500, 400});
    outer.AddComponent<RectMask2D>();
    GameObject& inner = Box("Inner", outer, {150, 50}, {300, 200});
    inner.AddComponent<RectMask2D>();
    Box("Clipped", inner, {120, -60}, {200, 200});
    // Larger than its mask in both directions: it reaches x = 300 where Outer ends at 250, and y =
    // 250 where Outer ends at 200, so two of its sides are cut.
    Box("Spill", outer, {240, 0}, {120, 500});
    GameObject& glass = Box("Glass", canvasObject, {250, 100}, {300, 300});
    glass.AddComponent<CanvasGroup>().blocksRaycasts = false;
    // Ignoring parent groups makes this box hittable again inside the glass, while its sibling
    // UnderGlass still lets the pointer through.
    GameObject& reset = Box("Reset", glass, {40, 40}, {100, 100});
    reset.AddComponent<CanvasGroup>().ignoreParentGroups = true;
    Box("UnderGlass", glass, {-60, -60}, {100, 100});
    GameObject& turned = Box("Turned", canvasObject, {300, -200}, {160, 60});
    // Rotation with uneven scale makes the box differ from its axis-aligned bounds, so a list that
    // tested only bounds would disagree near the corners.
    turned.transform().SetLocalEulerAngles({0, 0, 35});
    turned.transform().SetLocalScale({1.5f, 0.5f, 1});
    Box("Hidden", canvasObject, {0, 250}, {200, 100}).SetActive(false);
    Box("Disabled", canvasObject, {0, -250}, {200, 100}).GetComponent<Image>()->SetEnabled(false);
    Box("NoTarget", canvasObject, {-500, 250}, {200, 100}).GetComponent<Image>()->raycastTarget =
        false;
    GameObject& top = MakeCanvas("Top", 3);
    Box("Popup", top, {-350, -150}, {200, 200});
    engine.RunFrames(1);

    // Built once, after the frame has laid the scene out, and then asked for every point. The
    // scene must not change during the loop, since HitObject looks at the live objects.
    UiHitList hits = ui.HitList();
    int checked = 0, hitCount = 0;
    // The grid starts just outside the screen corner and takes 105 rows of 185 points, 19425 in
    // all. More than 4856 of them must hit something, or two answers of null could agree
    // throughout without testing much.
    for (float y = -3; y < 730; y += 7)
        for (float x = -3; x < 1290; x += 7) {
            GameObject* expected = HitObject({x, y});
            ASSERT_EQ(hits.At({x, y}).object(), expected) << x << ", " << y;
            ++checked;
            hitCount += expected != nullptr;
        }
    EXPECT_GT(hitCount, checked / 4);  // the grid meets the boxes
}

}  // namespace
}  // namespace ui_test
