/*
 * Runs a method bound by name in a scene file and explains bindings that cannot run. The target
 * component is tried first, and the object, which supports only SetActive, is used when there is
 * no target. Names are looked up on each call, and a failed lookup returns false without logging;
 * ReportBindingProblems is what makes such bindings visible.
 */
#include "platform/ui/persistent_call.h"

#include <fmt/format.h>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace platform {

namespace {

MethodParameter KindOf(const MethodArgument& v) {
    // The numbers are positions in the MethodArgument variant, so its alternatives must keep this
    // order.
    switch (v.index()) {
        case 1:
            return MethodParameter::Int;
        case 2:
            return MethodParameter::Float;
        case 3:
            return MethodParameter::Bool;
        case 4:
            return MethodParameter::String;
        default:
            return MethodParameter::None;
    }
}

}  // namespace

// An empty result means the binding can run. The order of checks must follow Invoke, or the report
// would describe a different path from the one taken.
std::string PersistentCall::Problem() const {
    if (method.empty()) return "no method named";
    if (Component* c = target.get()) {
        if (!c->Methods().Find(method))
            return fmt::format("{} has no method '{}'", c->TypeName(), method);
        return "";
    }
    if (object.get()) {
        if (method != "SetActive") return fmt::format("objects have no method '{}'", method);
        return "";
    }
    return "no target";
}

bool PersistentCall::Invoke(const MethodArgument& eventValue) const {
    if (Component* c = target.get()) {
        const MethodEntry* entry = c->Methods().Find(method);
        if (!entry) return false;
        // A method without a parameter ignores both the event value and the stored arguments.
        if (entry->parameter == MethodParameter::None || !entry->callWith) {
            entry->call(*c);
            return true;
        }
        // The kinds must match exactly, with no conversion: an Int event bound to a Float method
        // passes floatArgument, not the event's number.
        if (!fixed && KindOf(eventValue) == entry->parameter) {
            entry->callWith(*c, eventValue);
            return true;
        }
        switch (entry->parameter) {
            case MethodParameter::Int:
                entry->callWith(*c, intArgument);
                break;
            case MethodParameter::Float:
                entry->callWith(*c, floatArgument);
                break;
            case MethodParameter::Bool:
                entry->callWith(*c, boolArgument);
                break;
            case MethodParameter::String:
                entry->callWith(*c, stringArgument);
                break;
            case MethodParameter::None:
                break;
        }
        return true;
    }
    if (GameObject* o = object.get()) {
        if (method != "SetActive") return false;
        // A toggle-like event carrying a bool can drive the active state directly; a fixed binding
        // or another kind of event uses boolArgument.
        bool active = !fixed && KindOf(eventValue) == MethodParameter::Bool
                          ? std::get<bool>(eventValue)
                          : boolArgument;
        o->SetActive(active);
        return true;
    }
    return false;
}

void ReportBindingProblems(const Component& owner, std::string_view event,
                           const std::vector<PersistentCall>& calls) {
    for (size_t i = 0; i < calls.size(); ++i) {
        std::string problem = calls[i].Problem();
        if (problem.empty()) continue;
        // Logs every bad entry with its index and carries on, for example "Button on 'Play':
        // onClick[0]: no target".
        owner.engine().log().Errorf("{} on '{}': {}[{}]: {}", owner.TypeName(),
                                    owner.gameObject().name(), event, i, problem);
    }
}

}  // namespace platform
