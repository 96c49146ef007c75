// ui_event.h: the events UI controls raise (a button's click, a slider's change...).
//
// An event has two kinds of listeners, run in this order on Invoke:
//   1. bindings from the scene file (PersistentCall records: a target component and a method name
//      from its Methods() table), in file order;
//   2. listeners added from code, in the order they were added.
// RemoveAllListeners removes the listeners added from code; the scene's bindings stay, as they
// are part of the scene. Invoke runs over a copy of the list, so listeners added or removed by a
// listener take effect from the next Invoke. A throwing listener stops the Invoke (the UI system
// reports it for the control and goes on).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/method_table.h"
#include "platform/ui/persistent_call.h"

namespace platform {

/// Identifies a listener added from code.
using UiListenerId = uint64_t;

namespace detail {
inline MethodArgument ToMethodArgument() {
    return {};
}
inline MethodArgument ToMethodArgument(float v) {
    return v;
}
inline MethodArgument ToMethodArgument(int v) {
    return v;
}
inline MethodArgument ToMethodArgument(bool v) {
    return v;
}
inline MethodArgument ToMethodArgument(const std::string& v) {
    return v;
}
template <class T>
MethodArgument ToMethodArgument(const T&) {
    return {};
}
}  // namespace detail

template <class... Args>
class UiEvent {
    static_assert(sizeof...(Args) <= 1, "UI events carry at most one value");

public:
    using Listener = std::function<void(Args...)>;

    UiListenerId AddListener(Listener listener) {
        listeners_.push_back({++nextId_, std::move(listener)});
        return nextId_;
    }
    /// False when no such listener is registered.
    bool RemoveListener(UiListenerId id) {
        return std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; }) > 0;
    }
    /// Removes every listener added from code (scene bindings stay).
    void RemoveAllListeners() { listeners_.clear(); }
    /// Listeners added from code.
    size_t listenerCount() const { return listeners_.size(); }

    /// The scene file's bindings, in file order.
    std::vector<PersistentCall>& persistentCalls() { return persistent_; }
    const std::vector<PersistentCall>& persistentCalls() const { return persistent_; }

    void Invoke(Args... args) {
        if (!persistent_.empty()) {
            const MethodArgument value = detail::ToMethodArgument(args...);
            std::vector<PersistentCall> calls = persistent_;
            for (const PersistentCall& call : calls)
                call.Invoke(value);
        }
        if (listeners_.empty()) return;
        std::vector<Entry> snapshot = listeners_;
        for (Entry& e : snapshot)
            if (e.listener) e.listener(args...);
    }

private:
    struct Entry {
        UiListenerId id;
        Listener listener;
    };
    std::vector<PersistentCall> persistent_;
    std::vector<Entry> listeners_;
    UiListenerId nextId_ = 0;
};

}  // namespace platform
