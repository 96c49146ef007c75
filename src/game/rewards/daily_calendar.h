// daily_calendar.h: the date rules of the daily-reward calendar, apart from its component so a
// table of clocks can test them.
//
// The calendar stores three things at a claim (or its first opening): the moment, in the one
// invariant text form of core/date_time.h whatever the device's language, and the local day of
// the year and year from which the next reward is due. A reward is due once the local date
// reaches that day. A stored moment that cannot be read, or that lies ahead of the clock (the
// clock was moved back, or was wrong at the claim), makes the reward due today: the player is
// never locked out until some distant date, and the wait is never negative.
#pragma once

#include <string_view>

#include "platform/core/date_time.h"

namespace game::rewards {

/// The longest wait shown, in whole seconds: 23:59:59.
inline constexpr int kLongestWaitSeconds = 24 * 3600 - 1;

/// Whether the next reward is due at local time `now`, given the stored moment and the stored
/// unlock day of the year and year.
bool DailyRewardDue(platform::DateTime now, std::string_view storedMoment, int unlockDay,
                    int unlockYear);

/// Time since the stored moment: zero when it cannot be read or lies ahead of `now`.
platform::TimeSpan TimeSinceStored(platform::DateTime now, std::string_view storedMoment);

/// The wait shown after `sinceStored`: the 24 hours after the stored moment, in whole seconds,
/// clamped to [0, kLongestWaitSeconds].
int WaitSecondsShown(platform::TimeSpan sinceStored);

/// "hh:mm:ss", two digits each.
std::string FormatWait(int seconds);

}  // namespace game::rewards
