/*
 * Holds answers in one locked list until both their time and their frame have come. Release moves
 * the due ones out under the lock, then posts or runs them after unlocking, so a running task can
 * call Schedule without deadlock.
 */
#include "platform/services/delivery_scheduler.h"

#include <algorithm>
#include <exception>

#include "platform/core/guarded_call.h"
#include "platform/core/task_thread.h"

namespace platform {

namespace {
// Frame deltas summed in floating point land a hair short of round due times (30 frames of 1/60
// give 0.49999...); an answer due within this much is due.
constexpr double kDueSlack = 1e-7;
}  // namespace

void DeliveryScheduler::Schedule(TaskThread* target, double dueRealTime, int64_t dueFrame,
                                 Task task) {
    std::lock_guard lock(mutex_);
    items_.push_back({dueRealTime, dueFrame, nextSeq_++, target, std::move(task)});
}

size_t DeliveryScheduler::Release(const ServiceClock& now) {
    std::vector<Item> due;
    {
        std::lock_guard lock(mutex_);
        auto isDue = [&](const Item& i) {
            // Both conditions must hold: at frame 30 an item due at frame 31 waits even if its
            // time has passed.
            return i.dueTime <= now.realTime + kDueSlack && i.dueFrame <= now.frame;
        };
        // Gathers due items at the tail, where they can be moved out and erased as one range.
        auto split = std::stable_partition(items_.begin(), items_.end(),
                                           [&](const Item& i) { return !isDue(i); });
        due.assign(std::make_move_iterator(split), std::make_move_iterator(items_.end()));
        items_.erase(split, items_.end());
    }
    std::sort(due.begin(), due.end(), [](const Item& a, const Item& b) {
        if (a.dueTime != b.dueTime) return a.dueTime < b.dueTime;
        if (a.dueFrame != b.dueFrame) return a.dueFrame < b.dueFrame;
        // std::sort is not stable, so the sequence number is what keeps ties in scheduling order.
        return a.seq < b.seq;
    });
    for (Item& item : due) {
        if (item.target) {
            item.target->Post(std::move(item.task));
            continue;
        }
        GuardedCall(item.task, [&](std::string_view what) {
            if (onMainFailure_) onMainFailure_(std::string(what));
        });
    }
    return due.size();
}

size_t DeliveryScheduler::pending() const {
    std::lock_guard lock(mutex_);
    return items_.size();
}

void DeliveryScheduler::Clear() {
    // Declared outside the locked block so that the tasks, and whatever they captured, are
    // destroyed after the mutex is released.
    std::vector<Item> dropped;
    {
        std::lock_guard lock(mutex_);
        dropped.swap(items_);
    }
}

}  // namespace platform
