// toast.h: short on-screen notices as the host records them, and which one is on screen.
//
// Toasts queue like the platform's: each shows for its duration after the previous one ended.
// The model only records them; a window draws ToastOnScreen.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class ToastDuration { Short, Long };

/// Seconds a toast stays up: 2 for Short, 3.5 for Long.
double ToastSeconds(ToastDuration duration);

struct ToastRecord {
    std::string text;
    ToastDuration duration = ToastDuration::Short;
    /// Unscaled engine seconds when it was posted.
    double postedAt = 0;
};

/// The toast visible at unscaled time `now`, given every toast in posting order.
std::optional<ToastRecord> ToastOnScreen(const std::vector<ToastRecord>& toasts, double now);

}  // namespace platform
