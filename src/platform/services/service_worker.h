// service_worker.h: one thread of a stand-in, on which its answers run (as a real SDK calls back
// on a thread of its own).
//
// Tasks run one at a time, in the order they were posted. The thread starts with the first task,
// so an engine whose services are never used makes no threads. A task that throws is reported to
// the failure handler and the worker goes on. Stop() drops what is queued and joins.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "platform/services/call_log.h"

namespace platform {

class ServiceWorker {
public:
    using Task = std::function<void()>;
    using FailureHandler = std::function<void(const std::string& worker, const std::string& what)>;

    ServiceWorker(std::string name, ThreadKind kind, FailureHandler onFailure);
    ~ServiceWorker();
    ServiceWorker(const ServiceWorker&) = delete;
    ServiceWorker& operator=(const ServiceWorker&) = delete;

    const std::string& name() const { return name_; }
    ThreadKind kind() const { return kind_; }

    /// Queues a task; ignored after Stop.
    void Post(Task task);
    /// Blocks until every task posted before the call has finished. Must not be called from the
    /// worker itself.
    void WaitIdle();
    /// Drops queued tasks, lets the running one finish and joins the thread.
    void Stop();
    /// Whether the calling thread is this worker's thread.
    bool IsCurrentThread() const;

private:
    void Run();

    std::string name_;
    ThreadKind kind_;
    FailureHandler onFailure_;
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Task> queue_;
    uint64_t posted_ = 0, finished_ = 0;
    bool stopping_ = false;
    std::thread thread_;
    std::atomic<std::thread::id> threadId_{};
};

}  // namespace platform
