// routine.h: step routines as C++20 coroutines, hosted on a component.
//
//     Routine Countdown() {
//         co_await WaitForSeconds{1.0f};        // scaled seconds
//         co_await WaitForSecondsRealtime{0.5f}; // real seconds, ignores the time scale
//         co_await NextFrame{};
//         co_await WaitUntil{[this] { return ready; }};  // capture pointers/references only
//         co_await Child();                      // runs a nested routine to its end
//     }
//     StartCoroutine(Countdown());
//
// A started routine runs at once up to its first wait (as the engine does). Waits are resumed in
// the routine phase of the frame (see engine.h for the frame order), oldest routine first. The
// wait objects only hold a duration: every co_await makes its own awaiter that counts from the
// moment it started waiting, so one shared wait object serves many routines at once. Stopping a
// routine destroys its frame, running the destructors of its locals.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace platform {

class RoutineScheduler;
struct RoutineRecord;

/// The return type of every step routine.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        RoutineRecord* record = nullptr;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    /// Gives up ownership of the coroutine frame (to the scheduler).
    Handle Release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

    // Awaiting a Routine runs it as a nested routine of the same host.
    bool await_ready() const noexcept { return !handle_; }
    void await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

/// Identifies a started routine for StopCoroutine; reads as finished once it has ended.
struct RoutineId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(RoutineId, RoutineId) = default;
};

/// Waits a number of scaled seconds; 0 resumes on the next frame. Never ends at time scale 0.
struct WaitForSeconds {
    float seconds = 0;
    auto operator co_await() const;
};

/// Waits a number of unscaled (real) seconds, whatever the time scale.
struct WaitForSecondsRealtime {
    float seconds = 0;
    auto operator co_await() const;
};

/// Resumes on the next frame.
struct NextFrame {
    auto operator co_await() const;
};

/// Resumes at the end of this frame, after LateUpdate.
struct WaitForEndOfFrame {
    auto operator co_await() const;
};

namespace detail {
template <class F>
struct PredicateAwaiter;
}

/// Resumes once the predicate holds; tested once per frame from the next frame on.
/// The predicate must be trivially destructible (capture pointers or references, e.g. `[this]`
/// or `[&]`): GCC 12 may destroy the operand of co_await twice, which is harmless only then.
template <class F>
struct WaitUntil {
    static_assert(std::is_trivially_destructible_v<F>,
                  "capture only pointers or references in a WaitUntil predicate");
    F predicate;
    auto operator co_await() const { return detail::PredicateAwaiter<F>{&predicate, false}; }
};
template <class F>
WaitUntil(F) -> WaitUntil<F>;

/// Resumes once the predicate is false; same rules as WaitUntil.
template <class F>
struct WaitWhile {
    static_assert(std::is_trivially_destructible_v<F>,
                  "capture only pointers or references in a WaitWhile predicate");
    F predicate;
    auto operator co_await() const { return detail::PredicateAwaiter<F>{&predicate, true}; }
};
template <class F>
WaitWhile(F) -> WaitWhile<F>;

enum class WaitKind : uint8_t { NextFrame, ScaledSeconds, RealSeconds, EndOfFrame, Until, Child };

/// What a suspended routine waits for; filled by the awaiters.
struct WaitRequest {
    WaitKind kind = WaitKind::NextFrame;
    double seconds = 0;
    std::function<bool()> predicate;
    bool invert = false;
};

namespace detail {
/// Registers the wait with the routine's scheduler. Defined in routine_scheduler.cpp.
void SuspendOn(Routine::Handle h, WaitRequest request);

// Awaiters hold no owning members, so a doubly destroyed temporary (see WaitUntil) is harmless;
// the predicate is copied into the scheduler's record when the routine suspends.
struct WaitAwaiter {
    WaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { SuspendOn(h, WaitRequest{kind, seconds, {}, false}); }
    void await_resume() const noexcept {}
};

template <class F>
struct PredicateAwaiter {
    const F* predicate;
    bool invert;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        SuspendOn(h, WaitRequest{WaitKind::Until, 0, std::function<bool()>(*predicate), invert});
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

inline auto WaitForSeconds::operator co_await() const {
    return detail::WaitAwaiter{WaitKind::ScaledSeconds, seconds};
}
inline auto WaitForSecondsRealtime::operator co_await() const {
    return detail::WaitAwaiter{WaitKind::RealSeconds, seconds};
}
inline auto NextFrame::operator co_await() const {
    return detail::WaitAwaiter{WaitKind::NextFrame, 0};
}
inline auto WaitForEndOfFrame::operator co_await() const {
    return detail::WaitAwaiter{WaitKind::EndOfFrame, 0};
}

}  // namespace platform
