// input.h: the input module: samples its source once per frame and fixes what the frame's input
// means, so every reader in a frame gets the same answer.
//
// Touches: every finger down (the mouse with its main button held is touch 0), each with its
// phase; a finger lifted since the last frame is listed once more with phase Ended. The UI system
// turns each touch into pointer events (FramePhase::Input).
// Buttons: a name is held while a key mapped to it is held (the source's held buttons) or while
// a pointer holds an on-screen button area of that name (OnScreenButton, e.g. "Fire1": a press on
// any other control never holds it). The answers are fixed at FramePhase::AfterInput, after the
// UI has dispatched the frame's touches; presses that come between frames (UiDriver) count from
// the next frame, and a press released before the frame saw it is still held for one frame.
// Down is true in the first frame a button is held, up in the first frame it is not.
// Axes: "Mouse X" and "Mouse Y" are the primary touch's (the one down longest) movement this
// frame in pixels times axisScale (raw), and the same eased toward the raw value with `smoothing`
// per second of real time (smoothed). They are 0 while no finger is down.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/engine/engine_module.h"
#include "platform/input/input_source.h"
#include "platform/input/scripted_input.h"

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended };

/// One touch as this frame sees it.
struct Touch {
    /// The source's id; stable while the finger is down.
    int fingerId = 0;
    /// Screen pixels, origin bottom-left (for Ended: where the finger was last seen).
    Vec2 position;
    /// Movement since the last frame, pixels (0 in the Began and Ended frames).
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

class Input final : public EngineModule {
public:
    explicit Input(Engine& engine);

    /// Axis units per pixel of pointer movement.
    float axisScale = 0.1f;
    /// How fast the smoothed axes follow the raw ones, per second (higher is snappier).
    float smoothing = 20;

    /// Smoothed axis value; 0 for unknown names.
    float GetAxis(std::string_view name) const;
    float GetAxisRaw(std::string_view name) const;
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;

    /// This frame's touches in id order: every finger down, then gone ones once as Ended.
    const std::vector<Touch>& touches() const { return touches_; }
    /// Fingers down this frame.
    int touchCount() const;
    /// The touch with `fingerId` this frame (Ended included), or nullptr.
    const Touch* FindTouch(int fingerId) const;
    /// Where the mouse hovers with no button held, if it does.
    std::optional<Vec2> hoverPosition() const { return frame_.hover; }

    /// A finger is down or a mouse is over the window.
    bool pointerPresent() const { return touchCount() > 0 || frame_.hover.has_value(); }
    /// A finger is down.
    bool pointerHeld() const { return touchCount() > 0; }
    /// The primary touch's position, else the hovering mouse's, else the last one seen; screen
    /// pixels, origin bottom-left.
    Vec2 pointerPosition() const { return pointerPosition_; }
    /// Movement of the primary touch this frame, pixels.
    Vec2 pointerDelta() const { return pointerDelta_; }
    const std::string& typedText() const { return frame_.typedText; }

    /// An on-screen button area named `name` took the press of pointer `pointerId`.
    void PressButton(std::string_view name, int pointerId);
    /// Pointer `pointerId` let go of the area named `name` (nothing when it held none).
    void ReleaseButton(std::string_view name, int pointerId);

    /// The built-in scripted source, in use unless another source is set.
    ScriptedInput& scripted() { return scripted_; }
    /// Reads from `source` from the next frame on; nullptr goes back to the scripted source.
    void SetSource(std::unique_ptr<InputSource> source);

    void OnPhase(FramePhase phase) override;

private:
    struct Area {
        std::vector<int> pointers;
        bool pressedSinceFreeze = false;
    };
    void Sample();
    void Freeze();
    static bool Contains(const std::vector<std::string>& names, std::string_view name);

    ScriptedInput scripted_;
    std::unique_ptr<InputSource> external_;
    InputFrame frame_;
    std::vector<Touch> touches_;
    std::vector<int> downOrder_;  // ids of the fingers down, in the order they went down
    Vec2 pointerPosition_, pointerDelta_;
    Vec2 rawAxes_, smoothAxes_;
    std::map<std::string, Area, std::less<>> areas_;
    std::vector<std::string> held_, previousHeld_;  // fixed answers of this and the last frame
    mutable std::unordered_set<std::string> warnedAxes_;
};

}  // namespace platform
