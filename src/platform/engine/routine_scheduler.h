// routine_scheduler.h: runs the step routines of every component.
//
// Records are kept in start order and resumed oldest first, so runs are repeatable. A routine
// started during a pass is not looked at again in that pass. A routine that stops itself (or its
// host) keeps running up to its next wait; its frame is destroyed after it suspends. Failures
// inside a routine end that routine only and are reported through the engine log.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

namespace platform {

class Time;
class Component;

struct RoutineRecord {
    RoutineId id;
    Component* host = nullptr;
    std::weak_ptr<const char> hostAlive;
    Routine::Handle handle;
    WaitRequest wait;
    double waitStart = 0;
    int64_t waitFrame = 0;
    RoutineRecord* parent = nullptr;  // the routine awaiting this one, if nested
    RoutineRecord* child = nullptr;   // the nested routine this one awaits
    bool finished = false;
    bool running = false;
};

enum class RoutinePhase { Update, EndOfFrame };

class RoutineScheduler {
public:
    using ErrorReporter = std::function<void(Component* host, const std::string& what)>;

    RoutineScheduler(const Time& time, ErrorReporter onError);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Starts `routine` on `host` and runs it up to its first wait.
    RoutineId Start(Component& host, Routine routine);
    void Stop(RoutineId id);
    void StopAll(const Component& host);
    /// True while the routine has not ended.
    bool IsRunning(RoutineId id) const;
    /// Number of live routines hosted on `host`.
    size_t CountFor(const Component& host) const;
    /// Number of routines that have not ended.
    size_t size() const;

    /// Resumes every routine whose wait is over for this phase.
    void Step(RoutinePhase phase);

    // Used by the awaiters.
    void Suspend(RoutineRecord& record, WaitRequest request);
    bool StartChild(RoutineRecord& parent, Routine::Handle child);

private:
    RoutineRecord* Find(RoutineId id) const;
    bool Ready(RoutineRecord& r, RoutinePhase phase);
    void Resume(RoutineRecord& r);
    void Finish(RoutineRecord& r);
    RoutineRecord& Add(Component& host, Routine::Handle handle);
    void Compact();

    const Time& time_;
    ErrorReporter onError_;
    std::vector<std::unique_ptr<RoutineRecord>> records_;
    uint64_t nextId_ = 1;
    int stepping_ = 0;
    bool needsCompact_ = false;
};

}  // namespace platform
