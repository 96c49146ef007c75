/*
 * Exposes the persistent calls of each pointer event to scene files and, on Awake, logs the
 * bindings that cannot work.
 */
#include "platform/ui/event_trigger.h"

namespace platform {

void EventTrigger::Fields(FieldVisitor& v) {
    // These keys are the names scene files use, so renaming one loses existing bindings.
    v("pointerEnter", pointerEnter.persistentCalls());
    v("pointerExit", pointerExit.persistentCalls());
    v("pointerDown", pointerDown.persistentCalls());
    v("pointerUp", pointerUp.persistentCalls());
    v("pointerClick", pointerClick.persistentCalls());
    v("beginDrag", beginDrag.persistentCalls());
    v("drag", drag.persistentCalls());
    v("endDrag", endDrag.persistentCalls());
}

void EventTrigger::Awake() {
    // The names repeat the keys in Fields, so a logged problem points at the scene entry. An event
    // added to the class needs a line in both methods.
    ReportBindingProblems(*this, "pointerEnter", pointerEnter.persistentCalls());
    ReportBindingProblems(*this, "pointerExit", pointerExit.persistentCalls());
    ReportBindingProblems(*this, "pointerDown", pointerDown.persistentCalls());
    ReportBindingProblems(*this, "pointerUp", pointerUp.persistentCalls());
    ReportBindingProblems(*this, "pointerClick", pointerClick.persistentCalls());
    ReportBindingProblems(*this, "beginDrag", beginDrag.persistentCalls());
    ReportBindingProblems(*this, "drag", drag.persistentCalls());
    ReportBindingProblems(*this, "endDrag", endDrag.persistentCalls());
}

}  // namespace platform
