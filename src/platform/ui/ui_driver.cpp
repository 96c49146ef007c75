/*
 * Drives the UI by sending pointer updates to the UI system, and answers with a reason when a
 * player could not do the same. Operations that name an object go through CheckReachable, which
 * resolves the path, cuts the rectangle to the screen and hit-tests its centre. Click, SetToggle
 * and Type look at the control first, so a disabled one is reported as such and not as a failed
 * hit. SetSlider passes the same checks but then sets the value directly. Nothing is stored here
 * between calls: a pointer held by Press lives in the UI system, where Move and Release find it by
 * id.
 */
#include "platform/ui/ui_driver.h"

#include <fmt/format.h>

#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_system.h"

namespace platform {

namespace {

UiDriveResult Fail(std::string reason) {
    return {false, std::move(reason)};
}

// Each match on the way up replaces the one before, so the result is the inactive object nearest
// the root: in A/B/C with A and C off it is A. Null when the object and all its parents are active
// themselves.
const GameObject* FirstInactive(const GameObject& o) {
    const GameObject* found = nullptr;
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (!t->gameObject().activeSelf()) found = &t->gameObject();
    return found;
}

/// Why `s` does not react, or "".
std::string WhyNotInteractable(const Selectable& s, std::string_view path) {
    if (!s.enabled()) return fmt::format("the {} on '{}' is disabled", s.TypeName(), path);
    if (!s.interactable()) return fmt::format("'{}' is not interactable", path);
    // Asked last, so the canvas group is blamed only when the control's own flags are fine.
    if (!GroupStateOf(s.gameObject()).interactable)
        return fmt::format("'{}' is not interactable (a canvas group above it)", path);
    return "";
}

// Climbs from the hit to the root, so a hit on a button's label counts as a hit on the button. A
// null hit gives false.
bool IsSameOrBelow(const GameObject* hit, const GameObject& target) {
    for (const GameObject* o = hit; o;) {
        if (o == &target) return true;
        const Transform* p = o->transform().parent();
        o = p ? &p->gameObject() : nullptr;
    }
    return false;
}

/// Some active raycast-target graphic on `o` or below it holds `point`.
bool TakesHitsAt(const GameObject& top, Vec2 point) {
    std::vector<const GameObject*> stack{&top};  // a loop: the tree may be any depth
    while (!stack.empty()) {
        const GameObject& o = *stack.back();
        stack.pop_back();
        // Skips the whole subtree, as nothing below an inactive object is active in the hierarchy.
        if (!o.activeInHierarchy()) continue;
        // Looks at the enabled flag, raycastTarget and the rectangle; masks and canvas groups play
        // no part here.
        for (Graphic* g : o.GetComponents<Graphic>())
            if (g->enabled() && g->raycastTarget && g->rectTransform().ScreenRect().Contains(point))
                return true;
        for (const Transform* child : o.transform().children())
            stack.push_back(&child->gameObject());
    }
    return false;
}

// Down and up at one point make a click if the same handler is still under it. ReleasePointer then
// sends the exits and forgets the pointer; without it the control would stay hovered and a later
// Press with this id would be refused.
void PressAndRelease(UiSystem& ui, Vec2 at) {
    ui.PointerUpdate(UiDriver::kPointerId, at, true);
    ui.PointerUpdate(UiDriver::kPointerId, at, false);
    ui.ReleasePointer(UiDriver::kPointerId);
}

}  // namespace

// Runs the checks from the object outwards to what covers it, and the first that fails gives the
// reason. `object` and `visible` may be used only after a true result: a failure can leave
// `object` null and `visible` untouched.
UiDriveResult UiDriver::CheckReachable(Engine& engine, std::string_view path, GameObject*& object,
                                       Rect& visible, const UiHitList* hits) {
    object = engine.FindByPath(path);
    if (!object || object->destroyPending()) return Fail(fmt::format("no object at '{}'", path));
    if (!object->activeInHierarchy()) {
        const GameObject* off = FirstInactive(*object);
        if (off && off != object)
            return Fail(fmt::format("'{}' is hidden ('{}' is inactive)", path, ObjectPath(*off)));
        return Fail(fmt::format("'{}' is hidden (inactive)", path));
    }
    auto* rect = object->GetComponent<RectTransform>();
    if (!rect) return Fail(fmt::format("'{}' is not a UI object (no RectTransform)", path));
    Canvas* canvas = rect->rootCanvas();
    if (!canvas || !canvas->isActiveAndEnabled())
        return Fail(fmt::format("'{}' is not on an enabled canvas", path));
    // The UI system leaves world-space canvases out of its root list, so a raycast could not find
    // this object; the reason is given here instead.
    if (canvas->renderMode == Canvas::RenderMode::WorldSpace)
        return Fail(fmt::format("'{}' is on a world-space canvas", path));
    UiSystem& ui = engine.Module<UiSystem>();
    Rect r = rect->ScreenRect();
    if (r.width <= 0 || r.height <= 0) return Fail(fmt::format("'{}' has no area on screen", path));
    Rect screen{0, 0, ui.screenSize().x, ui.screenSize().y};
    // The press goes to the centre of the visible part: a rectangle from x = -50 to 150 shows 0 to
    // 150 and is pressed at 75, not at its own centre 50.
    visible = r.Intersect(screen);
    if (visible.width <= 0 || visible.height <= 0)
        return Fail(fmt::format("'{}' is off screen", path));
    const Vec2 centre = visible.center();
    UiHit hit = hits ? hits->At(centre) : ui.Raycast(centre);
    if (hit && IsSameOrBelow(hit.object(), *object)) return {true, ""};
    // With no hit at all, or a hit elsewhere while no graphic of this object is at the point,
    // nothing covers it: it takes no hits itself. Past this test `hit` is set, so its object can
    // be named.
    if (!hit || !TakesHitsAt(*object, centre))
        return Fail(fmt::format("nothing on '{}' takes pointer hits at its centre", path));
    return Fail(fmt::format("'{}' is covered by '{}'", path, ObjectPath(*hit.object())));
}

UiDriveResult UiDriver::Click(Engine& engine, std::string_view path) {
    GameObject* object = engine.FindByPath(path);
    // A missing or hidden object skips the control checks, so that CheckReachable can give that
    // reason.
    if (object && object->activeInHierarchy()) {
        auto* button = object->GetComponent<Button>();
        if (!button) return Fail(fmt::format("'{}' has no Button", path));
        if (auto why = WhyNotInteractable(*button, path); !why.empty()) return Fail(why);
    }
    Rect visible;
    if (auto r = CheckReachable(engine, path, object, visible); !r) return r;
    const Vec2 centre = visible.center();
    PressAndRelease(engine.Module<UiSystem>(), centre);
    return {true, ""};
}

UiDriveResult UiDriver::ClickAt(Engine& engine, Vec2 screenPoint) {
    UiSystem& ui = engine.Module<UiSystem>();
    // Only rejects an empty point; the pointer updates do their own raycasts.
    UiHit hit = ui.Raycast(screenPoint);
    if (!hit) return Fail(fmt::format("nothing at ({}, {})", screenPoint.x, screenPoint.y));
    PressAndRelease(ui, screenPoint);
    return {true, ""};
}

UiDriveResult UiDriver::Drag(Engine& engine, std::string_view path, Vec2 delta, int steps) {
    GameObject* object = nullptr;
    Rect visible;
    if (auto r = CheckReachable(engine, path, object, visible); !r) return r;
    const Vec2 centre = visible.center();
    UiSystem& ui = engine.Module<UiSystem>();
    // With zero steps the loop would send no movement, so at least one is made.
    steps = std::max(1, steps);
    ui.PointerUpdate(kPointerId, centre, true);
    // Positions are measured from the centre, so rounding does not add up: a delta of 100 in 5
    // steps gives 20, 40, 60, 80, 100. The cast matters, as 1 / 5 in integers is 0.
    for (int i = 1; i <= steps; ++i)
        ui.PointerUpdate(kPointerId, centre + delta * (static_cast<float>(i) / steps), true);
    ui.PointerUpdate(kPointerId, centre + delta, false);
    ui.ReleasePointer(kPointerId);
    return {true, ""};
}

UiDriveResult UiDriver::Press(Engine& engine, std::string_view path, int pointerId) {
    // Ids from zero up are fed from the input each frame, which would move or release a pointer
    // held here.
    if (pointerId >= 0)
        return Fail(
            fmt::format("pointer {} belongs to the input's touches; use a negative id", pointerId));
    UiSystem& ui = engine.Module<UiSystem>();
    // A second press under a held id would be taken by the UI system as a move, not as a new
    // press.
    if (ui.pressedObject(pointerId) || ui.pointerPosition(pointerId))
        return Fail(fmt::format("pointer {} is already down", pointerId));
    GameObject* object = nullptr;
    Rect visible;
    if (auto r = CheckReachable(engine, path, object, visible); !r) return r;
    const Vec2 centre = visible.center();
    ui.PointerUpdate(pointerId, centre, true);
    return {true, ""};
}

UiDriveResult UiDriver::Move(Engine& engine, Vec2 delta, int steps, int pointerId) {
    UiSystem& ui = engine.Module<UiSystem>();
    std::optional<Vec2> at = ui.pointerPosition(pointerId);
    // Ids from zero up are refused even when down, since they follow the input.
    if (!at || pointerId >= 0) return Fail(fmt::format("pointer {} is not down", pointerId));
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i)
        ui.PointerUpdate(pointerId, *at + delta * (static_cast<float>(i) / steps), true);
    return {true, ""};
}

UiDriveResult UiDriver::Release(Engine& engine, int pointerId) {
    UiSystem& ui = engine.Module<UiSystem>();
    std::optional<Vec2> at = ui.pointerPosition(pointerId);
    if (!at || pointerId >= 0) return Fail(fmt::format("pointer {} is not down", pointerId));
    // Goes up at the last position, so the release itself adds no movement; dropping the pointer
    // afterwards frees the id for another Press.
    ui.PointerUpdate(pointerId, *at, false);
    ui.ReleasePointer(pointerId);
    return {true, ""};
}

UiDriveResult UiDriver::SetSlider(Engine& engine, std::string_view path, float value) {
    GameObject* object = nullptr;
    Rect visible;
    if (auto r = CheckReachable(engine, path, object, visible); !r) return r;
    auto* slider = object->GetComponent<Slider>();
    if (!slider) return Fail(fmt::format("'{}' has no Slider", path));
    if (auto why = WhyNotInteractable(*slider, path); !why.empty()) return Fail(why);
    // No pointer events are sent. The slider clamps the value, so success does not mean it holds
    // exactly `value`.
    slider->SetValue(value);
    return {true, ""};
}

UiDriveResult UiDriver::SetToggle(Engine& engine, std::string_view path, bool on) {
    GameObject* object = engine.FindByPath(path);
    if (object && object->activeInHierarchy()) {
        auto* toggle = object->GetComponent<Toggle>();
        if (!toggle) return Fail(fmt::format("'{}' has no Toggle", path));
        if (auto why = WhyNotInteractable(*toggle, path); !why.empty()) return Fail(why);
        // An active toggle already in the wanted state succeeds here, even if it is covered or off
        // screen; a click would flip it away.
        if (toggle->isOn() == on) return {true, ""};
    }
    Rect visible;
    if (auto r = CheckReachable(engine, path, object, visible); !r) return r;
    const Vec2 centre = visible.center();
    PressAndRelease(engine.Module<UiSystem>(), centre);
    return {true, ""};
}

UiDriveResult UiDriver::Type(Engine& engine, std::string_view path, std::string_view text) {
    GameObject* object = engine.FindByPath(path);
    if (object && object->activeInHierarchy()) {
        auto* field = object->GetComponent<InputField>();
        if (!field) return Fail(fmt::format("'{}' has no InputField", path));
        if (auto why = WhyNotInteractable(*field, path); !why.empty()) return Fail(why);
    }
    Rect visible;
    if (auto r = CheckReachable(engine, path, object, visible); !r) return r;
    const Vec2 centre = visible.center();
    UiSystem& ui = engine.Module<UiSystem>();
    PressAndRelease(ui, centre);
    auto* field = object->GetComponent<InputField>();
    // TypeText goes to whichever field has the focus, so the text must not be sent before the
    // press is known to have focused this one.
    if (ui.focusedField() != field) return Fail(fmt::format("'{}' did not take focus", path));
    ui.TypeText(text);
    ui.SubmitText();
    return {true, ""};
}

// Activity is not checked, so the text of a hidden object is returned too.
std::string UiDriver::TextOf(Engine& engine, std::string_view path) {
    GameObject* object = engine.FindByPath(path);
    if (!object) return "";
    auto* text = object->GetComponent<Text>();
    return text ? text->PlainText() : "";
}

// Says nothing of position or cover: an object off screen still counts as shown.
bool UiDriver::IsShown(Engine& engine, std::string_view path) {
    GameObject* object = engine.FindByPath(path);
    return object && object->activeInHierarchy() && !object->destroyPending();
}

std::vector<std::string> UiDriver::ClickableButtons(Engine& engine) {
    std::vector<std::string> paths;
    for (ClickableButton& b : ClickableButtonsOnScreen(engine))
        paths.push_back(std::move(b.path));
    return paths;
}

// Climbs from each drawn graphic to the nearest Button above it and puts that button through
// CheckReachable. The result follows the order in which each button's first graphic is drawn.
std::vector<UiDriver::ClickableButton> UiDriver::ClickableButtonsOnScreen(Engine& engine) {
    std::vector<ClickableButton> out;
    // A button drawn with several graphics (frame, label, icon) is judged once: the answer
    // depends on the button alone.
    std::vector<const Button*> judged;
    UiSystem& ui = engine.Module<UiSystem>();
    // Judging a button changes nothing, so one hit list (gathered by the walk that lists the
    // graphics) answers for all of them.
    UiHitList hits;
    for (const UiDrawItem& item : ui.DrawList(&hits)) {
        for (const Transform* t = &item.graphic->transform(); t; t = t->parent()) {
            auto* button = t->gameObject().GetComponent<Button>();
            if (!button) continue;
            // Ends the climb, not the search: a graphic speaks for its nearest button alone, even
            // when that one is refused.
            if (std::find(judged.begin(), judged.end(), button) != judged.end()) break;
            judged.push_back(button);
            if (!button->IsInteractable()) break;
            std::string path = ObjectPath(button->gameObject());
            // Buttons may share a path, and a path lookup gives one object, so a path is listed
            // once.
            if (std::find_if(out.begin(), out.end(),
                             [&](const ClickableButton& b) { return b.path == path; }) != out.end())
                break;
            GameObject* object = nullptr;
            Rect visible;
            if (CheckReachable(engine, path, object, visible, &hits))
                out.push_back({std::move(path), visible});
            break;
        }
    }
    return out;
}

}  // namespace platform
