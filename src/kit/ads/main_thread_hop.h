// main_thread_hop.h: how a network answer reaches its format on the main thread.
//
// A handler on a network thread calls the hop with what it received; the hop queues it to the
// ThreadDispatcher together with a Ref to the format, and the main thread runs it only if the
// format still lives. An answer that comes after its format is gone (its scene unloaded, the kit
// torn down) is dropped instead of reaching freed memory.
#pragma once

#include <utility>

#include "kit/utilities/thread_dispatcher.h"
#include "platform/engine/component.h"

namespace KorvaneMediation {

template <class Self>
class MainThreadHop {
public:
    /// Made on the main thread; copies may be used on any thread.
    MainThreadHop(DispatchQueue& queue, Self& self)
        : queue_(&queue), self_(platform::RefTo(self)) {}

    /// Queues `f(format)` for the main thread.
    template <class F>
    void operator()(F f) const {
        queue_->Enqueue([self = self_, f = std::move(f)]() mutable {
            if (Self* s = self.get()) f(*s);
        });
    }

private:
    DispatchQueue* queue_;
    platform::Ref<Self> self_;
};

}  // namespace KorvaneMediation
