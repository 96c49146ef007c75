// animation_event.h: a call by method name at a moment of an animation, and its delivery.
//
// Events go to every component of the animated object, as timed calls do: a component that
// implements AnimationEventReceiver sees the event with its arguments first; otherwise a
// parameterless method of that name in its method table is called.
#pragma once

#include <string>
#include <vector>

namespace platform {

class GameObject;

struct AnimationEvent {
    /// Seconds into the clip or state.
    float time = 0;
    std::string function;
    int intParameter = 0;
    float floatParameter = 0;
    std::string stringParameter;
};

/// For components whose event handlers take the event's arguments.
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    /// True when the event was handled.
    virtual bool OnAnimationEvent(const AnimationEvent& event) = 0;
};

/// Delivers `event` to the components of `target`; false (with one warning) when none took it.
bool DeliverAnimationEvent(GameObject& target, const AnimationEvent& event);

/// The events with `from < time <= to` on a timeline of `length` seconds that wraps when
/// `wraps` (times are unwrapped: `to` may exceed `length` by many loops); events at 0 fire when
/// `from` is negative (the first step).
void CollectEvents(const std::vector<AnimationEvent>& events, double from, double to, double length,
                   bool wraps, std::vector<const AnimationEvent*>& out);

}  // namespace platform
