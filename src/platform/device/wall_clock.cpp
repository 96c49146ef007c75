/*
 * Computes the calendar time from one of two sources: a base reading run on with the engine's
 * unscaled time, or the system clock plus a shift. Set rewrites the base or the shift, depending
 * on the mode, and Advance goes through Set. Scheduled changes wait in a time-ordered list until
 * OnPhase applies the due ones in the Input phase.
 */
#include "platform/device/wall_clock.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "platform/engine/engine.h"

namespace platform {

WallClock::WallClock(Engine& engine) : EngineModule(engine) {}

DateTime WallClock::SystemNow() const {
    using namespace std::chrono;
    auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    return {static_cast<int64_t>(ms)};
}

DateTime WallClock::UtcNow() const {
    if (system_) return SystemNow() + systemShift_;
    return base_.AddSeconds(engine().time().unscaledTime() - baseAt_);
}

DateTime WallClock::LocalNow() const {
    return UtcNow() + TimeSpan{static_cast<int64_t>(utcOffsetMinutes_) * 60'000};
}

void WallClock::Set(DateTime utc) {
    if (system_) {
        // The system clock itself is left alone and only the gap is kept: setting 12:00 while the
        // system reads 10:00 stores +2 h, which UtcNow adds back.
        systemShift_ = utc - SystemNow();
        return;
    }
    base_ = utc;
    baseAt_ = engine().time().unscaledTime();
}

void WallClock::Advance(TimeSpan span) {
    Set(UtcNow() + span);
}

void WallClock::FollowSystemClock() {
    system_ = true;
    systemShift_ = {};
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local)) utcOffsetMinutes_ = static_cast<int>(local.tm_gmtoff / 60);
}

void WallClock::ScheduleSet(double atSeconds, DateTime utc) {
    Change c{atSeconds, true, utc, {}};
    // upper_bound places an equal time after the existing entries, so changes due at the same
    // moment apply in the order they were scheduled.
    pending_.insert(std::upper_bound(pending_.begin(), pending_.end(), c,
                                     [](const Change& a, const Change& b) { return a.at < b.at; }),
                    c);
}

void WallClock::ScheduleAdvance(double atSeconds, TimeSpan span) {
    Change c{atSeconds, false, {}, span};
    pending_.insert(std::upper_bound(pending_.begin(), pending_.end(), c,
                                     [](const Change& a, const Change& b) { return a.at < b.at; }),
                    c);
}

void WallClock::Apply(const WallClockControls& controls) {
    if (controls.start) Set(*controls.start);
    if (controls.utcOffsetMinutes) utcOffsetMinutes_ = *controls.utcOffsetMinutes;
    for (const WallClockControls::Change& c : controls.changes) {
        if (c.set)
            ScheduleSet(c.at, *c.set);
        else
            ScheduleAdvance(c.at, c.advance);
    }
}

void WallClock::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Input || pending_.empty()) return;
    // The small margin lets a change still fire when rounding leaves the frame time just below it.
    const double now = engine().time().unscaledTime() + 1e-9;
    size_t due = 0;
    while (due < pending_.size() && pending_[due].at <= now) {
        const Change& c = pending_[due++];
        if (c.set)
            Set(c.utc);
        else
            Advance(c.span);
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(due));
}

}  // namespace platform
