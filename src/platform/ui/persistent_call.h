// persistent_call.h: one binding of a UI event to a method by name, as written in scene files.
//
//     "onClick": [{"target": {"ref": "gm", "component": "GameManager"}, "method": "GotoNextLevel"},
//                 {"target": {"ref": "audio", "component": "Audio_Manager"},
//                  "method": "ClickSound", "string": "BuyBtnSound"},
//                 {"object": {"ref": "popup"}, "method": "SetActive", "bool": false}]
//
// The method comes from the target component's Methods() table. A method with a parameter gets
// the event's own value when the event carries one of that type (a slider's float, a toggle's
// bool, a text field's string) unless "fixed" is true; otherwise the record's "int", "float",
// "bool" or "string" argument. With "object" instead of "target" the call goes to the object
// itself; its one method is "SetActive" (bool).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/fields.h"
#include "platform/engine/method_table.h"
#include "platform/engine/ref.h"

namespace platform {

class Component;
class GameObject;

struct PersistentCall {
    Ref<Component> target;
    Ref<GameObject> object;
    std::string method;
    int intArgument = 0;
    float floatArgument = 0;
    bool boolArgument = false;
    std::string stringArgument;
    /// Pass the record's argument even when the event carries a value of the parameter's type.
    bool fixed = false;

    void Fields(FieldVisitor& v) {
        v("target", target);
        v("object", object);
        v("method", method);
        v("int", intArgument);
        v("float", floatArgument);
        v("bool", boolArgument);
        v("string", stringArgument);
        v("fixed", fixed);
    }

    /// Calls the method; false (and nothing happens) when the target is gone or lacks it.
    bool Invoke(const MethodArgument& eventValue = {}) const;
    /// Why the call cannot be made, or "" when it can.
    std::string Problem() const;
};

/// Logs, as errors of `owner`, every binding of `event` that cannot be called.
void ReportBindingProblems(const Component& owner, std::string_view event,
                           const std::vector<PersistentCall>& calls);

}  // namespace platform
