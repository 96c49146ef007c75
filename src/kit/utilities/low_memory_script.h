// low_memory_script.h: frees memory when the system reports low memory: each notice asks for a
// full garbage collection. It listens from its first activation until it is destroyed.
#pragma once

#include "platform/engine/component.h"

namespace KorvaneMediation {

class LowMemoryScript : public platform::Component {
public:
    /// Runs a full garbage collection.
    void OptimizeOnLowMemory();

    void Awake() override;
    void OnDestroy() override;
    const platform::MethodTable& Methods() const override;

private:
    int listener_ = 0;
};

}  // namespace KorvaneMediation
