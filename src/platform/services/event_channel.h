// event_channel.h: a thread-safe list of listeners, raised by a service on its own thread.
//
// Listeners are added and removed from the main thread while a service thread may be raising the
// channel; Raise copies the list under the lock and calls the copies outside it, so a listener
// may subscribe or unsubscribe (even itself) without deadlock. A listener that throws does not
// stop the others; the failure goes to the channel's error handler if one is set.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/guarded_call.h"

namespace platform {

template <class... Args>
class EventChannel {
public:
    using Listener = std::function<void(const Args&...)>;
    using Id = uint64_t;

    /// Adds a listener; returns its id for Unsubscribe.
    Id Subscribe(Listener listener) {
        std::lock_guard lock(mutex_);
        listeners_.push_back({nextId_, std::move(listener)});
        return nextId_++;
    }
    void Unsubscribe(Id id) {
        std::lock_guard lock(mutex_);
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        listeners_.clear();
    }
    size_t listenerCount() const {
        std::lock_guard lock(mutex_);
        return listeners_.size();
    }

    /// Calls every listener in subscription order, on the calling thread.
    void Raise(const Args&... args) const {
        std::vector<Entry> copy;
        std::function<void(const std::string&)> onError;
        {
            std::lock_guard lock(mutex_);
            copy = listeners_;
            onError = onError_;
        }
        for (auto& e : copy) {
            GuardedCall([&] { e.listener(args...); },
                        [&](std::string_view what) {
                            if (onError) onError(std::string(what));
                        });
        }
    }

    /// Where listener failures go (the stand-ins send them to the engine log).
    void SetErrorHandler(std::function<void(const std::string&)> handler) {
        std::lock_guard lock(mutex_);
        onError_ = std::move(handler);
    }

private:
    struct Entry {
        Id id;
        Listener listener;
    };
    mutable std::mutex mutex_;
    std::vector<Entry> listeners_;
    std::function<void(const std::string&)> onError_;
    Id nextId_ = 1;
};

}  // namespace platform
