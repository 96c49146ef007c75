// frame_driver.h: where each frame's real-time delta comes from.
//
// Headless runs, tests and the autoplay bot use a fixed step, so every run with the same seed and
// inputs is the same run; the window uses the wall clock.
#pragma once

#include <chrono>

namespace platform {

class FrameDriver {
public:
    virtual ~FrameDriver() = default;
    /// Seconds of real time the next frame covers.
    virtual double NextDelta() = 0;
};

/// 1/fps seconds per frame, always.
class FixedStepDriver final : public FrameDriver {
public:
    explicit FixedStepDriver(double fps = 60.0) : step_(fps > 0 ? 1.0 / fps : 1.0 / 60.0) {}
    double NextDelta() override { return step_; }

private:
    double step_;
};

/// The wall-clock time since the previous frame (the first frame counts from construction).
class RealTimeDriver final : public FrameDriver {
public:
    RealTimeDriver() : last_(std::chrono::steady_clock::now()) {}
    double NextDelta() override {
        auto now = std::chrono::steady_clock::now();
        double dt = std::chrono::duration<double>(now - last_).count();
        last_ = now;
        return dt;
    }

private:
    std::chrono::steady_clock::time_point last_;
};

}  // namespace platform
