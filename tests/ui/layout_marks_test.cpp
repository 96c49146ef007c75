// The layout pass that redoes only what changed must leave every rectangle and transform exactly
// as a pass that lays out everything: one change of each kind, made to two identical UIs.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "platform/camera/screen.h"
#include "platform/engine/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/content_size_fitter.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace ui_test {
namespace {

using namespace platform;

/// One UI: a scaled canvas with stretched panels, a column of fitted texts, a grid, a scroll
/// view, a hidden panel and a plain (non-UI) object.
struct Ui {
    // Declared before ui, whose initialiser fetches the module from it.
    Engine engine;
    UiSystem& ui = engine.Module<UiSystem>();

    // A null parent makes a root object. The size is a size delta, so for a child whose anchors
    // are later stretched it means the difference from the anchored area and not the size itself.
    GameObject& Make(const std::string& name, GameObject* parent, Vec2 size, Vec2 at = {}) {
        GameObject& o = engine.CreateObject(name, parent ? &parent->transform() : nullptr);
        auto& r = o.AddComponent<RectTransform>();
        r.SetSizeDelta(size);
        r.SetAnchoredPosition(at);
        o.AddComponent<Image>();
        return o;
    }
    // The path must name an object that carries a RectTransform. The expectation only logs a wrong
    // path; it does not stop the use of the pointer that follows.
    RectTransform& R(const char* path) {
        GameObject* o = engine.FindByPath(path);
        EXPECT_NE(o, nullptr) << path;
        return *o->GetComponent<RectTransform>();
    }
    // Goes through R, so the object needs a RectTransform besides the component asked for. The
    // canvas root has both.
    template <class T>
    T& C(const char* path) {
        return *R(path).gameObject().GetComponent<T>();
    }

    // Both modes build the same tree by the same steps; only the layout mode differs. It is chosen
    // before any object exists, so the very first pass already runs in that mode.
    explicit Ui(bool changedOnly) {
        ui.checkLayout = false;  // the comparison below is the check
        ui.layoutEverything = !changedOnly;
        engine.Module<Screen>().SetResolution(1280, 720);
        GameObject& canvas = engine.CreateObject("Canvas");
        canvas.AddComponent<RectTransform>();
        auto& c = canvas.AddComponent<Canvas>();
        // At 1280 by 720 both axes give the same ratio, 1280/1920 = 720/1080 = 2/3. Width and
        // height start to disagree only in cases that change the screen or the reference size.
        c.referenceResolution = {1920, 1080};
        GameObject& panel = Make("Panel", &canvas, {-100, -80});
        // Stretched over the whole canvas, so the size delta of -100, -80 makes the panel that
        // much smaller than its parent and every canvas resize reaches it.
        panel.GetComponent<RectTransform>()->SetAnchors({0, 0}, {1, 1});
        GameObject& stretch = Make("Stretch", &panel, {-20, 40}, {5, 5});
        // The anchors span half the panel's width and 0.7 of its height, which makes this box
        // depend on the panel's size. Corner hangs below it with an off-centre pivot, so a change
        // must travel down two levels.
        stretch.GetComponent<RectTransform>()->SetAnchors({0.1f, 0.2f}, {0.6f, 0.9f});
        Make("Corner", &stretch, {30, 30}).GetComponent<RectTransform>()->SetPivot({1, 0});

        // Sizes depend on each other from below here: each row fits its width to its text, and the
        // column fits its height to its rows. A change in one text therefore has to reach the
        // parent as well as the row.
        GameObject& column = Make("Column", &panel, {300, 100}, {-300, 0});
        auto& v = column.AddComponent<VerticalLayoutGroup>();
        v.spacing = 6;
        v.padding = {4, 4, 8, 8};
        column.AddComponent<ContentSizeFitter>().verticalFit =
            ContentSizeFitter::FitMode::PreferredSize;
        for (int i = 0; i < 3; ++i) {
            GameObject& row = Make("Row" + std::to_string(i), &column, {200, 30});
            auto& t = row.AddComponent<Text>();
            t.text = "row " + std::to_string(i);
            // Font sizes 20, 21 and 22 make the rows differ, so swapping or dropping one changes
            // the arrangement.
            t.fontSize = 20 + i;
            row.AddComponent<ContentSizeFitter>().horizontalFit =
                ContentSizeFitter::FitMode::PreferredSize;
        }

        GameObject& grid = Make("Grid", &panel, {400, 300}, {250, 100});
        // The cells are created at 10 by 10 while the grid asks for 90 by 60, so their final size
        // comes from the group and not from their own setting.
        grid.AddComponent<GridLayoutGroup>().cellSize = {90, 60};
        for (int i = 0; i < 7; ++i)
            Make("Cell" + std::to_string(i), &grid, {10, 10});

        GameObject& view = Make("View", &panel, {400, 200}, {250, -250});
        view.AddComponent<RectMask2D>();
        auto& scroll = view.AddComponent<ScrollRect>();
        scroll.movementType = ScrollRect::MovementType::Clamped;
        // The content is 900 by 500 in a view of 400 by 200, leaving 500 to scroll across and 300
        // down. Anchor and pivot are both at the top left, so position 0, 0 shows the top left
        // corner.
        GameObject& content = Make("Content", &view, {900, 500});
        auto& cr = *content.GetComponent<RectTransform>();
        cr.SetAnchors({0, 1}, {0, 1});
        cr.SetPivot({0, 1});
        scroll.content = RefTo(cr);
        for (int i = 0; i < 3; ++i)
            Make("Item" + std::to_string(i), &content, {100, 100}, {120.f * i, -60});

        GameObject& hidden = Make("Hidden", &panel, {200, 200});
        Make("Inside", &hidden, {50, 50}, {10, 10});
        // Hidden before the first frame, so no pass has seen this branch active until a case shows
        // it.
        hidden.SetActive(false);

        // No RectTransform on this object but one below it: the layout has to walk through a plain
        // transform to reach UnderPlain.
        GameObject& plain = engine.CreateObject("Plain", &panel.transform());
        Make("UnderPlain", &plain, {40, 40}, {7, 7});
        // Lets fitters, groups and scroll clamping settle, so that later differences come from the
        // change under test.
        engine.RunFrames(3);
    }
};

/// Every transform and rectangle below the roots, in hierarchy order, bit for bit.
std::string Differences(Ui& a, Ui& b) {
    std::string out;
    // Walks both trees together, pairing children by index. That pairing is valid only while names
    // and child counts agree, which is checked before going deeper.
    std::vector<std::pair<Transform*, Transform*>> stack;
    for (const char* root : {"Canvas"})
        stack.push_back(
            {&a.engine.FindByPath(root)->transform(), &b.engine.FindByPath(root)->transform()});
    // Compares bytes with no tolerance, so a last-bit rounding difference counts, and so does 0
    // against -0.
    auto same = [](const auto& x, const auto& y) { return std::memcmp(&x, &y, sizeof(x)) == 0; };
    while (!stack.empty()) {
        auto [x, y] = stack.back();
        stack.pop_back();
        const std::string path = ObjectPath(x->gameObject());
        if (x->gameObject().name() != y->gameObject().name() ||
            x->childCount() != y->childCount()) {
            // The branch is left here: with different child counts an index would pair unrelated
            // objects or run past the end of one list.
            out += path + ": hierarchy differs\n";
            continue;
        }
        if (!same(x->localPosition(), y->localPosition()) ||
            !same(x->localRotation(), y->localRotation()) ||
            !same(x->localScale(), y->localScale()))
            out += path + ": transform differs\n";
        auto* rx = x->gameObject().GetComponent<RectTransform>();
        auto* ry = y->gameObject().GetComponent<RectTransform>();
        // Plain objects have no rectangle and are compared by transform alone.
        if (rx && ry &&
            (!same(rx->anchorMin(), ry->anchorMin()) || !same(rx->anchorMax(), ry->anchorMax()) ||
             !same(rx->pivot(), ry->pivot()) || !same(rx->sizeDelta(), ry->sizeDelta()) ||
             !same(rx->anchoredPosition(), ry->anchoredPosition())))
            out += path + ": rectangle differs\n";
        for (int i = 0; i < x->childCount(); ++i)
            stack.push_back({x->GetChild(i), y->GetChild(i)});
    }
    // An empty string means the two trees are equal; otherwise it has a line for each difference,
    // with the object's path.
    return out;
}

TEST(LayoutMarks, ChangedOnlyLayoutEqualsFullLayoutForEveryKindOfChange) {
    using Change = std::function<void(Ui&)>;
    struct Case {
        const char* what;
        Change change;
    };
    // Each entry is run on both UIs. An entry may run frames itself, since both engines then
    // advance by the same number.
    const Case cases[] = {
        {"transform moved",
         [](Ui& u) {
             // Writes the transform directly and leaves the rectangle's own setters out, so the
             // change must be noticed from the transform side.
             u.R("Canvas/Panel/Stretch/Corner").transform().SetLocalPosition({3, 4, 0});
         }},
        {"panel rotated and scaled",
         [](Ui& u) {
             u.R("Canvas/Panel/View").transform().SetLocalEulerAngles({0, 0, 10});
             u.R("Canvas/Panel/Column").transform().SetLocalScale({1.5f, 1, 1});
         }},
        {"size of a stretched parent",
         [](Ui& u) {
             // Touches only the parent. Stretch and Corner must be redone although nothing was set
             // on them.
             u.R("Canvas/Panel").SetSizeDelta({-300, -10});
         }},
        {"anchors",
         [](Ui& u) {
             u.R("Canvas/Panel/Stretch").SetAnchors({0, 0}, {0.5f, 0.5f});
         }},
        {"pivot",
         [](Ui& u) {
             u.R("Canvas/Panel/Stretch").SetPivot({0, 1});
         }},
        {"anchored position",
         [](Ui& u) {
             u.R("Canvas/Panel/Grid").SetAnchoredPosition({1, 2});
         }},
        {"fitted text",
         [](Ui& u) { u.C<Text>("Canvas/Panel/Column/Row1").text = "a much longer row"; }},
        {"fitted text size", [](Ui& u) { u.C<Text>("Canvas/Panel/Column/Row2").fontSize = 40; }},
        {"text gets a second line",
         [](Ui& u) { u.C<Text>("Canvas/Panel/Column/Row0").text = "two\nlines"; }},
        {"group spacing",
         [](Ui& u) { u.C<VerticalLayoutGroup>("Canvas/Panel/Column").spacing = 20; }},
        {"group padding",
         [](Ui& u) { u.C<VerticalLayoutGroup>("Canvas/Panel/Column").padding.top = 30; }},
        {"group alignment",
         [](Ui& u) {
             u.C<VerticalLayoutGroup>("Canvas/Panel/Column").childAlignment =
                 ChildAlignment::LowerRight;
         }},
        {"grid cells",
         [](Ui& u) {
             auto& g = u.C<GridLayoutGroup>("Canvas/Panel/Grid");
             g.cellSize = {50, 50};
             g.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
             // Seven cells in three columns make rows of 3, 3 and 1, so nearly every cell changes
             // place as well as size.
             g.constraintCount = 3;
         }},
        {"fit mode",
         [](Ui& u) {
             u.C<ContentSizeFitter>("Canvas/Panel/Column/Row0").horizontalFit =
                 ContentSizeFitter::FitMode::Unconstrained;
             // With the fit still on, the next pass would write the text's width over the 10 set
             // here.
             u.R("Canvas/Panel/Column/Row0").SetSizeDelta({10, 10});
         }},
        {"group disabled then a child resized",
         [](Ui& u) {
             // Once the group is off it must no longer arrange the rows, so a pass that still ran
             // it would move Row1 away from this position.
             u.C<VerticalLayoutGroup>("Canvas/Panel/Column").SetEnabled(false);
             u.R("Canvas/Panel/Column/Row1").SetAnchoredPosition({0, 0});
         }},
        {"child hidden",
         [](Ui& u) { u.R("Canvas/Panel/Grid/Cell2").gameObject().SetActive(false); }},
        {"panel shown", [](Ui& u) { u.engine.FindByPath("Canvas/Panel/Hidden")->SetActive(true); }},
        {"hidden panel changed, then shown",
         [](Ui& u) {
             u.engine.FindByPath("Canvas/Panel/Hidden/Inside")
                 ->transform()
                 .SetLocalPosition({90, 90, 0});
             // This frame passes while the panel is still hidden. The move inside must not be
             // forgotten by that pass, or showing the panel would leave it out of date.
             u.engine.RunFrames(1);
             u.engine.FindByPath("Canvas/Panel/Hidden")->SetActive(true);
         }},
        {"plain object hidden and shown",
         [](Ui& u) {
             GameObject* plain = u.engine.FindByPath("Canvas/Panel/Plain");
             plain->SetActive(false);
             u.engine.FindByPath("Canvas/Panel/Plain/UnderPlain")
                 ->transform()
                 .SetLocalPosition({1, 1, 0});
             // The same trap below an object without a rectangle: the move is made and a frame
             // goes by before the branch returns.
             u.engine.RunFrames(1);
             plain->SetActive(true);
         }},
        {"child moved to another group",
         [](Ui& u) {
             // Two groups are affected: the grid has to close the gap, and the column has to place
             // one more child and grow to fit it.
             u.R("Canvas/Panel/Grid/Cell0")
                 .transform()
                 .SetParent(&u.R("Canvas/Panel/Column").transform());
         }},
        {"sibling order",
         [](Ui& u) { u.R("Canvas/Panel/Column/Row0").transform().SetAsLastSibling(); }},
        {"child destroyed",
         [](Ui& u) { u.engine.Destroy(u.R("Canvas/Panel/Grid/Cell3").gameObject()); }},
        {"child added",
         [](Ui& u) {
             // The new child gets a rectangle but no image or size, and the grid must still take
             // it in as an eighth cell.
             GameObject& extra =
                 u.engine.CreateObject("Extra", &u.R("Canvas/Panel/Grid").transform());
             extra.AddComponent<RectTransform>();
         }},
        {"text replaced", [](Ui& u) { u.engine.Destroy(u.C<Text>("Canvas/Panel/Column/Row2")); }},
        {"scroll content out of bounds",
         [](Ui& u) {
             // The clamped range is -500 to 0 across and 0 to 300 down, so 200, -400 is outside on
             // both axes and has to be pulled back to 0, 0.
             u.R("Canvas/Panel/View/Content").SetAnchoredPosition({200, -400});
         }},
        {"scroll movement freed then content moved",
         [](Ui& u) {
             u.C<ScrollRect>("Canvas/Panel/View").movementType =
                 ScrollRect::MovementType::Unrestricted;
             u.R("Canvas/Panel/View/Content").SetAnchoredPosition({200, -400});
             // With movement free for one frame the content may rest out of bounds. Setting
             // Clamped afterwards changes a field of the scroll view and no rectangle, yet the
             // next pass must still pull the content back.
             u.engine.RunFrames(1);
             u.C<ScrollRect>("Canvas/Panel/View").movementType = ScrollRect::MovementType::Clamped;
         }},
        {"scroll content made smaller",
         [](Ui& u) {
             // Now smaller than the 400 by 200 view, so there is nothing left to scroll on either
             // axis.
             u.R("Canvas/Panel/View/Content").SetSizeDelta({100, 100});
         }},
        {"screen size", [](Ui& u) { u.engine.Module<Screen>().SetResolution(1000, 1000); }},
        {"scaler reference",
         [](Ui& u) {
             // The ratios become 1280/800 = 1.6 and 720/600 = 1.2, so the scale depends on how
             // width and height are weighed.
             u.C<Canvas>("Canvas").referenceResolution = {800, 600};
         }},
        {"scaler match", [](Ui& u) { u.C<Canvas>("Canvas").matchWidthOrHeight = 1; }},
        {"scaler mode",
         [](Ui& u) { u.C<Canvas>("Canvas").screenMatchMode = Canvas::ScreenMatchMode::Expand; }},
        {"canvas hidden, changed and shown",
         [](Ui& u) {
             u.engine.FindByPath("Canvas")->SetActive(false);
             u.R("Canvas/Panel").SetSizeDelta({0, 0});
             // The panel was resized under a hidden canvas, and this frame runs before the canvas
             // returns, so the whole tree has to catch up at once.
             u.engine.RunFrames(1);
             u.engine.FindByPath("Canvas")->SetActive(true);
         }},
    };
    for (const Case& c : cases) {
        // A fresh pair for each case, so changes do not pile up and a failure belongs to the case
        // it names.
        Ui marked(true), full(false);
        // The two must agree before the change; otherwise the later comparison would say nothing
        // about it.
        ASSERT_EQ(Differences(marked, full), "") << "before: " << c.what;
        c.change(marked);
        c.change(full);
        // Checks each of four frames, so a result that arrives a frame late, or drifts after first
        // matching, is caught too. The expectation does not abort, and the remaining frames and
        // cases still run.
        for (int frame = 0; frame < 4; ++frame) {
            marked.engine.RunFrames(1);
            full.engine.RunFrames(1);
            EXPECT_EQ(Differences(marked, full), "") << c.what << ", frame " << frame;
        }
    }
}

TEST(LayoutMarks, AnUnchangedUiIsNotWalked) {
    Ui u(true);
    // Settled: a pass leaves no marks, and a move marks the moved object and its parents only.
    u.engine.RunFrames(2);
    // The canvas is the root, so its two flags together tell whether anything in the tree is
    // marked.
    Transform& canvas = u.engine.FindByPath("Canvas")->transform();
    EXPECT_FALSE(canvas.changed() || canvas.changedBelow());
    // The mark must climb from the cell through its parents to the canvas while the neighbouring
    // Column stays unmarked, which is what lets a pass skip that branch.
    u.R("Canvas/Panel/Grid/Cell1").transform().SetLocalPosition({1, 2, 0});
    EXPECT_TRUE(canvas.changedBelow());
    EXPECT_FALSE(u.R("Canvas/Panel/Column").transform().changedBelow());
    // The grid may move the cell back during the pass, and such writes must not leave marks
    // behind, or the UI would be walked again on every frame.
    u.engine.RunFrames(2);
    EXPECT_FALSE(canvas.changed() || canvas.changedBelow());
}

}  // namespace
}  // namespace ui_test
