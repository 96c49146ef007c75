/*
 * Runs posted tasks one by one on a thread of its own. Posting wraps a task so that its failure is
 * logged and stored in a future, then queues it for Run. `mutex_` guards the queue, the stop flag
 * and `unfinished_`, which counts queued and running tasks and is what DrainForTests waits on.
 */
#include "platform/host/ui_thread.h"

#include <stdexcept>

#include "platform/core/log.h"

namespace platform {

UiThread::UiThread(Log& log) : log_(log), thread_([this] { Run(); }) {}

UiThread::~UiThread() {
    Stop();
}

void UiThread::Post(std::function<void()> task) {
    // The discarded future comes from a packaged_task, so destroying it does not block.
    PostWithCompletion(std::move(task));
}

std::future<void> UiThread::PostWithCompletion(std::function<void()> task) {
    std::packaged_task<void()> wrapped([this, task = std::move(task)] {
        try {
            task();
        } catch (const std::exception& e) {
            log_.Errorf("UI thread: uncaught exception: {}", e.what());
            throw;
        } catch (...) {
            log_.Error("UI thread: uncaught exception");
            throw;
        }
    });
    std::future<void> done = wrapped.get_future();
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return done;  // `wrapped` dies unrun: the future reports a broken promise
        queue_.push_back(std::move(wrapped));
        // Raised under the same lock as the push, so a task posted by a running task keeps the
        // count above zero and the drain waiting.
        ++unfinished_;
    }
    wake_.notify_one();
    return done;
}

void UiThread::DrainForTests() {
    if (IsCurrent()) throw std::logic_error("DrainForTests called on the UI thread itself");
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return unfinished_ == 0 || stopping_; });
}

void UiThread::Stop() {
    // Declared outside the locked block so that the dropped tasks, and whatever they captured, are
    // destroyed after the mutex is released.
    std::deque<std::packaged_task<void()>> dropped;
    {
        std::lock_guard lock(mutex_);
        if (stopping_ && !thread_.joinable()) return;
        stopping_ = true;
        dropped.swap(queue_);
        // With one task running and three queued, the count goes from 4 to 1; Run takes off the
        // last one when the running task ends.
        unfinished_ -= static_cast<int64_t>(dropped.size());
    }
    wake_.notify_one();
    idle_.notify_all();
    // A task may call Stop itself, and a thread cannot join itself.
    if (thread_.joinable() && !IsCurrent()) thread_.join();
}

void UiThread::Run() {
    for (;;) {
        std::packaged_task<void()> task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            task = std::move(queue_.front());
            queue_.pop_front();
        }
        // Run without the lock, so the task can post more work.
        task();  // a throwing task stores its failure in its future
        ++tasksRun_;
        std::lock_guard lock(mutex_);
        if (--unfinished_ == 0) idle_.notify_all();
    }
}

}  // namespace platform
