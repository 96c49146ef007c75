// thread_dispatcher.h: the queue that moves work from the services' own threads onto the
// engine's main thread.
//
// Any thread may Enqueue a parameterless action; the ThreadDispatcher component runs the queued
// actions once per frame in its LateUpdate, that is after every Update of the frame, in arrival
// order. An action queued by a running action (on the main thread) runs in the same pass; one
// queued from another thread while a pass runs waits for the next frame. An action that throws is
// reported through AnalyticsManager::SendErrorsEvent (when the router exists) and the rest still
// run.
//
// Design: the queue is the class-level state of the dispatcher, one per run: an engine module
// (DispatchQueue), so producers hold a reference to it and never look the engine up from their
// threads. A pass takes the queued actions out under the lock and runs them after releasing it,
// so a producer never waits on an action; main-thread enqueues during the pass go straight to the
// pass's own list. The empty flag lets a frame without work skip the lock.
#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <string_view>
#include <thread>

#include "platform/engine/component.h"
#include "platform/engine/engine_module.h"

namespace platform {
class Engine;
class TaskThread;
}  // namespace platform

namespace KorvaneMediation {

class DispatchQueue : public platform::EngineModule {
public:
    explicit DispatchQueue(platform::Engine& engine) : EngineModule(engine) {}
    /// The run's queue; main thread only (creates it on first use).
    static DispatchQueue& Of(platform::Engine& engine);

    /// Queues `action` for the main thread (any thread).
    void Enqueue(std::function<void()> action);
    /// Runs every queued action, and those they queue, in order (main thread). A throwing
    /// action's message goes to `onFailure`.
    void Drain(const std::function<void(std::string_view message)>& onFailure);
    /// Nothing is queued (any thread).
    bool adEventsQueueEmpty() const { return empty_.load(); }

    /// The dispatcher object exists (main thread).
    bool isInitialized = false;

private:
    std::mutex mutex_;
    std::deque<std::function<void()>> queue_;
    std::atomic<bool> empty_{true};
    // The running pass: its thread and its actions (touched only by that thread). A service
    // thread's inline task that runs on the same thread during the pass is another thread: its
    // actions wait for the next pass, as from a real one.
    std::atomic<std::thread::id> drainingThread_{};
    const platform::TaskThread* drainingInline_ = nullptr;
    std::deque<std::function<void()>> pass_;
};

class ThreadDispatcher : public platform::Component {
public:
    /// Makes the dispatcher's hidden, persistent object "Thread Dispatcher" once per run and
    /// returns the queue (main thread).
    static DispatchQueue& Initialize(platform::Engine& engine);
    /// Queues `action` for the main thread; `queue` is the run's DispatchQueue (any thread).
    static void Enqueue(DispatchQueue& queue, std::function<void()> action) {
        queue.Enqueue(std::move(action));
    }

    void LateUpdate() override;
    void OnDisable() override;
};

}  // namespace KorvaneMediation
