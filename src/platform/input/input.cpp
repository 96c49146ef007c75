/*
 * Turns raw source frames into the frame's answers about touches, pointer, axes and buttons. At
 * FramePhase::Input, Sample compares the new frame with the stored touches and derives phases, the
 * primary touch and the axes. PressButton and ReleaseButton only record area state, which Freeze
 * merges with the source's buttons at FramePhase::AfterInput.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"

namespace platform {

Input::Input(Engine& engine) : EngineModule(engine) {}

// touches_ survives the switch, so a finger the new source does not report comes out as Ended in
// the next Sample.
void Input::SetSource(std::unique_ptr<InputSource> source) {
    external_ = std::move(source);
}

void Input::OnPhase(FramePhase phase) {
    if (phase == FramePhase::Input) Sample();
    if (phase == FramePhase::AfterInput) Freeze();
}

void Input::Sample() {
    InputSource& source = external_ ? *external_ : static_cast<InputSource&>(scripted_);
    InputFrame next = source.Sample(engine().time());

    std::vector<Touch> touches;
    for (const Touch& old : touches_)
        if (old.phase != TouchPhase::Ended && !next.Find(old.fingerId))
            touches.push_back({old.fingerId, old.position, {}, TouchPhase::Ended});
    for (const TouchPoint& t : next.touches) {
        bool seen = std::any_of(touches.begin(), touches.end(),
                                [&](const Touch& u) { return u.fingerId == t.id; });
        if (seen) continue;  // a source that lists an id twice: the first entry counts
        const Touch* old = FindTouch(t.id);
        // An id whose last entry was Ended is a new press, so it takes no delta from the old
        // position.
        if (old && old->phase != TouchPhase::Ended) {
            Vec2 d = t.position - old->position;
            bool moved = d.x != 0 || d.y != 0;
            touches.push_back(
                {t.id, t.position, d, moved ? TouchPhase::Moved : TouchPhase::Stationary});
        } else {
            touches.push_back({t.id, t.position, {}, TouchPhase::Began});
        }
    }
    std::sort(touches.begin(), touches.end(),
              [](const Touch& a, const Touch& b) { return a.fingerId < b.fingerId; });
    // The old list must stay until here, since the phases and deltas above come from it; FindTouch
    // sees the new frame from now on.
    touches_ = std::move(touches);
    frame_ = std::move(next);

    // Ended fingers leave before new ones join, so the front is the finger down longest. With 0
    // pressed before 1, lifting 0 makes 1 primary with its own delta, not a jump between the two.
    std::erase_if(downOrder_, [&](int id) {
        const Touch* t = FindTouch(id);
        return !t || t->phase == TouchPhase::Ended;
    });
    for (const Touch& t : touches_)
        if (t.phase == TouchPhase::Began) downOrder_.push_back(t.fingerId);
    const Touch* primary = downOrder_.empty() ? nullptr : FindTouch(downOrder_.front());
    pointerDelta_ = primary ? primary->deltaPosition : Vec2{};
    if (primary)
        pointerPosition_ = primary->position;
    else if (frame_.hover)
        pointerPosition_ = *frame_.hover;

    rawAxes_ = pointerDelta_ * axisScale;
    float dt = engine().time().unscaledDeltaTime();
    // The share depends on elapsed time, not frame count: smoothing 20 and dt 0.05 give 1 - e^-1,
    // about 0.63, and two steps of 0.025 cover the same distance. Negative smoothing counts as 0
    // and leaves the axes unchanged.
    float k = 1 - std::exp(-std::max(0.f, smoothing) * dt);
    smoothAxes_ = smoothAxes_ + (rawAxes_ - smoothAxes_) * k;
    // Saved before Freeze replaces held_; until then both lists match, so neither down nor up is
    // reported.
    previousHeld_ = held_;
}

void Input::Freeze() {
    held_ = frame_.heldButtons;
    for (auto& [name, area] : areas_) {
        if ((!area.pointers.empty() || area.pressedSinceFreeze) && !Contains(held_, name))
            held_.push_back(name);
        area.pressedSinceFreeze = false;
    }
}

void Input::PressButton(std::string_view name, int pointerId) {
    auto it = areas_.find(name);
    if (it == areas_.end()) it = areas_.emplace(std::string(name), Area{}).first;
    Area& area = it->second;
    if (std::find(area.pointers.begin(), area.pointers.end(), pointerId) == area.pointers.end())
        area.pointers.push_back(pointerId);
    area.pressedSinceFreeze = true;
}

// pressedSinceFreeze stays set, so a press and release between two freezes still counts as held
// once.
void Input::ReleaseButton(std::string_view name, int pointerId) {
    if (auto it = areas_.find(name); it != areas_.end()) std::erase(it->second.pointers, pointerId);
}

int Input::touchCount() const {
    return static_cast<int>(std::count_if(touches_.begin(), touches_.end(), [](const Touch& t) {
        return t.phase != TouchPhase::Ended;
    }));
}

const Touch* Input::FindTouch(int fingerId) const {
    for (const Touch& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

float Input::GetAxisRaw(std::string_view name) const {
    if (name == "Mouse X") return rawAxes_.x;
    if (name == "Mouse Y") return rawAxes_.y;
    // emplace succeeds only for a name not asked before, so polling an unknown axis logs one
    // warning.
    if (warnedAxes_.emplace(name).second)
        engine().log().Warningf("input: no axis named '{}'", name);
    return 0;
}

float Input::GetAxis(std::string_view name) const {
    if (name == "Mouse X") return smoothAxes_.x;
    if (name == "Mouse Y") return smoothAxes_.y;
    return GetAxisRaw(name);
}

bool Input::Contains(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool Input::GetButton(std::string_view name) const {
    return Contains(held_, name);
}
bool Input::GetButtonDown(std::string_view name) const {
    return Contains(held_, name) && !Contains(previousHeld_, name);
}
bool Input::GetButtonUp(std::string_view name) const {
    return !Contains(held_, name) && Contains(previousHeld_, name);
}

}  // namespace platform
