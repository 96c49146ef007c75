#include "platform/services/service_context.h"
#include "platform/core/inline_list.h"

#include "platform/core/log.h"

namespace platform {

namespace {
// The notional wall clock starts at 2024-01-01T00:00:00Z.
constexpr int64_t kEpochStartMs = 1704067200000;
}  // namespace

ServiceContext::ServiceContext(Log& log, const std::filesystem::path& dataDir,
                               ServiceSettings settings, TaskThread::Mode workerMode)
    : log_(log),
      workerMode_(workerMode),
      mainThread_(std::this_thread::get_id()),
      scheduler_([this](const std::string& what) {
          log_.Errorf("services: a main-thread answer failed: {}", what);
      }),
      outbox_(dataDir, &log),
      settings_(std::move(settings)) {
    // The parameter has been moved from by now, so the secrets must be read from the member.
    settings_.RegisterSecrets(masker_);
    preferences_ = dataDir.empty() ? std::make_unique<ApplicationPreferences>()
                                   : std::make_unique<ApplicationPreferences>(
                                         dataDir / "application-preferences.json", log);
}

// Harmless after an explicit Shutdown, because the flag lets the body run only once.
ServiceContext::~ServiceContext() {
    Shutdown();
}

void ServiceContext::SetClock(const ServiceClock& clock) {
    std::lock_guard lock(clockMutex_);
    clock_ = clock;
}

ServiceClock ServiceContext::now() const {
    std::lock_guard lock(clockMutex_);
    return clock_;
}

// A realTime of 1.5 gives 1704067200000 + 1500 = 1704067201500. The cast drops any fraction of a
// millisecond, and the value stands still between two SetClock calls.
int64_t ServiceContext::EpochMilliseconds() const {
    return kEpochStartMs + static_cast<int64_t>(now().realTime * 1000.0);
}

TaskThread& ServiceContext::CreateWorker(std::string name, ThreadKind kind) {
    std::lock_guard lock(workersMutex_);
    // Held by unique_ptr so that the returned reference and the pointer in threads_ stay valid
    // when the vector grows.
    owned_.push_back(std::make_unique<TaskThread>(
        std::move(name),
        [this](const std::string& worker, std::string_view what) {
            log_.Errorf("services: an answer on thread '{}' failed: {}", worker, what);
        },
        workerMode_));
    threads_.push_back({owned_.back().get(), kind});
    return *owned_.back();
}

void ServiceContext::AdoptThread(TaskThread& thread, ThreadKind kind) {
    std::lock_guard lock(workersMutex_);
    threads_.push_back({&thread, kind});
}

ThreadKind ServiceContext::CurrentThread() const {
    // An inline thread's task runs on the main thread (or a test's), but as that thread.
    if (const TaskThread* running = TaskThread::RunningInline()) {
        std::lock_guard lock(workersMutex_);
        for (const KnownThread& t : threads_)
            if (t.thread == running) return t.kind;
        // An inline thread that was neither created nor adopted here counts as Other, even though
        // the main thread may be the one executing it.
        return ThreadKind::Other;
    }
    if (std::this_thread::get_id() == mainThread_) return ThreadKind::Main;
    std::lock_guard lock(workersMutex_);
    for (const KnownThread& t : threads_)
        if (t.thread->IsCurrent()) return t.kind;
    return ThreadKind::Other;
}

void ServiceContext::Deliver(TaskThread* target, Latency latency, DeliveryScheduler::Task task) {
    if (shutDown_.load()) return;
    // One snapshot serves both limits, so they belong to the same frame. At realTime 10.0 and
    // frame 600, a latency of 0.5 seconds and 2 frames gives the limits 10.5 and 602.
    ServiceClock c = now();
    scheduler_.Schedule(target, c.realTime + latency.seconds, c.frame + latency.frames,
                        std::move(task));
}

size_t ServiceContext::Release() {
    if (shutDown_.load()) return 0;
    return scheduler_.Release(now());
}

void ServiceContext::Quiesce() {
    // Every frame: the usual handful of threads listed without a heap allocation.
    InlineList<TaskThread*, 16> threads;
    {
        // The lock covers only the copying. A task that is still running may call Record or Send,
        // which take this mutex through CurrentThread, so waiting with it held could deadlock.
        std::lock_guard lock(workersMutex_);
        for (const KnownThread& t : threads_)
            threads.push_back(t.thread);
    }
    for (size_t i = 0; i < threads.size(); ++i)
        threads[i]->WaitIdle();
}

void ServiceContext::Shutdown() {
    // The exchange lets exactly one caller through, and raises the flag before any worker is
    // stopped, so tasks that are still finishing cannot schedule follow-up answers.
    if (shutDown_.exchange(true)) return;
    // Only the context's own workers: an adopted thread is stopped by its owner.
    std::vector<TaskThread*> workers;
    {
        std::lock_guard lock(workersMutex_);
        for (auto& w : owned_)
            workers.push_back(w.get());
    }
    for (TaskThread* w : workers)
        w->Stop();
    // Cleared after the workers have stopped, which also removes an answer from a worker task that
    // had passed the check in Deliver just before the flag went up.
    scheduler_.Clear();
}

// Rebuilds the document recursively, masking string values at every depth. Object keys are copied
// as they are, and numbers, booleans and null come back unchanged, so a secret is masked only
// where it appears in a string value.
nlohmann::ordered_json ServiceContext::MaskJson(const nlohmann::ordered_json& value) const {
    if (value.is_string()) return masker_.Mask(value.get_ref<const std::string&>());
    if (value.is_object()) {
        nlohmann::ordered_json out = nlohmann::ordered_json::object();
        for (auto it = value.begin(); it != value.end(); ++it)
            out[it.key()] = MaskJson(it.value());
        return out;
    }
    if (value.is_array()) {
        nlohmann::ordered_json out = nlohmann::ordered_json::array();
        for (auto& v : value)
            out.push_back(MaskJson(v));
        return out;
    }
    return value;
}

void ServiceContext::Record(std::string_view service, std::string_view call,
                            nlohmann::ordered_json params) {
    // Read once so that the three time fields describe the same snapshot even if SetClock runs
    // meanwhile.
    ServiceClock c = now();
    CallRecord r;
    r.service = service;
    r.call = call;
    r.params = MaskJson(params);
    r.gameTime = c.gameTime;
    r.realTime = c.realTime;
    r.frame = c.frame;
    r.thread = CurrentThread();
    calls_.Add(std::move(r));
}

void ServiceContext::Send(std::string_view service, std::string_view kind, std::string_view name,
                          nlohmann::ordered_json params) {
    Outbox::Entry e;
    e.service = service;
    e.kind = kind;
    // The name is masked like the parameters, but service and kind are written as given and so
    // must not carry secrets.
    e.name = masker_.Mask(name);
    e.params = MaskJson(params);
    e.gameTime = now().gameTime;
    e.thread = CurrentThread();
    outbox_.Append(e);
}

void ServiceContext::ThrowIf(Outcome outcome, std::string_view service, std::string_view call) {
    if (outcome == Outcome::Throw) throw ServiceError(service, call);
}

void ServiceContext::SetReachability(ReachabilityTimeline timeline) {
    std::lock_guard lock(reachabilityMutex_);
    reachability_ = std::move(timeline);
}

NetworkReachability ServiceContext::reachability() const {
    // The time is fetched before the lock is taken, so the clock and reachability mutexes are
    // never held together.
    double t = now().realTime;
    std::lock_guard lock(reachabilityMutex_);
    return reachability_.At(t);
}

}  // namespace platform
