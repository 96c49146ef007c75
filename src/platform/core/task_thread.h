// task_thread.h: a real thread that runs posted tasks one at a time, in the order they were
// posted. The host's UI thread and each service stand-in's worker are one of these.
//
// Design:
// - The thread starts with the first task, so an engine whose threads are never used makes none.
// - A task that throws is reported once to the failure handler (through the guarded-call
//   helper) and the thread goes on; PostWithCompletion's future carries the same failure.
// - Held mode serves headless runs: posted tasks wait in the queue until RunHeld() hands over
//   every task queued so far and waits until they have run. Called at a fixed point of the
//   frame, it settles the work handed to the thread at deterministic game times, so a run
//   repeats exactly. Tasks posted while RunHeld runs wait for the next call.
// - Stop() lets the running task finish, drops the rest (their futures report a broken promise)
//   and joins; later posts are dropped. Called from the thread itself it only marks the thread
//   stopping; the destructor joins.
// - Tests never sleep: WaitIdle() blocks until every task handed over has run, tasks posted by
//   those tasks included.
// - Inline mode serves headless runs too, where every hand-off to a real thread would cost a
//   wake-up and, on a busy machine, a wait for a free CPU, frame after frame. An inline thread
//   has no thread of its own: a task handed over runs at once on the thread that hands it over
//   (a held thread's in RunHeld, WaitIdle runs what is left), one at a time and in posting order
//   as on a real one, and while it runs the task is on this thread as far as IsCurrent and
//   RunningInline can tell, so code that asks which thread it is on answers as with a real one.
//   A task posted to an inline thread that is already running further up the same stack waits
//   for the running task, as it would on a real thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace platform {

class TaskThread {
public:
    using Task = std::function<void()>;
    /// Gets the thread's name and the failure's text (called on the thread).
    using FailureHandler = std::function<void(const std::string& thread, std::string_view what)>;
    /// Where the tasks run: on a thread of the TaskThread's own, or on the caller (see above).
    enum class Mode { Real, Inline };

    explicit TaskThread(std::string name, FailureHandler onFailure = {}, Mode mode = Mode::Real);
    ~TaskThread();
    TaskThread(const TaskThread&) = delete;
    TaskThread& operator=(const TaskThread&) = delete;

    const std::string& name() const { return name_; }
    Mode mode() const { return mode_; }

    /// Queues a task (any thread); dropped once the thread is stopped.
    void Post(Task task);
    /// Queues a task; the future is ready when it has run (or carries what it threw).
    std::future<void> PostWithCompletion(Task task);

    /// While held, posted tasks wait until RunHeld hands them over.
    void SetHeld(bool held);
    bool held() const;
    /// Hands over every task queued so far and blocks until they have run. Not on the thread.
    void RunHeld();
    /// Blocks until every task handed over has run, including those they post. Not on the
    /// thread itself.
    void WaitIdle();

    /// Ends the thread after the running task; queued tasks are dropped, later posts too.
    void Stop();
    /// True on this thread (for an inline thread: inside one of its tasks).
    bool IsCurrent() const;
    /// The inline thread whose task is running on the calling thread, innermost first; nullptr
    /// outside inline tasks.
    static const TaskThread* RunningInline();
    /// Tasks run so far.
    int64_t tasksRun() const { return tasksRun_.load(); }

private:
    void Run();
    void RequireOtherThread(std::string_view what) const;
    /// Inline mode: runs the handed-over tasks on the calling thread until none is left, or
    /// waits while another thread does. Called with `lock` held; returns with it held.
    void RunHere(std::unique_lock<std::mutex>& lock);

    std::string name_;
    FailureHandler onFailure_;
    Mode mode_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::packaged_task<void()>> queue_;
    // Sequence counters: tasks run in posting order, so the front of the queue is task
    // `finished_`, and it may run once it is below `handedOver_`.
    uint64_t posted_ = 0, handedOver_ = 0, finished_ = 0;
    bool held_ = false;
    bool stopping_ = false;
    std::atomic<int64_t> tasksRun_{0};
    std::atomic<std::thread::id> threadId_{};
    std::thread thread_;
    // Inline mode: the thread running the tasks now (none: no task is running).
    std::thread::id inlineRunner_{};
};

}  // namespace platform
