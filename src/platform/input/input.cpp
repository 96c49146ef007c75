#include "platform/input/input.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"

namespace platform {

Input::Input(Engine& engine) : EngineModule(engine) {}

void Input::SetSource(std::unique_ptr<InputSource> source) {
    external_ = std::move(source);
}

void Input::OnPhase(FramePhase phase) {
    if (phase == FramePhase::Input) Sample();
}

void Input::Sample() {
    InputSource& source = external_ ? *external_ : static_cast<InputSource&>(scripted_);
    previous_ = std::move(frame_);
    frame_ = source.Sample(engine().time());
    bool dragging = frame_.pointerHeld && previous_.pointerHeld;
    pointerDelta_ = dragging ? frame_.pointerPosition - previous_.pointerPosition : Vec2{};
    rawAxes_ = pointerDelta_ * axisScale;
    float dt = engine().time().unscaledDeltaTime();
    float k = 1 - std::exp(-std::max(0.f, smoothing) * dt);
    smoothAxes_ = smoothAxes_ + (rawAxes_ - smoothAxes_) * k;
}

float Input::GetAxisRaw(std::string_view name) const {
    if (name == "Mouse X") return rawAxes_.x;
    if (name == "Mouse Y") return rawAxes_.y;
    if (warnedAxes_.emplace(name).second)
        engine().log().Warningf("input: no axis named '{}'", name);
    return 0;
}

float Input::GetAxis(std::string_view name) const {
    if (name == "Mouse X") return smoothAxes_.x;
    if (name == "Mouse Y") return smoothAxes_.y;
    return GetAxisRaw(name);
}

bool Input::Held(const InputFrame& f, std::string_view name) const {
    if (name == "Fire1" && f.pointerHeld) return true;
    return std::find(f.heldButtons.begin(), f.heldButtons.end(), name) != f.heldButtons.end();
}

bool Input::GetButton(std::string_view name) const {
    return Held(frame_, name);
}
bool Input::GetButtonDown(std::string_view name) const {
    return Held(frame_, name) && !Held(previous_, name);
}
bool Input::GetButtonUp(std::string_view name) const {
    return !Held(frame_, name) && Held(previous_, name);
}

}  // namespace platform
