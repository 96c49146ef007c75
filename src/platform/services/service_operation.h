// service_operation.h: the result of a service call that completes later, for polling from a step
// routine (`co_await WaitUntil{[&] { return op->IsDone(); }}`).
//
// Completed once, from whichever thread the service answers on; read from the main thread. The
// done flag is published with release/acquire ordering so a reader that sees IsDone() also sees
// the result and the error.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

namespace platform {

template <class Result, class Error>
class ServiceOperation {
public:
    /// True once the service has answered (success or error).
    bool IsDone() const { return done_.load(std::memory_order_acquire); }
    /// The error, when the operation ended with one.
    std::optional<Error> error() const {
        std::lock_guard lock(mutex_);
        return error_;
    }
    /// The result, when the operation succeeded.
    std::optional<Result> result() const {
        std::lock_guard lock(mutex_);
        return result_;
    }

    /// Completes with success; later completions are ignored. Called by the service.
    void Succeed(Result result) {
        {
            std::lock_guard lock(mutex_);
            if (done_.load(std::memory_order_relaxed)) return;
            result_ = std::move(result);
        }
        done_.store(true, std::memory_order_release);
    }
    /// Completes with an error; later completions are ignored. Called by the service.
    void Fail(Error error) {
        {
            std::lock_guard lock(mutex_);
            if (done_.load(std::memory_order_relaxed)) return;
            error_ = std::move(error);
        }
        done_.store(true, std::memory_order_release);
    }

private:
    mutable std::mutex mutex_;
    std::atomic<bool> done_{false};
    std::optional<Result> result_;
    std::optional<Error> error_;
};

}  // namespace platform
