/*
 * Carries actions from other threads to the engine's main thread through two lists: a locked queue
 * for arrivals and a pass list that the draining thread uses without a lock. Initialize creates
 * the object whose LateUpdate calls Drain.
 */
#include "kit/utilities/thread_dispatcher.h"

#include <exception>
#include <string>

#include "kit/analytics/analytics_manager.h"
#include "platform/core/guarded_call.h"
#include "platform/core/task_thread.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace KorvaneMediation {

DispatchQueue& DispatchQueue::Of(platform::Engine& engine) {
    return engine.Module<DispatchQueue>();
}

void DispatchQueue::Enqueue(std::function<void()> action) {
    // drainingInline_ is not atomic. It is read only once the thread ids match, so only the
    // draining thread reads it.
    if (drainingThread_.load() == std::this_thread::get_id() &&
        platform::TaskThread::RunningInline() == drainingInline_) {
        // Queued by a running action: it joins the running pass.
        pass_.push_back(std::move(action));
        return;
    }
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(action));
    // Cleared under the lock, so it cannot interleave with Drain's swap and leave a queued action
    // behind a true flag.
    empty_.store(false);
}

void DispatchQueue::Drain(const std::function<void(std::string_view message)>& onFailure) {
    if (empty_.load()) return;
    {
        std::lock_guard lock(mutex_);
        // The previous pass ran until pass_ was empty, so the swap leaves queue_ empty.
        pass_.swap(queue_);
        empty_.store(true);
    }
    drainingInline_ = platform::TaskThread::RunningInline();
    drainingThread_.store(std::this_thread::get_id());
    while (!pass_.empty()) {
        // Taken off the list before it runs, since the action may append to pass_.
        std::function<void()> action = std::move(pass_.front());
        pass_.pop_front();
        if (!action) continue;
        platform::GuardedCall(action, [&](std::string_view message) {
            if (onFailure) onFailure(message);
        });
    }
    // A default id matches no running thread, so later main-thread actions take the locked queue
    // again.
    drainingThread_.store(std::thread::id{});
}

DispatchQueue& ThreadDispatcher::Initialize(platform::Engine& engine) {
    DispatchQueue& queue = DispatchQueue::Of(engine);
    if (queue.isInitialized) return queue;
    queue.isInitialized = true;
    // The engine has no hidden objects; the name marks it and it survives every scene load.
    platform::GameObject& object = engine.CreateObject("Thread Dispatcher");
    object.AddComponent<ThreadDispatcher>();
    engine.DontDestroyOnLoad(object);
    return queue;
}

void ThreadDispatcher::LateUpdate() {
    platform::Engine& run = engine();
    DispatchQueue::Of(run).Drain([&run](std::string_view message) {
        if (AnalyticsManager* analytics = run.FindModule<AnalyticsManager>())
            analytics->SendErrorsEvent(message);
    });
}

// Lets a later Initialize make a new object; actions already queued stay queued.
void ThreadDispatcher::OnDisable() {
    DispatchQueue::Of(engine()).isInitialized = false;
}

}  // namespace KorvaneMediation
