// wall_clock.h: the device's calendar clock, UTC and local, for what counts real days and hours
// (the daily rewards' calendar days, an app-open ad's age).
//
// Headless runs (tests, `sniper sim`, the bot) start it at kDefaultStart, or where a test,
// `sim --clock` or a scenario sets it, and run it on with the engine's unscaled time, so every run
// sees the same dates. The window makes it follow the system clock and zone. Either way it can be
// set and moved (as a player changing the device clock would), now or at a given engine time,
// and its zone offset set. Stored dates use FormatDateTime / ParseDateTime (core/date_time.h).
#pragma once

#include <optional>
#include <vector>

#include "platform/core/date_time.h"
#include "platform/engine/engine_module.h"

namespace platform {

/// How a scenario sets the clock: where it starts, the zone, and changes over engine time.
struct WallClockControls {
    struct Change {
        /// Engine real seconds (Time::unscaledTime) at which it happens.
        double at = 0;
        /// Set the clock to this (UTC) ...
        std::optional<DateTime> set;
        /// ... or else move it by this.
        TimeSpan advance;
    };
    std::optional<DateTime> start;
    std::optional<int> utcOffsetMinutes;
    std::vector<Change> changes;
};

class WallClock final : public EngineModule {
public:
    /// Where a headless run's clock starts: 2026-01-01T12:00:00Z.
    static constexpr DateTime kDefaultStart{1'767'268'800'000};

    explicit WallClock(Engine& engine);

    /// Now, UTC.
    DateTime UtcNow() const;
    /// Now in the device's zone (UTC plus the zone offset).
    DateTime LocalNow() const;
    /// Minutes the device's zone is ahead of UTC (120 for UTC+2; 0 headless unless set).
    int utcOffsetMinutes() const { return utcOffsetMinutes_; }
    void SetUtcOffsetMinutes(int minutes) { utcOffsetMinutes_ = minutes; }

    /// The clock reads `utc` now and runs on from there.
    void Set(DateTime utc);
    /// Moves the clock by `span` (negative: back).
    void Advance(TimeSpan span);
    /// Follows the system clock and zone from now on (the window); Set and Advance then shift it.
    void FollowSystemClock();
    bool followsSystemClock() const { return system_; }

    /// At engine real time `atSeconds` (Time::unscaledTime), the clock is set to `utc`.
    void ScheduleSet(double atSeconds, DateTime utc);
    /// At engine real time `atSeconds`, the clock moves by `span`.
    void ScheduleAdvance(double atSeconds, TimeSpan span);

    /// A scenario's clock: start, zone and timeline (what it leaves out stays as it is).
    void Apply(const WallClockControls& controls);

    void OnPhase(FramePhase phase) override;

private:
    struct Change {
        double at;
        bool set;
        DateTime utc;
        TimeSpan span;
    };
    DateTime SystemNow() const;

    bool system_ = false;
    DateTime base_ = kDefaultStart;  // headless: the reading at engine real time baseAt_
    double baseAt_ = 0;
    TimeSpan systemShift_;  // system: added to the system clock
    int utcOffsetMinutes_ = 0;
    std::vector<Change> pending_;  // in time order
};

}  // namespace platform
