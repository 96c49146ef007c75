// guarded_call.h: the one way foreign code runs at a callback boundary (component lifecycle
// calls, timed calls, step routines, end-of-frame actions, tweens, listeners, thread tasks).
//
// Design: a boundary catches everything, not only standard exceptions, so no throw of any type
// escapes a frame or kills a thread; the failure is reported exactly once, with its text, and the
// caller goes on. Failure paths that belong to a caller (an error report with its own prefix)
// use the same helper, so they too never miss a non-standard throw. A report that throws in turn
// is dropped: there is nowhere left to report it.
//
//   platform::GuardedCall([&] { listener(value); },
//                         [&](std::string_view what) { log.Errorf("listener: {}", what); });
#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace platform {

/// Text of a caught failure: what() of a standard exception, the text of a thrown string or
/// C string, else "unknown exception".
std::string ExceptionText(const std::exception_ptr& error);

/// Runs `call`. If it throws anything, `report(text)` runs once and the result is false. A
/// report that also takes `const std::exception_ptr&` gets the failure itself as well (to hand
/// it on, as a future does).
template <class Call, class Report>
bool GuardedCall(Call&& call, Report&& report) noexcept {
    std::exception_ptr error;
    try {
        std::forward<Call>(call)();
        return true;
    } catch (...) {
        error = std::current_exception();
    }
    try {
        const std::string text = ExceptionText(error);
        if constexpr (std::is_invocable_v<Report&, std::string_view, const std::exception_ptr&>)
            report(std::string_view(text), error);
        else
            report(std::string_view(text));
    } catch (...) {
        // The report itself failed.
    }
    return false;
}

}  // namespace platform
