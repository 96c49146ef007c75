// invoke_scheduler.h: timed calls by method name, in scaled time.
//
// Calls never fire while the time scale is 0. Calls that are due in the same frame run in the
// order they were scheduled. They survive disabling the component and end with its object.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Component;
class Time;
struct MethodEntry;

class InvokeScheduler {
public:
    using ErrorReporter = std::function<void(Component* target, const std::string& what)>;

    InvokeScheduler(const Time& time, ErrorReporter onError);

    /// Schedules `method` on `target` after `delay` scaled seconds; repeats every `rate` seconds
    /// when rate > 0.
    void Schedule(Component& target, const MethodEntry& method, double delay, double rate = 0);
    void Cancel(const Component& target);
    void Cancel(const Component& target, std::string_view method);
    bool IsPending(const Component& target) const;
    bool IsPending(const Component& target, std::string_view method) const;
    size_t size() const { return calls_.size(); }

    /// Runs every call that is due now.
    void Step();

private:
    struct Call {
        Component* target;
        std::weak_ptr<const char> alive;
        const MethodEntry* method;
        double due;
        double rate;
        uint64_t seq;
        bool cancelled;
    };
    bool Live(const Call& c) const { return !c.cancelled && !c.alive.expired(); }

    const Time& time_;
    ErrorReporter onError_;
    std::vector<Call> calls_;
    std::vector<size_t> dueScratch_;
    uint64_t nextSeq_ = 1;
};

}  // namespace platform
