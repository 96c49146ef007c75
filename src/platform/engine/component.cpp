/*
 * Forwards a component's calls to its object and to the engine's routine and timed-call services,
 * which keep the actual schedules. Timed calls and SendMessage both go through the table returned
 * by Methods(), so a type must override that to be callable by name. Most methods dereference
 * `object_` unchecked and need the component attached to an object first.
 */
#include "platform/engine/component.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace platform {

Transform& Component::transform() const {
    return object_->transform();
}
Engine& Component::engine() const {
    return object_->engine();
}
std::string_view Component::TypeName() const {
    return type_ ? std::string_view(type_->name) : "?";
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is kept even while the object is inactive, but the engine is told only when the
    // object is active.
    if (!object_ || !object_->activeInHierarchy()) return;
    if (enabled)
        engine().EnableComponent(*this);
    else
        engine().DisableComponent(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && object_ && object_->activeInHierarchy();
}

bool Component::CompareTag(std::string_view tag) const {
    return object_->CompareTag(tag);
}

RoutineId Component::StartCoroutine(Routine routine) {
    // Only the object's state counts here: a disabled component can still start a routine. A
    // refused routine is dropped and the caller gets a default id.
    if (!alive() || !object_->activeInHierarchy()) {
        engine().log().Warningf("{} on '{}': a routine cannot start while the object is inactive",
                                TypeName(), object_->name());
        return {};
    }
    return engine().routines().Start(*this, std::move(routine));
}

void Component::StopCoroutine(RoutineId id) {
    engine().routines().Stop(id);
}
void Component::StopAllCoroutines() {
    engine().routines().StopAll(*this);
}

void Component::Invoke(std::string_view method, float delaySeconds) {
    // A rate of 0 stands for a single call.
    InvokeRepeating(method, delaySeconds, 0);
}

void Component::InvokeRepeating(std::string_view method, float delaySeconds, float rateSeconds) {
    if (!alive()) return;
    // The name is resolved when scheduling, so an unknown one is logged at once and not after the
    // delay.
    const MethodEntry* entry = Methods().Find(method);
    if (!entry) {
        engine().log().Errorf("{} on '{}': no method '{}' to invoke", TypeName(), object_->name(),
                              method);
        return;
    }
    engine().invokes().Schedule(*this, *entry, delaySeconds, rateSeconds);
}

void Component::CancelInvoke() {
    engine().invokes().Cancel(*this);
}
void Component::CancelInvoke(std::string_view method) {
    engine().invokes().Cancel(*this, method);
}
bool Component::IsInvoking() const {
    return engine().invokes().IsPending(*this);
}
bool Component::IsInvoking(std::string_view method) const {
    return engine().invokes().IsPending(*this, method);
}

bool Component::SendMessage(std::string_view method) {
    const MethodEntry* entry = Methods().Find(method);
    if (!entry) return false;
    // Runs before SendMessage returns, whether or not the component is enabled.
    entry->call(*this);
    return true;
}

const MethodTable& Component::Methods() const {
    static const MethodTable empty;
    return empty;
}

}  // namespace platform
