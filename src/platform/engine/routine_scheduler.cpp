/*
 * Runs step routines for components, keeping one record per coroutine with its host, its wait and
 * its links to parent and child. Start runs a routine up to its first wait; the awaiters then
 * store a request through Suspend, and Step polls these requests in each phase and resumes the
 * routines that are ready. Resume and Finish share the ending of a routine: they mark the record
 * finished and destroy the coroutine frame, unless it is still executing. Finished records stay in
 * the list until the outermost Step compacts it.
 */
#include "platform/engine/routine_scheduler.h"

#include <algorithm>
#include <exception>

#include "platform/core/guarded_call.h"
#include "platform/core/time.h"
#include "platform/engine/component.h"

namespace platform {

namespace detail {
void SuspendOn(Routine::Handle h, WaitRequest request) {
    auto& p = h.promise();
    p.scheduler->Suspend(*p.record, std::move(request));
}
}  // namespace detail

// Release passes the child's frame to the scheduler, so destroying the parent's frame does not
// destroy it a second time. The parent is resumed directly, because the Resume call that is
// running it is still on the stack and will deal with its end.
void Routine::await_suspend(Handle parent) {
    auto& p = parent.promise();
    Handle child = Release();
    // A child that ends at once lets the parent go on in the same pass.
    if (!p.scheduler->StartChild(*p.record, child)) parent.resume();
}

RoutineScheduler::RoutineScheduler(const Time& time, ErrorReporter onError)
    : time_(time), onError_(std::move(onError)) {}

RoutineScheduler::~RoutineScheduler() {
    // Coroutine handles do not free their frames by themselves; finished records hold an empty
    // handle and are skipped.
    for (auto& r : records_)
        if (r->handle) r->handle.destroy();
}

RoutineRecord& RoutineScheduler::Add(Component& host, Routine::Handle handle) {
    auto rec = std::make_unique<RoutineRecord>();
    rec->id = RoutineId{nextId_++};
    rec->host = &host;
    rec->hostAlive = host.lifeToken();
    rec->handle = handle;
    handle.promise().scheduler = this;
    handle.promise().record = rec.get();
    RoutineRecord& ref = *rec;
    // The record lives on the heap, so references and the promise's pointer stay valid when
    // records_ grows.
    records_.push_back(std::move(rec));
    return ref;
}

RoutineId RoutineScheduler::Start(Component& host, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    RoutineRecord& r = Add(host, h);
    // Copied before the first run; the routine may already be over when Start returns, and the id
    // then reads as not running.
    RoutineId id = r.id;
    Resume(r);
    return id;
}

bool RoutineScheduler::StartChild(RoutineRecord& parent, Routine::Handle child) {
    RoutineRecord& r = Add(*parent.host, child);
    r.parent = &parent;
    parent.child = &r;
    // Set before the child runs, since a child that ends later looks for this wait kind to wake
    // its parent.
    parent.wait = WaitRequest{};
    parent.wait.kind = WaitKind::Child;
    Resume(r);
    if (r.finished) {
        // Ended synchronously: the parent resumes at once, inside its own await.
        parent.child = nullptr;
        return false;
    }
    return true;
}

void RoutineScheduler::Suspend(RoutineRecord& r, WaitRequest request) {
    r.wait = std::move(request);
    // Real-time waits count on the unscaled clock, and Ready must compare against the same one.
    r.waitStart = r.wait.kind == WaitKind::RealSeconds ? time_.unscaledTime() : time_.time();
    r.waitFrame = time_.frameCount();
}

RoutineRecord* RoutineScheduler::Find(RoutineId id) const {
    for (auto& r : records_)
        if (r->id == id && !r->finished) return r.get();
    return nullptr;
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    return id && Find(id) != nullptr;
}

size_t RoutineScheduler::CountFor(const Component& host) const {
    return static_cast<size_t>(std::count_if(records_.begin(), records_.end(), [&](auto& r) {
        return r->host == &host && !r->finished;
    }));
}

size_t RoutineScheduler::size() const {
    return static_cast<size_t>(
        std::count_if(records_.begin(), records_.end(), [](auto& r) { return !r->finished; }));
}

void RoutineScheduler::Stop(RoutineId id) {
    if (RoutineRecord* r = Find(id)) Finish(*r);
}

void RoutineScheduler::StopAll(const Component& host) {
    // Indexed with a fresh size each time, because destroying a frame runs destructors that could
    // add records.
    for (size_t i = 0; i < records_.size(); ++i) {
        RoutineRecord& r = *records_[i];
        if (r.host == &host && !r.finished) Finish(r);
    }
}

void RoutineScheduler::Finish(RoutineRecord& r) {
    if (r.finished) return;
    // Set first, so that nested calls made during the teardown return at once.
    r.finished = true;
    needsCompact_ = true;
    // Children go before the parent's own frame, in which they were awaited.
    if (r.child) Finish(*r.child);
    if (r.parent && r.parent->child == &r) r.parent->child = nullptr;
    // A routine that stops itself is destroyed once it suspends (see Resume).
    if (!r.running && r.handle) {
        r.handle.destroy();
        r.handle = {};
    }
}

void RoutineScheduler::Resume(RoutineRecord& r) {
    r.running = true;
    r.handle.resume();
    r.running = false;
    auto& promise = r.handle.promise();
    if (promise.error) {
        // The text is copied out here because Finish destroys the frame that holds the promise.
        const std::string what = ExceptionText(promise.error);
        promise.error = nullptr;
        // The host is a raw pointer, so its life token decides whether it may still be passed on.
        onError_(r.hostAlive.expired() ? nullptr : r.host, what);
        RoutineRecord* parent = r.parent;
        Finish(r);
        if (parent && !parent->finished) Finish(*parent);  // a failed child ends its parent too
        return;
    }
    if (r.handle.done() || r.finished) {
        // Only a child that ran to its end wakes its parent; one stopped during its own run does
        // not.
        RoutineRecord* parent = (r.handle.done() && !r.finished) ? r.parent : nullptr;
        r.finished = true;
        needsCompact_ = true;
        if (r.parent && r.parent->child == &r) r.parent->child = nullptr;
        if (r.child) Finish(*r.child);
        r.handle.destroy();
        r.handle = {};
        // A parent that is still running is inside StartChild, whose false result lets it go on
        // instead.
        if (parent && !parent->finished && parent->handle && !parent->running &&
            parent->wait.kind == WaitKind::Child)
            Resume(*parent);
    }
}

bool RoutineScheduler::Ready(RoutineRecord& r, RoutinePhase phase) {
    const WaitRequest& w = r.wait;
    // The end-of-frame pass serves its own wait kind alone, and the other phases never do.
    if (phase == RoutinePhase::EndOfFrame) return w.kind == WaitKind::EndOfFrame;
    const bool laterFrame = time_.frameCount() > r.waitFrame;
    switch (w.kind) {
        case WaitKind::NextFrame:
            return laterFrame;
        case WaitKind::ScaledSeconds:
            // A wait of 0.5 begun in frame 10 at time 2.0 ends in the first pass from frame 11 on
            // with time at 2.5 or more. The 1e-9 absorbs rounding, and the frame test keeps a zero
            // wait from ending in the same frame.
            return laterFrame && time_.time() + 1e-9 >= r.waitStart + w.seconds;
        case WaitKind::RealSeconds:
            return laterFrame && time_.unscaledTime() + 1e-9 >= r.waitStart + w.seconds;
        case WaitKind::Until:
            if (!laterFrame) return false;
            return w.predicate ? (w.predicate() != w.invert) : true;
        case WaitKind::EndOfFrame:
        case WaitKind::Child:
            return false;
    }
    return false;
}

void RoutineScheduler::Step(RoutinePhase phase) {
    ++stepping_;
    // Fixed up front, so routines started during this pass are left for a later one.
    const size_t n = records_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineRecord& r = *records_[i];
        if (r.finished || r.running || !r.handle) continue;
        if (r.hostAlive.expired()) {
            Finish(r);
            continue;
        }
        // A predicate that throws is reported for its host and ends the routine.
        bool ready = false;
        // A wait's own test (WaitUntil's predicate) is foreign code too.
        if (!GuardedCall([&] { ready = Ready(r, phase); },
                         [&](std::string_view what) { onError_(r.host, std::string(what)); })) {
            Finish(r);
            continue;
        }
        if (ready) Resume(r);
    }
    --stepping_;
    // Erasing during a pass would shift the indexes and free records still in use further up the
    // stack, so nested passes leave it to the outermost.
    if (stepping_ == 0 && needsCompact_) Compact();
}

void RoutineScheduler::Compact() {
    needsCompact_ = false;
    std::erase_if(records_, [](const std::unique_ptr<RoutineRecord>& r) { return r->finished; });
}

}  // namespace platform
