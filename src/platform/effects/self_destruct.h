// self_destruct.h: destroys its object a set time after the component is enabled.
//
// Effect and camera objects that should outlive their maker for a moment carry one; enabling it
// (or activating the object) starts the countdown, disabling it cancels the countdown.
#pragma once

#include "platform/engine/component.h"

namespace platform {

class SelfDestruct : public Component {
public:
    /// Seconds from enabling to destruction.
    float delay = 1;
    /// Counts real time instead of scaled time.
    bool useUnscaledTime = false;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void Update() override;

private:
    double dueAt_ = 0;
};

}  // namespace platform
