// ui_driver.h: operates the UI by object path, for tests and the autoplay bot.
//
// Each operation checks what would stop a player (the object missing or hidden, the control
// disabled or not interactable, nothing hit at its centre, another element on top) and returns
// false with the reason; otherwise it acts through the same pointer path as a touch (its own
// pointer id), so listeners run before it returns.
//
// Several fingers: Press puts a pointer down on a control and keeps it there across frames
// (an aim-view edge zone, an on-screen "Fire1" area) while other pointers or the scripted input
// act; Move drags it and Release lifts it. The driver's pointer ids are negative (kPointerId,
// kPointerId - 1, ...), apart from the input's touches (0 and up).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/math/vector.h"
#include "platform/ui/rect.h"

namespace platform {

class Engine;
class GameObject;
class UiHitList;

struct UiDriveResult {
    bool ok = false;
    /// Why the operation could not be done ("" when it was).
    std::string reason;
    explicit operator bool() const { return ok; }
};

class UiDriver {
public:
    /// Pointer id the driver uses.
    static constexpr int kPointerId = -100;

    /// Presses and releases the button at `path` ("Canvas/MainPanel/PlayBtn").
    static UiDriveResult Click(Engine& engine, std::string_view path);
    /// Presses and releases at a screen point, whatever is there.
    static UiDriveResult ClickAt(Engine& engine, Vec2 screenPoint);
    /// Presses on the object at `path`, moves by `delta` pixels over `steps` updates, releases.
    static UiDriveResult Drag(Engine& engine, std::string_view path, Vec2 delta, int steps = 5);
    /// Sets the slider at `path` as a player would (listeners run when the value changes).
    static UiDriveResult SetSlider(Engine& engine, std::string_view path, float value);
    /// Puts pointer `pointerId` down on the object at `path` and keeps it down.
    static UiDriveResult Press(Engine& engine, std::string_view path, int pointerId = kPointerId);
    /// Moves the held pointer `pointerId` by `delta` pixels over `steps` updates.
    static UiDriveResult Move(Engine& engine, Vec2 delta, int steps = 1,
                              int pointerId = kPointerId);
    /// Lifts pointer `pointerId` where it is (a click when it is still over what it pressed).
    static UiDriveResult Release(Engine& engine, int pointerId = kPointerId);
    /// Clicks the toggle at `path` if it is not already `on`.
    static UiDriveResult SetToggle(Engine& engine, std::string_view path, bool on);
    /// Focuses the text field at `path`, types `text` and submits.
    static UiDriveResult Type(Engine& engine, std::string_view path, std::string_view text);

    /// The Text at `path` as the player reads it (tags removed); "" when there is none.
    static std::string TextOf(Engine& engine, std::string_view path);
    /// The object at `path` exists and is active in the hierarchy.
    static bool IsShown(Engine& engine, std::string_view path);
    /// Paths of every button Click would accept now, in draw order.
    static std::vector<std::string> ClickableButtons(Engine& engine);
    struct ClickableButton {
        std::string path;
        /// The part of its rectangle on the screen, pixels; Click presses at its centre.
        Rect visible;
    };
    /// The same buttons with where they show.
    static std::vector<ClickableButton> ClickableButtonsOnScreen(Engine& engine);

private:
    /// `hits`: the frame's hit list, for many checks in a row; nullptr to hit-test afresh.
    /// `visible`: the part of the object's rectangle on the screen, whose centre is pressed.
    static UiDriveResult CheckReachable(Engine& engine, std::string_view path, GameObject*& object,
                                        Rect& visible, const UiHitList* hits = nullptr);
};

}  // namespace platform
