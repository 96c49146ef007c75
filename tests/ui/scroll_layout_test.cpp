/*
 * Checks scrolling inside a ScrollRect and the placing of children by grid and row layouts. The
 * fixture builds a masked view with larger content; some tests move the content through the scroll
 * position or pointer updates, others add a layout group to it and read where the children land.
 * Pointer updates go straight to the UI without running frames, while layouts are read after a
 * frame or a forced canvas update. Content positions are measured from its top-left corner.
 */
#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/content_size_fitter.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/scroll_rect.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

// Each member is built from those above it, so their order matters: the view, its scroll
// component, then the content inside the view.
class ScrollAndLayout : public UiFixture {
protected:
    // A 400 x 200 view with 1000 x 600 content anchored at its top-left.
    GameObject& view = Box("Scroll", canvasObject, {}, {400, 200});
    ScrollRect& scroll = view.AddComponent<ScrollRect>();
    GameObject& content = Box("Content", view, {}, {1000, 600}, false);
    RectTransform& contentRect = *content.GetComponent<RectTransform>();

    // Pins the content's top-left corner to the view's, so an anchored position of (0, 0) means
    // the start of the list.
    void SetUp() override {
        view.AddComponent<RectMask2D>();
        contentRect.SetAnchors({0, 1}, {0, 1});
        contentRect.SetPivot({0, 1});
        contentRect.SetAnchoredPosition({0, 0});
        scroll.content = RefTo(contentRect);
    }
};

// The content exceeds the view by 600 across and 400 down. The anchored position is therefore -600
// times x and 400 times (1 - y), so (0.4, 0) gives (-240, 400).
TEST_F(ScrollAndLayout, NormalisedPositionMapsToTheContentEdges) {
    // Top-left of the content at the top-left of the view: x 0, y 1.
    EXPECT_NEAR(scroll.normalizedPosition().x, 0, 1e-4);
    EXPECT_NEAR(scroll.normalizedPosition().y, 1, 1e-4);
    struct Case {
        Vec2 set;
        Vec2 anchored;  // content anchored position that shows it
    };
    const Case cases[] = {
        {{0, 1}, {0, 0}},
        {{1, 1}, {-600, 0}},
        {{0.4f, 0}, {-240, 400}},
        {{0.5f, 0.5f}, {-300, 200}},
    };
    for (const auto& c : cases) {
        scroll.SetNormalizedPosition(c.set);
        EXPECT_NEAR(contentRect.anchoredPosition().x, c.anchored.x, 1e-2) << c.set.x;
        EXPECT_NEAR(contentRect.anchoredPosition().y, c.anchored.y, 1e-2) << c.set.y;
        EXPECT_NEAR(scroll.normalizedPosition().x, c.set.x, 1e-4);
        EXPECT_NEAR(scroll.normalizedPosition().y, c.set.y, 1e-4);
    }
}

// Sends three gestures in turn through pointer 0: a long drag, a drag past the start and a short
// tap. Each begins with the offset the last one left, so their order matters.
TEST_F(ScrollAndLayout, DraggingScrollsAndCancelsTheClickOfAButtonInTheList) {
    GameObject& item = Box("Level1", content, {}, {100, 100});
    auto& r = *item.GetComponent<RectTransform>();
    r.SetAnchors({0, 1}, {0, 1});
    r.SetAnchoredPosition({100, -100});
    int clicks = 0;
    item.AddComponent<Button>().onClick.AddListener([&] { ++clicks; });
    scroll.vertical = false;
    scroll.movementType = ScrollRect::MovementType::Clamped;
    Rect itemRect = r.ScreenRect();
    Vec2 at = itemRect.center();
    ui.PointerUpdate(0, at, true);
    // Moving 60 pixels makes this a scroll and drops the click, even though the pointer is still
    // over the 100-unit-wide button when it lifts.
    ui.PointerUpdate(0, at + Vec2{-60, 5}, true);
    ui.PointerUpdate(0, at + Vec2{-60, 5}, false);
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(contentRect.anchoredPosition().x, -60, 1e-2);
    EXPECT_NEAR(contentRect.anchoredPosition().y, 0, 1e-2);  // vertical scrolling is off
    // Dragging past the start is held at the bound.
    at = r.ScreenRect().center();
    // The press point was read again because the button moved 60 pixels left with the content.
    ui.PointerUpdate(0, at, true);
    ui.PointerUpdate(0, at + Vec2{300, 0}, true);
    ui.PointerUpdate(0, at + Vec2{300, 0}, false);
    // From -60 a drag of 300 would reach 240, but clamped movement stops at 0.
    EXPECT_NEAR(contentRect.anchoredPosition().x, 0, 1e-2);
    // A short tap still clicks.
    at = r.ScreenRect().center();
    ui.PointerUpdate(0, at, true);
    // Three pixels of movement is too little to turn the press into a drag.
    ui.PointerUpdate(0, at + Vec2{3, 0}, false);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollAndLayout, GridPlacesCellsInRowsOfItsColumnCount) {
    auto& grid = content.AddComponent<GridLayoutGroup>();
    grid.cellSize = {100, 50};
    grid.spacing = {10, 20};
    // The checks below need 5 on the left and 8 at the top, so the first and third values are the
    // left and top padding.
    grid.padding = {5, 0, 8, 0};
    grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = 2;
    auto& fitter = content.AddComponent<ContentSizeFitter>();
    fitter.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i)
        cells.push_back(Box("L" + std::to_string(i), content).GetComponent<RectTransform>());
    engine.RunFrames(1);
    // Cell i at column i % 2, row i / 2, measured from the content's top-left corner.
    Vec2 topLeft{contentRect.ScreenRect().xMin(), contentRect.ScreenRect().yMax()};
    // Columns repeat every 100 + 10 = 110 and rows every 50 + 20 = 70. Cell 3 is in column 1, row
    // 1, so it starts 115 across and 78 down.
    for (int i = 0; i < 5; ++i) {
        Rect got = cells[static_cast<size_t>(i)]->ScreenRect();
        EXPECT_NEAR(got.xMin() - topLeft.x, 5 + (i % 2) * 110, 1e-2) << i;
        EXPECT_NEAR(topLeft.y - got.yMax(), 8 + (i / 2) * 70, 1e-2) << i;
        EXPECT_NEAR(got.width, 100, 1e-2);
    }
    // Three rows: 8 + 3 x 50 + 2 x 20.
    EXPECT_NEAR(contentRect.size().y, 198, 1e-2);
}

// B starts after A's width and one gap, at 100 + 10 = 110. If the hidden child still took its
// place, B would start at 220.
TEST_F(ScrollAndLayout, HorizontalRowKeepsChildSizesAndSkipsHiddenChildren) {
    auto& row = content.AddComponent<HorizontalLayoutGroup>();
    row.spacing = 10;
    row.childAlignment = ChildAlignment::MiddleLeft;
    RectTransform& a = *Box("A", content, {}, {100, 40}).GetComponent<RectTransform>();
    GameObject& hidden = Box("Hidden", content, {}, {100, 40});
    hidden.SetActive(false);
    RectTransform& b = *Box("B", content, {}, {50, 80}).GetComponent<RectTransform>();
    // Lays the children out at once, so no frame has to run before the rectangles are read.
    Canvas::ForceUpdateCanvases(engine);
    float left = contentRect.ScreenRect().xMin();
    float middle = contentRect.ScreenRect().center().y;
    EXPECT_NEAR(a.ScreenRect().xMin() - left, 0, 1e-2);
    EXPECT_NEAR(b.ScreenRect().xMin() - left, 110, 1e-2);
    EXPECT_NEAR(b.ScreenRect().width, 50, 1e-2);
    // The children are 40 and 80 high, so equal centres show that they are aligned by their
    // middles and not by an edge.
    EXPECT_NEAR(a.ScreenRect().center().y, middle, 1e-2);
    EXPECT_NEAR(b.ScreenRect().center().y, middle, 1e-2);
}

}  // namespace
}  // namespace ui_test
