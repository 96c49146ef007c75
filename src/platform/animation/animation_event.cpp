/*
 * Picks the events a time step has passed and hands an event to the components of an object.
 */
#include "platform/animation/animation_event.h"

#include <cmath>

#include "platform/engine/engine.h"

namespace platform {

bool DeliverAnimationEvent(GameObject& target, const AnimationEvent& event) {
    // Handlers may add or remove components; walk a snapshot and skip the dead.
    std::vector<Ref<Component>> snapshot;
    for (auto& c : target.components())
        if (c->alive()) snapshot.push_back(RefTo(*c));
    bool handled = false;
    for (auto& ref : snapshot) {
        Component* c = ref.get();
        // An earlier handler may have destroyed or disabled this component, so both are tested
        // just before its turn.
        if (!c || !c->enabled()) continue;
        // A receiver that returns false is still tried through its method table below.
        if (auto* receiver = ComponentCast<AnimationEventReceiver>(c)) {
            if (receiver->OnAnimationEvent(event)) {
                handled = true;
                continue;
            }
        }
        if (c->Methods().Find(event.function)) {
            c->SendMessage(event.function);
            handled = true;
        }
    }
    if (!handled)
        target.engine().log().Warningf("animation event '{}' on '{}' has no receiver",
                                       event.function, target.name());
    return handled;
}

void CollectEvents(const std::vector<AnimationEvent>& events, double from, double to, double length,
                   bool wraps, std::vector<const AnimationEvent*>& out) {
    if (to < from || events.empty()) return;
    if (!wraps || length <= 0) {
        for (auto& e : events)
            if (e.time > from && e.time <= to) out.push_back(&e);
        return;
    }
    // Walk the loops that (from, to] touches, in order.
    double firstLoop = std::floor(std::max(from, 0.0) / length);
    // With length 2, an event at 0.5 and a step from 1.9 to 4.6, loop 0 gives 0.5 (already
    // passed), loop 1 gives 2.5 and loop 2 gives 4.5, so the event is collected twice.
    for (double loop = firstLoop; loop * length <= to; ++loop)
        for (auto& e : events) {
            double t = loop * length + e.time;
            if (t > from && t <= to) out.push_back(&e);
        }
}

}  // namespace platform
