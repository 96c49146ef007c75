// listener_list.h: a list of callbacks with ids, safe to change while it is being called.
//
// Invoke calls a snapshot: a listener added during a pass waits for the next one, a listener
// removed during a pass is skipped if it has not run yet. Main-thread use only.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/guarded_call.h"

namespace platform {

template <class... Args>
class ListenerList {
public:
    using Listener = std::function<void(Args...)>;

    /// Adds a listener; returns the id for Remove.
    int Add(Listener listener) {
        entries_.push_back({nextId_, std::make_shared<Listener>(std::move(listener))});
        return nextId_++;
    }
    /// Removes a listener; false if the id is unknown.
    bool Remove(int id) {
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [id](const Entry& e) { return e.id == id; });
        if (it == entries_.end()) return false;
        entries_.erase(it);
        return true;
    }
    size_t size() const { return entries_.size(); }

    /// Calls every listener in the order added; `onError` gets what a throwing listener threw.
    template <class OnError>
    void Invoke(OnError&& onError, Args... args) {
        const std::vector<Entry> snapshot = entries_;
        for (const Entry& e : snapshot) {
            if (!Contains(e.id)) continue;
            GuardedCall([&] { (*e.listener)(args...); }, onError);
        }
    }

private:
    struct Entry {
        int id;
        std::shared_ptr<Listener> listener;  // shared so a snapshot survives a Remove
    };
    bool Contains(int id) const {
        return std::any_of(entries_.begin(), entries_.end(),
                           [id](const Entry& e) { return e.id == id; });
    }
    std::vector<Entry> entries_;
    int nextId_ = 1;
};

}  // namespace platform
