// delivery_scheduler.h: answers waiting for their due time, released once per frame.
//
// A stand-in schedules each answer with its due engine real time and frame, for a worker or for
// the main thread. The Services module calls Release at FramePhase::AfterUpdate: every answer due
// by then goes, in due order (ties in scheduling order), to its worker; main-thread answers run
// inline. Answers scheduled while Release runs wait for the next Release, so an answer never runs
// inside the call that caused it and chains of continuations advance one frame per step.
// Schedule is thread-safe; Release runs on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

class TaskThread;

/// The engine's clock as the services read it (a snapshot taken on the main thread).
struct ServiceClock {
    /// Scaled seconds.
    double gameTime = 0;
    /// Unscaled seconds.
    double realTime = 0;
    int64_t frame = 0;
};

class DeliveryScheduler {
public:
    using Task = std::function<void()>;
    using FailureHandler = std::function<void(const std::string& what)>;

    explicit DeliveryScheduler(FailureHandler onMainFailure = {})
        : onMainFailure_(std::move(onMainFailure)) {}

    /// Queues `task` for `target` (nullptr: the main thread), due at `dueRealTime` and
    /// `dueFrame`.
    void Schedule(TaskThread* target, double dueRealTime, int64_t dueFrame, Task task);
    /// Hands every answer due at `now` to its thread; returns how many.
    size_t Release(const ServiceClock& now);
    /// Answers not yet released.
    size_t pending() const;
    /// Drops every answer not yet released.
    void Clear();

private:
    struct Item {
        double dueTime;
        int64_t dueFrame;
        uint64_t seq;
        TaskThread* target;
        Task task;
    };
    mutable std::mutex mutex_;
    std::vector<Item> items_;
    uint64_t nextSeq_ = 0;
    FailureHandler onMainFailure_;
};

}  // namespace platform
