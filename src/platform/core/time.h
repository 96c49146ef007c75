// time.h: the engine clock. One per engine; advanced once per frame by the frame driver.
//
// Scaled time follows the global time scale (0 freezes it); unscaled ("real") time follows the
// driver: the wall clock in a window, a fixed step per frame in headless runs, which keeps tests
// and the autoplay bot deterministic.
#pragma once

#include <cstdint>

namespace platform {

class Time {
public:
    /// Seconds of scaled time in this frame (unscaled delta × time scale, capped).
    float deltaTime() const { return deltaTime_; }
    /// Seconds of unscaled time in this frame (capped by maximumDeltaTime).
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    /// Scaled seconds since the engine started.
    double time() const { return time_; }
    /// Unscaled seconds since the engine started.
    double unscaledTime() const { return unscaledTime_; }
    /// Alias of unscaledTime: the real-time clock the real-time waits count on.
    double realtimeSinceStartup() const { return unscaledTime_; }
    /// Frames begun since start; the first frame is 1.
    int64_t frameCount() const { return frameCount_; }

    float timeScale() const { return timeScale_; }
    /// Sets the global time scale (clamped to >= 0).
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

    /// Upper bound of one frame's delta, seconds.
    float maximumDeltaTime() const { return maximumDeltaTime_; }
    void SetMaximumDeltaTime(float seconds) { maximumDeltaTime_ = seconds; }

    /// Scaled seconds of one physics step (50 Hz).
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void SetFixedDeltaTime(float seconds) { fixedDeltaTime_ = seconds; }

    /// Begins a frame of `unscaledSeconds` real time. Called by the engine only.
    void BeginFrame(double unscaledSeconds);

private:
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    double time_ = 0;
    double unscaledTime_ = 0;
    int64_t frameCount_ = 0;
    float timeScale_ = 1;
    float maximumDeltaTime_ = 1.f / 3.f;
    float fixedDeltaTime_ = 0.02f;
};

}  // namespace platform
