/*
 * Ties a low-memory listener to the component's lifetime: Awake registers it, OnDestroy removes
 * it, and a notice in between requests a garbage collection.
 */
#include "kit/utilities/low_memory_script.h"

#include "platform/device/device.h"
#include "platform/engine/engine.h"

namespace KorvaneMediation {

void LowMemoryScript::Awake() {
    // The listener holds a Ref: a notice delivered after the object is gone does nothing.
    listener_ =
        engine().Module<platform::Device>().AddLowMemoryListener([self = platform::RefTo(*this)] {
            if (LowMemoryScript* script = self.get()) script->OptimizeOnLowMemory();
        });
}

void LowMemoryScript::OnDestroy() {
    // A handle of 0 means nothing was registered, so there is nothing to remove.
    if (listener_) engine().Module<platform::Device>().RemoveLowMemoryListener(listener_);
    listener_ = 0;
}

void LowMemoryScript::OptimizeOnLowMemory() {
    engine().Module<platform::Device>().RequestGarbageCollection();
}

const platform::MethodTable& LowMemoryScript::Methods() const {
    // Built on the first call and shared by all instances.
    static const platform::MethodTable table{{
        platform::Method<&LowMemoryScript::OptimizeOnLowMemory>("OptimizeOnLowMemory"),
    }};
    return table;
}

}  // namespace KorvaneMediation
