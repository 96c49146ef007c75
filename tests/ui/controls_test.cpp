/*
 * Tests the value controls and rich text: sliders, filled images, toggles, input fields and the
 * splitting of tagged text into runs. The control tests build widgets on the fixture's canvas,
 * change them through setters, pointer updates or the driver, and compare both the resulting state
 * and the list of notifications received. Those lists matter as much as the values, since a
 * control must notify when its value really changes and stay silent otherwise. The rich text tests
 * need no canvas.
 */
#include <gtest/gtest.h>

#include "platform/ui/input_field.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_driver.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

class Controls : public UiFixture {
protected:
    // The range goes in before the value, so the value is not set against another range. The value
    // is set without notifying, and the 400 wide track is centred on the canvas.
    Slider& MakeSlider(float min, float max, float value) {
        GameObject& track = Box("Sensitivity", {}, {400, 40});
        auto& s = track.AddComponent<Slider>();
        s.SetMinValue(min);
        s.SetMaxValue(max);
        s.SetValueWithoutNotify(value);
        return s;
    }
};

TEST_F(Controls, SliderClampsRoundsAndNotifiesOnlyOnChange) {
    Slider& s = MakeSlider(0, 10, 5);
    std::vector<float> seen;
    s.onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    struct Step {
        float set;
        bool whole;
        float expect;
    };
    // The steps share one slider, so each depends on the value left by the one before; reordering
    // them changes which ones notify. Seven steps give four calls.
    const Step steps[] = {
        {5, false, 5},                           // same value: no call
        {7.25f, false, 7.25f}, {20, false, 10},  // clamped to max
        {10, false, 10},                         // the clamped value again: no call
        {-3, false, 0},        {2.6f, true, 3},  // whole numbers round
        {3.4f, true, 3},                         // rounds to the same: no call
    };
    for (const auto& st : steps) {
        // Set before the value so that rounding applies to this step: 2.6 becomes 3, and 3.4 then
        // also rounds to 3 and stays silent.
        s.SetWholeNumbers(st.whole);
        s.SetValue(st.set);
        EXPECT_FLOAT_EQ(s.value(), st.expect) << "set " << st.set;
    }
    EXPECT_EQ(seen, (std::vector<float>{7.25f, 10, 0, 3}));
}

TEST_F(Controls, SliderSetFromItsOwnListenerCallsAgainOnlyWhenTheValueMoves) {
    // The settings screen's pattern: store the value, raise it to the minimum, and set the slider
    // back to what was stored.
    Slider& s = MakeSlider(0, 1, 0.5f);
    const float minimum = 0.2f;
    std::vector<float> calls;
    // The listener sets the slider it is called from, so it can be entered again before it
    // returns. This ends only because setting an unchanged value does not notify.
    s.onValueChanged.AddListener([&](float v) {
        calls.push_back(v);
        float stored = v <= minimum ? minimum : v;
        s.SetValue(stored);
    });
    s.SetValue(0.8f);  // above the minimum: setting 0.8 again calls nothing
    EXPECT_EQ(calls, std::vector<float>{0.8f});
    calls.clear();
    // The first call records 0.1 and sets 0.2; the nested call records 0.2 and sets 0.2 again,
    // which changes nothing and stops the chain.
    s.SetValue(0.1f);  // below: the listener moves it to 0.2, which calls once more
    EXPECT_EQ(calls, (std::vector<float>{0.1f, 0.2f}));
    EXPECT_FLOAT_EQ(s.value(), 0.2f);
}

TEST_F(Controls, SliderFollowsThePointerAndMovesItsFill) {
    Slider& s = MakeSlider(0, 100, 0);
    // The fill has no size of its own, so its width comes from the anchors that the slider moves.
    GameObject& fill = Box("Fill", s.gameObject(), {}, {0, 0}, true);
    auto& fillRect = *fill.GetComponent<RectTransform>();
    s.fillRect = RefTo(fillRect);
    std::vector<float> seen;
    s.onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    // The track spans x 440..840: press at a quarter, drag to three quarters.
    ui.PointerUpdate(0, {540, 360}, true);
    // (540 - 440) / 400 is 0.25 of the track, which is 25 in the range 0 to 100.
    EXPECT_NEAR(s.value(), 25, 1e-3);
    ui.PointerUpdate(0, {740, 360}, true);
    ui.PointerUpdate(0, {740, 360}, false);
    EXPECT_NEAR(s.value(), 75, 1e-3);
    EXPECT_NEAR(fillRect.anchorMax().x, 0.75f, 1e-5);
    // The right anchor at 0.75 of the 400 wide track gives a width of 300.
    EXPECT_NEAR(fillRect.ScreenRect().width, 300, 1e-2);
    // One call for the press and one for the drag; the release at the same point adds none.
    ASSERT_EQ(seen.size(), 2u);
}

TEST_F(Controls, ImageFillAmountIsClampedAndShapesTheFilledPart) {
    GameObject& ring = Box("TimeOutFiller", {}, {200, 100});
    Image& img = *ring.GetComponent<Image>();
    img.type = Image::Type::Filled;
    struct Case {
        float amount;
        float clamped;
    };
    // Amounts outside 0 to 1 are pulled to the nearer end, so -1 reads back as 0 and 1.5 as 1.
    for (Case c : {Case{0.5f, 0.5f}, Case{-1, 0}, Case{1.5f, 1}, Case{0, 0}}) {
        img.SetFillAmount(c.amount);
        EXPECT_FLOAT_EQ(img.fillAmount(), c.clamped) << c.amount;
    }
    struct FillCase {
        Image::FillMethod method;
        int origin;
        Rect expected;  // own space, pivot at the centre: the full rect is (-100, -50, 200, 100)
    };
    // With an amount of 0.25, a horizontal fill is 50 of 200 wide and a vertical one 25 of 100
    // high. Origin 0 starts at the low end and origin 1 at the high end, so the horizontal fill
    // from origin 1 begins at 100 - 50 = 50. A radial fill has no smaller rectangle and reports
    // the full one.
    const FillCase fills[] = {
        {Image::FillMethod::Horizontal, 0, {-100, -50, 50, 100}},
        {Image::FillMethod::Horizontal, 1, {50, -50, 50, 100}},
        {Image::FillMethod::Vertical, 0, {-100, -50, 200, 25}},
        {Image::FillMethod::Vertical, 1, {-100, 25, 200, 25}},
        {Image::FillMethod::Radial360, 0, {-100, -50, 200, 100}},
    };
    img.SetFillAmount(0.25f);
    for (const auto& f : fills) {
        img.fillMethod = f.method;
        img.fillOrigin = f.origin;
        EXPECT_EQ(img.FilledRect(), f.expected) << static_cast<int>(f.method) << "/" << f.origin;
    }
}

TEST_F(Controls, ToggleFlipsOnClickAndShowsItsCheck) {
    GameObject& box = Box("Music");
    GameObject& check = Box("Check", box, {}, {20, 20});
    auto& t = box.AddComponent<Toggle>();
    // The toggle refers to its check as a Graphic, so the Image pointer is cast to that base
    // first.
    t.graphic = RefTo(static_cast<Graphic*>(check.GetComponent<Image>()));
    std::vector<bool> seen;
    t.onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    // A new toggle starts on, so the first request to turn it off is a real change.
    ASSERT_TRUE(t.isOn());
    EXPECT_TRUE(UiDriver::SetToggle(engine, "Canvas/Music", false));
    EXPECT_FALSE(t.isOn());
    EXPECT_FALSE(check.GetComponent<Image>()->enabled());
    EXPECT_TRUE(UiDriver::SetToggle(engine, "Canvas/Music", false));  // already off: no click
    // The second request succeeds without a click, so only one change is recorded.
    EXPECT_EQ(seen, std::vector<bool>{false});
}

TEST_F(Controls, TextFieldTakesTypedTextWithinItsRules) {
    GameObject& box = Box("Name", {}, {300, 50});
    GameObject& label = Box("Label", box, {}, {300, 50}, false);
    auto& shown = label.AddComponent<Text>();
    auto& field = box.AddComponent<InputField>();
    field.textComponent = RefTo(shown);
    field.characterLimit = 5;
    std::vector<std::string> ended;
    field.onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });
    // The limit of 5 cuts "Sniper01" to "Snipe" in both the field and its label, and the driver
    // ends the edit once.
    auto r = UiDriver::Type(engine, "Canvas/Name", "Sniper01");
    ASSERT_TRUE(r) << r.reason;
    EXPECT_EQ(field.text(), "Snipe");
    EXPECT_EQ(shown.text, "Snipe");
    EXPECT_EQ(ended, std::vector<std::string>{"Snipe"});

    // Emptied before the type changes, so no letters from the first part remain in the integer
    // field.
    field.SetText("");
    field.contentType = InputField::ContentType::IntegerNumber;
    ui.SetFocus(&field);
    // The minus and the 1 are kept, the letter is dropped, the backspace removes the 2, and the 3
    // follows, giving "-13".
    ui.TypeText("-1a2\b3");
    EXPECT_EQ(field.text(), "-13");
    // The field reaches 150 to each side of the centre, so a box at 400 lies clear of it.
    Box("Elsewhere", {400, 0});
    ui.PointerUpdate(0, Screen({400, 0}), true);  // pressing elsewhere ends the edit
    EXPECT_EQ(ui.focusedField(), nullptr);
    EXPECT_EQ(ended.back(), "-13");
}

// One input with the styled runs expected from it and the text that remains once valid tags are
// removed.
struct RichCase {
    const char* text;
    std::vector<TextRun> runs;
    const char* plain;
};

TEST(RichText, SizeColourAndStyleTagsSplitTheText) {
    const Color white = Color::White();
    // Base size is 14 and base colour white. An inner tag keeps the outer style, so "c" is bold at
    // size 20. Unknown tags, a bad size and a closing tag without an opening one stay as plain
    // text, while a valid tag left open applies to the end. Tags around nothing give no run. The
    // hex alpha 80 is 128 of 255.
    const RichCase cases[] = {
        {"plain", {{"plain", 14, white}}, "plain"},
        {"<size=10>x</size>3", {{"x", 10, white}, {"3", 14, white}}, "x3"},
        {"a<size=20>b<b>c</b></size>d",
         {{"a", 14, white}, {"b", 20, white}, {"c", 20, white, true}, {"d", 14, white}},
         "abcd"},
        {"<color=#FF000080>red</color>", {{"red", 14, {1, 0, 0, 128 / 255.f}}}, "red"},
        {"<color=red>r</color>", {{"r", 14, {1, 0, 0, 1}}}, "r"},
        {"1 < 2 and 3 > 2", {{"1 < 2 and 3 > 2", 14, white}}, "1 < 2 and 3 > 2"},
        {"<size=abc>x", {{"<size=abc>x", 14, white}}, "<size=abc>x"},
        {"x</size>", {{"x</size>", 14, white}}, "x</size>"},
        {"<u>x</u>", {{"<u>x</u>", 14, white}}, "<u>x</u>"},
        {"<i>open", {{"open", 14, white, false, true}}, "open"},
        {"<b></b>", {}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseRichText(c.text, 14, white), c.runs) << c.text;
        EXPECT_EQ(StripRichText(c.text), c.plain) << c.text;
    }
}

TEST(RichText, TextShowsTagsLiterallyWhenRichTextIsOff) {
    Engine engine;
    auto& t = engine.CreateObject("Badge").AddComponent<Text>();
    t.text = "<size=10>x</size>2";
    t.fontSize = 30;
    EXPECT_EQ(t.PlainText(), "x2");
    // The tag's size wins over the component's 30 for the run it encloses.
    EXPECT_EQ(t.Runs().front().size, 10);
    t.richText = false;
    EXPECT_EQ(t.PlainText(), "<size=10>x</size>2");
    // With rich text off, the whole string, tags included, becomes a single run.
    EXPECT_EQ(t.Runs().size(), 1u);
}

}  // namespace
}  // namespace ui_test
