/*
 * Runs posted tasks on one lazily started thread, steered by three counters under mutex_: posted_
 * counts tasks queued, handedOver_ how far the thread may go, finished_ how far it got. Posting
 * raises the first, and the second too unless held; Run sleeps on wake_ until finished_ falls
 * behind handedOver_. Waiters sleep on idle_, and stopping_ releases both sides.
 */
#include "platform/core/task_thread.h"

#include <stdexcept>

#include "platform/core/guarded_call.h"

namespace platform {

TaskThread::TaskThread(std::string name, FailureHandler onFailure)
    : name_(std::move(name)), onFailure_(std::move(onFailure)) {}

TaskThread::~TaskThread() {
    Stop();
    if (thread_.joinable()) {
        if (IsCurrent())
            thread_.detach();
        else
            thread_.join();
    }
}

void TaskThread::Post(Task task) {
    PostWithCompletion(std::move(task));
}

std::future<void> TaskThread::PostWithCompletion(Task task) {
    std::packaged_task<void()> wrapped([this, task = std::move(task)] {
        std::exception_ptr failure;
        GuardedCall(task, [&](std::string_view what, const std::exception_ptr& error) {
            failure = error;
            if (onFailure_) onFailure_(name_, what);
        });
        // The handler has already been told; rethrowing lets packaged_task store the same
        // exception in the future.
        if (failure) std::rethrow_exception(failure);  // into the future
    });
    std::future<void> done = wrapped.get_future();
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return done;  // `wrapped` dies unrun: the future reports a broken promise
        queue_.push_back(std::move(wrapped));
        ++posted_;
        if (!held_) handedOver_ = posted_;
        // Stop moves thread_ out, so without the stopping_ check above a late post would start a
        // second thread here.
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
    return done;
}

void TaskThread::SetHeld(bool held) {
    {
        std::lock_guard lock(mutex_);
        held_ = held;
        if (!held_) handedOver_ = posted_;
    }
    wake_.notify_one();
}

bool TaskThread::held() const {
    std::lock_guard lock(mutex_);
    return held_;
}

void TaskThread::RunHeld() {
    RequireOtherThread("RunHeld");
    std::unique_lock lock(mutex_);
    // The target is fixed on entry. With three tasks held, posted_ and target are 3 and
    // handedOver_ rises from 0 to 3; a task posted by one of them becomes the fourth and stays
    // queued.
    const uint64_t target = posted_;
    if (target > handedOver_) handedOver_ = target;
    wake_.notify_one();
    idle_.wait(lock, [&] { return finished_ >= target || stopping_; });
}

void TaskThread::WaitIdle() {
    RequireOtherThread("WaitIdle");
    std::unique_lock lock(mutex_);
    // handedOver_ is read afresh at each wake-up, so tasks posted meanwhile outside held mode
    // lengthen the wait.
    idle_.wait(lock, [&] { return finished_ >= handedOver_ || stopping_; });
}

void TaskThread::Stop() {
    std::deque<std::packaged_task<void()>> dropped;
    std::thread joining;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        dropped.swap(queue_);
        finished_ += dropped.size();
        // A thread cannot join itself, so there the handle stays in thread_. Otherwise it is moved
        // out under the lock, and of two concurrent Stop calls just one joins.
        if (!IsCurrent()) joining = std::move(thread_);
    }
    wake_.notify_all();
    idle_.notify_all();
    if (joining.joinable()) joining.join();
    // `dropped` goes here, outside the lock: its futures report a broken promise.
}

bool TaskThread::IsCurrent() const {
    return threadId_.load(std::memory_order_acquire) == std::this_thread::get_id();
}

void TaskThread::RequireOtherThread(std::string_view what) const {
    if (IsCurrent())
        throw std::logic_error(std::string(what) + " called on the thread '" + name_ + "' itself");
}

void TaskThread::Run() {
    threadId_.store(std::this_thread::get_id(), std::memory_order_release);
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || (!queue_.empty() && finished_ < handedOver_); });
        if (stopping_) break;
        std::packaged_task<void()> task = std::move(queue_.front());
        queue_.pop_front();
        // Tasks run unlocked so that they can call Post, which takes the same mutex.
        lock.unlock();
        task();     // never throws: a failure goes to the handler and the future
        task = {};  // captured state dies on this thread, outside the lock
        ++tasksRun_;
        lock.lock();
        // Counted only after the task's captures are destroyed, so a woken waiter finds them gone
        // too.
        ++finished_;
        idle_.notify_all();
    }
}

}  // namespace platform
