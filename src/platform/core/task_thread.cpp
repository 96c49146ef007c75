#include "platform/core/task_thread.h"

#include <stdexcept>
#include <utility>

#include "platform/core/guarded_call.h"

namespace platform {

namespace {
// The inline thread whose task runs on this thread now (the innermost one).
thread_local const TaskThread* tlRunningInline = nullptr;
}  // namespace

TaskThread::TaskThread(std::string name, FailureHandler onFailure, Mode mode)
    : name_(std::move(name)), onFailure_(std::move(onFailure)), mode_(mode) {}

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
        if (failure) std::rethrow_exception(failure);  // into the future
    });
    std::future<void> done = wrapped.get_future();
    std::unique_lock lock(mutex_);
    if (stopping_) return done;  // `wrapped` dies unrun: the future reports a broken promise
    queue_.push_back(std::move(wrapped));
    ++posted_;
    if (!held_) handedOver_ = posted_;
    if (mode_ == Mode::Inline) {
        // Whoever runs the thread's tasks now (further up this stack, or another thread) runs
        // this one after them.
        if (!held_ && inlineRunner_ == std::thread::id{}) RunHere(lock);
        return done;
    }
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    lock.unlock();
    wake_.notify_one();
    return done;
}

void TaskThread::SetHeld(bool held) {
    std::unique_lock lock(mutex_);
    held_ = held;
    if (!held_) handedOver_ = posted_;
    if (mode_ == Mode::Inline) {
        if (finished_ < handedOver_ && !stopping_ && inlineRunner_ == std::thread::id{})
            RunHere(lock);
        return;
    }
    lock.unlock();
    wake_.notify_one();
}

bool TaskThread::held() const {
    std::lock_guard lock(mutex_);
    return held_;
}

void TaskThread::RunHeld() {
    RequireOtherThread("RunHeld");
    std::unique_lock lock(mutex_);
    const uint64_t target = posted_;
    if (finished_ >= target || stopping_) return;  // nothing queued: no wake-up
    if (target > handedOver_) handedOver_ = target;
    if (mode_ == Mode::Inline) {
        while (finished_ < target && !stopping_)
            RunHere(lock);
        return;
    }
    wake_.notify_one();
    idle_.wait(lock, [&] { return finished_ >= target || stopping_; });
}

void TaskThread::WaitIdle() {
    RequireOtherThread("WaitIdle");
    std::unique_lock lock(mutex_);
    if (mode_ == Mode::Inline) {
        while (finished_ < handedOver_ && !stopping_)
            RunHere(lock);
        return;
    }
    idle_.wait(lock, [&] { return finished_ >= handedOver_ || stopping_; });
}

void TaskThread::Stop() {
    std::deque<std::packaged_task<void()>> dropped;
    std::thread joining;
    {
        std::unique_lock lock(mutex_);
        stopping_ = true;
        dropped.swap(queue_);
        finished_ += dropped.size();
        if (!IsCurrent()) joining = std::move(thread_);
        // An inline task running on another thread finishes first, as a real thread's would.
        const std::thread::id me = std::this_thread::get_id();
        idle_.wait(lock, [&] { return inlineRunner_ == std::thread::id{} || inlineRunner_ == me; });
    }
    wake_.notify_all();
    idle_.notify_all();
    if (joining.joinable()) joining.join();
    // `dropped` goes here, outside the lock: its futures report a broken promise.
}

bool TaskThread::IsCurrent() const {
    if (mode_ == Mode::Inline) return tlRunningInline == this;
    return tlRunningInline == nullptr &&
           threadId_.load(std::memory_order_acquire) == std::this_thread::get_id();
}

const TaskThread* TaskThread::RunningInline() {
    return tlRunningInline;
}

void TaskThread::RequireOtherThread(std::string_view what) const {
    if (IsCurrent())
        throw std::logic_error(std::string(what) + " called on the thread '" + name_ + "' itself");
}

void TaskThread::RunHere(std::unique_lock<std::mutex>& lock) {
    const std::thread::id me = std::this_thread::get_id();
    if (inlineRunner_ == me)
        throw std::logic_error("thread '" + name_ +
                               "' waited for inside one of its own tasks (further up the stack)");
    if (inlineRunner_ != std::thread::id{}) {
        // Another thread runs the tasks; it goes on until none handed over is left.
        idle_.wait(lock, [&] { return inlineRunner_ == std::thread::id{}; });
        return;
    }
    inlineRunner_ = me;
    while (!stopping_ && finished_ < handedOver_ && !queue_.empty()) {
        std::packaged_task<void()> task = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        const TaskThread* outer = std::exchange(tlRunningInline, this);
        task();  // never throws: a failure goes to the handler and the future
        task = {};
        tlRunningInline = outer;
        ++tasksRun_;
        lock.lock();
        ++finished_;
    }
    inlineRunner_ = {};
    idle_.notify_all();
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
