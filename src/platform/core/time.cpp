/*
 * Caps each frame's real delta before scaling it: by default a 2 s stall adds 1/3 s, or 1/6 s at
 * scale 0.5.
 */
#include "platform/core/time.h"

#include <algorithm>

namespace platform {

void Time::BeginFrame(double unscaledSeconds) {
    ++frameCount_;
    double dt = std::clamp(unscaledSeconds, 0.0, static_cast<double>(maximumDeltaTime_));
    unscaledDeltaTime_ = static_cast<float>(dt);
    unscaledTime_ += dt;
    deltaTime_ = static_cast<float>(dt * timeScale_);
    time_ += deltaTime_;
}

}  // namespace platform
