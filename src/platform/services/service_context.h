// service_context.h: what every stand-in shares: the clock snapshot, the threads, the scheduler,
// the call log, the outbox, the masker, the application preferences, the settings and the
// reachability timeline. Owned by the Services module; stand-ins hold a reference.
//
// The clock is a snapshot the module refreshes on the main thread at the start of each frame, so
// a call from any thread reads a consistent game time without touching the engine.
#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/task_thread.h"
#include "platform/services/application_preferences.h"
#include "platform/services/call_control.h"
#include "platform/services/call_log.h"
#include "platform/services/delivery_scheduler.h"
#include "platform/services/outbox.h"
#include "platform/services/reachability.h"
#include "platform/services/secret.h"
#include "platform/services/service_settings.h"

namespace platform {

class Log;

class ServiceContext {
public:
    /// `dataDir` empty keeps the outbox and the application preferences in memory; the workers
    /// are TaskThreads of `workerMode`.
    ServiceContext(Log& log, const std::filesystem::path& dataDir, ServiceSettings settings,
                   TaskThread::Mode workerMode = TaskThread::Mode::Real);
    ~ServiceContext();
    ServiceContext(const ServiceContext&) = delete;
    ServiceContext& operator=(const ServiceContext&) = delete;

    // Clock.
    void SetClock(const ServiceClock& clock);
    ServiceClock now() const;
    /// Milliseconds since the Unix epoch on the stand-ins' notional wall clock: a fixed start plus
    /// engine real time, so runs repeat exactly.
    int64_t EpochMilliseconds() const;

    // Threads.
    /// A new worker thread owned by the context (started on its first task).
    TaskThread& CreateWorker(std::string name, ThreadKind kind = ThreadKind::Service);
    /// A thread owned elsewhere (the host's UI thread) that answers may go to: the call records
    /// name it as `kind` and Quiesce waits for it. It must outlive every delivery to it.
    void AdoptThread(TaskThread& thread, ThreadKind kind);
    ThreadKind CurrentThread() const;
    /// Runs `task` on `target` (nullptr: the main thread) once `latency` has passed. Ignored
    /// after Shutdown.
    void Deliver(TaskThread* target, Latency latency, DeliveryScheduler::Task task);
    /// Releases the due answers (main thread, AfterUpdate).
    size_t Release();
    /// Waits until every released answer has run.
    void Quiesce();
    size_t pendingAnswers() const { return scheduler_.pending(); }
    /// Stops every worker and drops every pending answer.
    void Shutdown();

    // Records.
    /// Records one call (secrets inside `params` are masked).
    void Record(std::string_view service, std::string_view call,
                nlohmann::ordered_json params = nlohmann::ordered_json::object());
    /// Appends an outbox line stamped with the game time and the calling thread (masked).
    void Send(std::string_view service, std::string_view kind, std::string_view name,
              nlohmann::ordered_json params = nlohmann::ordered_json::object());
    /// Throws ServiceError when `outcome` is Throw (after recording the call).
    static void ThrowIf(Outcome outcome, std::string_view service, std::string_view call);

    CallLog& calls() { return calls_; }
    Outbox& outbox() { return outbox_; }
    Masker& masker() { return masker_; }
    Log& log() { return log_; }
    ApplicationPreferences& preferences() { return *preferences_; }
    const ServiceSettings& settings() const { return settings_; }

    // Reachability.
    void SetReachability(ReachabilityTimeline timeline);
    NetworkReachability reachability() const;
    bool online() const { return reachability() != NetworkReachability::NotReachable; }

private:
    nlohmann::ordered_json MaskJson(const nlohmann::ordered_json& value) const;

    Log& log_;
    TaskThread::Mode workerMode_;
    std::thread::id mainThread_;
    mutable std::mutex clockMutex_;
    ServiceClock clock_;
    DeliveryScheduler scheduler_;
    mutable std::mutex workersMutex_;
    struct KnownThread {
        TaskThread* thread;
        ThreadKind kind;
    };
    std::vector<std::unique_ptr<TaskThread>> owned_;  // the workers
    std::vector<KnownThread> threads_;                // the workers and the adopted threads
    std::atomic<bool> shutDown_{false};
    CallLog calls_;
    Outbox outbox_;
    Masker masker_;
    std::unique_ptr<ApplicationPreferences> preferences_;
    ServiceSettings settings_;
    mutable std::mutex reachabilityMutex_;
    ReachabilityTimeline reachability_;
};

}  // namespace platform
