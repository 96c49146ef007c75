// ui_thread.h: the host's UI thread: a real thread running posted tasks one at a time, in order.
//
// Design: tests never sleep to wait for it; DrainForTests waits on a condition until no task is
// queued or running, which also covers tasks posted by tasks. A task that throws is logged
// (the real platform would crash the app) and its failure reaches PostWithCompletion's future.
// Stop finishes the running task and drops the rest; their futures report a broken promise.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

namespace platform {

class Log;

class UiThread {
public:
    explicit UiThread(Log& log);
    ~UiThread();
    UiThread(const UiThread&) = delete;
    UiThread& operator=(const UiThread&) = delete;

    /// Queues a task (any thread); dropped once the thread is stopped.
    void Post(std::function<void()> task);
    /// Queues a task; the future is ready when it has run (or carries what it threw).
    std::future<void> PostWithCompletion(std::function<void()> task);
    /// True on the UI thread itself.
    bool IsCurrent() const { return std::this_thread::get_id() == thread_.get_id(); }
    /// Blocks until every task posted so far, and any they post, has run. Not on the UI thread.
    void DrainForTests();
    /// Ends the thread after the running task; later posts are dropped.
    void Stop();
    /// Tasks run so far.
    int64_t tasksRun() const { return tasksRun_.load(); }

private:
    void Run();

    Log& log_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    int64_t unfinished_ = 0;  // queued or running
    std::deque<std::packaged_task<void()>> queue_;
    bool stopping_ = false;
    std::atomic<int64_t> tasksRun_{0};
    std::thread thread_;  // last: everything above exists before the thread starts
};

}  // namespace platform
