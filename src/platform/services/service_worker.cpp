/*
 * Runs posted tasks on one lazily started thread. Post, WaitIdle, Stop and Run share the queue and
 * counters under one mutex, which Run releases while a task executes, so a task may itself post.
 */
#include "platform/services/service_worker.h"

#include <exception>

namespace platform {

ServiceWorker::ServiceWorker(std::string name, ThreadKind kind, FailureHandler onFailure)
    : name_(std::move(name)), kind_(kind), onFailure_(std::move(onFailure)) {}

ServiceWorker::~ServiceWorker() {
    Stop();
}

void ServiceWorker::Post(Task task) {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    queue_.push_back(std::move(task));
    ++posted_;
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    wake_.notify_one();
}

void ServiceWorker::WaitIdle() {
    std::unique_lock lock(mutex_);
    // With 5 posted and 3 finished, this waits for 5; tasks posted later don't prolong it.
    const uint64_t target = posted_;
    idle_.wait(lock, [&] { return finished_ >= target || stopping_; });
}

void ServiceWorker::Stop() {
    std::thread joining;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Dropped tasks count as finished, which keeps the two counters consistent.
        finished_ += queue_.size();
        queue_.clear();
        // Joined only after the lock is released, since Run needs the mutex to exit. A second Stop
        // finds no thread to join.
        joining = std::move(thread_);
    }
    wake_.notify_all();
    idle_.notify_all();
    if (joining.joinable()) joining.join();
}

bool ServiceWorker::IsCurrentThread() const {
    return threadId_.load(std::memory_order_acquire) == std::this_thread::get_id();
}

void ServiceWorker::Run() {
    threadId_.store(std::this_thread::get_id(), std::memory_order_release);
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (stopping_) break;
        Task task = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        try {
            task();
        } catch (const std::exception& e) {
            if (onFailure_) onFailure_(name_, e.what());
        } catch (...) {
            if (onFailure_) onFailure_(name_, "unknown exception");
        }
        task = nullptr;  // captured state dies on this thread, outside the lock
        lock.lock();
        ++finished_;
        idle_.notify_all();
    }
}

}  // namespace platform
