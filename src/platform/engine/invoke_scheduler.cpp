/*
 * Keeps timed calls in one list and runs the due ones in scaled time. Schedule appends, Cancel
 * only marks, and Step alone erases, so the indices gathered for a pass hold even when a running
 * call schedules or cancels others.
 */
#include "platform/engine/invoke_scheduler.h"

#include <algorithm>
#include <exception>

#include "platform/core/guarded_call.h"
#include "platform/core/time.h"
#include "platform/engine/component.h"
#include "platform/engine/method_table.h"

namespace platform {

InvokeScheduler::InvokeScheduler(const Time& time, ErrorReporter onError)
    : time_(time), onError_(std::move(onError)) {}

void InvokeScheduler::Schedule(Component& target, const MethodEntry& method, double delay,
                               double rate) {
    // A negative delay counts as 0. The method entry is kept by pointer, so it must outlive the
    // call.
    calls_.push_back({&target, target.lifeToken(), &method, time_.time() + std::max(0.0, delay),
                      rate, nextSeq_++, false});
}

void InvokeScheduler::Cancel(const Component& target) {
    for (auto& c : calls_)
        if (c.target == &target) c.cancelled = true;
}

void InvokeScheduler::Cancel(const Component& target, std::string_view method) {
    for (auto& c : calls_)
        if (c.target == &target && c.method->name == method) c.cancelled = true;
}

bool InvokeScheduler::IsPending(const Component& target) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const Call& c) { return c.target == &target && Live(c); });
}

bool InvokeScheduler::IsPending(const Component& target, std::string_view method) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        return c.target == &target && c.method->name == method && Live(c);
    });
}

void InvokeScheduler::Step() {
    // At time scale 0 even overdue calls wait, but dead entries are still erased below.
    if (time_.timeScale() > 0) {
        const double now = time_.time();
        dueScratch_.clear();
        for (size_t i = 0; i < calls_.size(); ++i)
            if (Live(calls_[i]) && calls_[i].due <= now) dueScratch_.push_back(i);
        // Calls are appended in scheduling order, except repeating calls that keep their first
        // sequence number; sorting by it keeps "scheduled first, runs first".
        std::sort(dueScratch_.begin(), dueScratch_.end(),
                  [&](size_t a, size_t b) { return calls_[a].seq < calls_[b].seq; });
        for (size_t index : dueScratch_) {
            // Index stays valid: new calls are only appended during the pass.
            Call& c = calls_[index];
            // An earlier call in this pass may have cancelled this one.
            if (!Live(c)) continue;
            if (c.rate > 0) {
                // Counting from the due time avoids drift. With due 1.0, rate 0.5 and now 2.2, the
                // call runs once and is next due at 1.5, so it catches up one run per Step.
                c.due += c.rate;
            } else {
                c.cancelled = true;
            }
            // Copied out first, because the callback may schedule a call and reallocate the list,
            // leaving `c` dangling.
            Component* target = c.target;
            MethodThunk fn = c.method->call;
            GuardedCall([&] { fn(*target); },
                        [&](std::string_view what) { onError_(target, std::string(what)); });
        }
    }
    std::erase_if(calls_, [this](const Call& c) { return !Live(c); });
}

}  // namespace platform
