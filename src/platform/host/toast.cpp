/*
 * Works out which recorded toast is visible at a given time by replaying the queue from its start.
 */
#include "platform/host/toast.h"

#include <algorithm>

namespace platform {

double ToastSeconds(ToastDuration duration) {
    return duration == ToastDuration::Long ? 3.5 : 2.0;
}

std::optional<ToastRecord> ToastOnScreen(const std::vector<ToastRecord>& toasts, double now) {
    double previousEnd = 0;
    for (const ToastRecord& t : toasts) {
        // Two Short toasts posted at 1.0 and 1.5 run from 1 to 3 and from 3 to 5; at exactly 3.0
        // the second shows.
        const double start = std::max(t.postedAt, previousEnd);
        const double end = start + ToastSeconds(t.duration);
        // Start times never decrease, so no later toast can be showing either.
        if (start > now) return std::nullopt;
        if (now < end) return t;
        previousEnd = end;
    }
    return std::nullopt;
}

}  // namespace platform
