// input.h: the input module: samples its source once per frame at FramePhase::Input, so every
// reader in a frame gets the same answer.
//
// Buttons: "Fire1" is the pointer (finger or main mouse button) or a held "Fire1" key; other
// names are the source's held buttons. Down is true in the first frame a button is held, up in
// the first frame it is not.
// Axes: "Mouse X" and "Mouse Y" are the held pointer's movement this frame in pixels times
// axisScale (raw), and the same eased toward the raw value with `smoothing` per second of real
// time (smoothed). They are 0 while the pointer is not held.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/engine/engine_module.h"
#include "platform/input/input_source.h"
#include "platform/input/scripted_input.h"

namespace platform {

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

    bool pointerPresent() const { return frame_.pointerPresent; }
    bool pointerHeld() const { return frame_.pointerHeld; }
    /// Screen pixels, origin bottom-left.
    Vec2 pointerPosition() const { return frame_.pointerPosition; }
    /// Movement of the held pointer this frame, pixels.
    Vec2 pointerDelta() const { return pointerDelta_; }
    const std::string& typedText() const { return frame_.typedText; }

    /// The built-in scripted source, in use unless another source is set.
    ScriptedInput& scripted() { return scripted_; }
    /// Reads from `source` from the next frame on; nullptr goes back to the scripted source.
    void SetSource(std::unique_ptr<InputSource> source);

    void OnPhase(FramePhase phase) override;

private:
    bool Held(const InputFrame& f, std::string_view name) const;
    void Sample();

    ScriptedInput scripted_;
    std::unique_ptr<InputSource> external_;
    InputFrame frame_, previous_;
    Vec2 pointerDelta_;
    Vec2 rawAxes_, smoothAxes_;
    mutable std::unordered_set<std::string> warnedAxes_;
};

}  // namespace platform
