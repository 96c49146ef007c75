/*
 * Holds no state: each result depends only on the arguments, and both readers of the stored moment
 * treat an unreadable or future one as no usable start.
 */
#include "game/rewards/daily_calendar.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

namespace game::rewards {

bool DailyRewardDue(platform::DateTime now, std::string_view storedMoment, int unlockDay,
                    int unlockYear) {
    std::optional<platform::DateTime> stored = platform::ParseDateTime(storedMoment);
    if (!stored || *stored > now) return true;
    // The year decides first, so day 1 of the next year is due even against unlock day 366.
    if (now.year() != unlockYear) return now.year() > unlockYear;
    return now.dayOfYear() >= unlockDay;
}

platform::TimeSpan TimeSinceStored(platform::DateTime now, std::string_view storedMoment) {
    std::optional<platform::DateTime> stored = platform::ParseDateTime(storedMoment);
    if (!stored || *stored > now) return {};
    return now - *stored;
}

int WaitSecondsShown(platform::TimeSpan sinceStored) {
    const int64_t elapsed = std::max<int64_t>(0, sinceStored.milliseconds / 1000);
    // After 3600 s the rest is 86399 - 3600 = 82799, shown as 22:59:59.
    return static_cast<int>(
        std::clamp<int64_t>(kLongestWaitSeconds - elapsed, 0, kLongestWaitSeconds));
}

std::string FormatWait(int seconds) {
    seconds = std::clamp(seconds, 0, kLongestWaitSeconds);
    return fmt::format("{:02}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

}  // namespace game::rewards
