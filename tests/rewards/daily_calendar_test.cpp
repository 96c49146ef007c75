// The daily calendar's date rules, as a table of stored claims and clocks: the same day waits,
// the next calendar day is due however late the claim was, skipped days make only the next day
// due, a clock moved back before the claim or an unreadable stored date make it due today, and
// the wait shown stays inside [00:00:00, 23:59:59].
#include <gtest/gtest.h>

#include "game/rewards/daily_calendar.h"

namespace {

using game::rewards::DailyRewardDue;
using game::rewards::FormatWait;
using game::rewards::TimeSinceStored;
using game::rewards::WaitSecondsShown;
using platform::DateTime;
using platform::FormatDateTime;

struct CalendarCase {
    const char* name;
    DateTime claimed;  // the stored moment; its day + 1 is the unlock day
    DateTime now;
    bool due;
    const char* shown;  // the wait shown while not due ("" when due)
};

class DailyCalendar : public testing::TestWithParam<CalendarCase> {};

TEST_P(DailyCalendar, DueAndWait) {
    const CalendarCase& c = GetParam();
    const std::string stored = FormatDateTime(c.claimed);
    EXPECT_EQ(DailyRewardDue(c.now, stored, c.claimed.dayOfYear() + 1, c.claimed.year()), c.due);
    if (!c.due) EXPECT_EQ(FormatWait(WaitSecondsShown(TimeSinceStored(c.now, stored))), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DailyCalendar,
    testing::Values(CalendarCase{"SameDayJustAfter", DateTime::FromCivil(2026, 5, 1, 10, 0, 0),
                                 DateTime::FromCivil(2026, 5, 1, 10, 0, 1), false, "23:59:58"},
                    CalendarCase{"SameDayLater", DateTime::FromCivil(2026, 5, 1, 10, 0, 0),
                                 DateTime::FromCivil(2026, 5, 1, 21, 30, 0), false, "12:29:59"},
                    CalendarCase{"NextDayAfterMidnight", DateTime::FromCivil(2026, 5, 1, 23, 50, 0),
                                 DateTime::FromCivil(2026, 5, 2, 0, 5, 0), true, ""},
                    CalendarCase{"NextDayMorning", DateTime::FromCivil(2026, 5, 1, 8, 0, 0),
                                 DateTime::FromCivil(2026, 5, 2, 7, 0, 0), true, ""},
                    CalendarCase{"NewYear", DateTime::FromCivil(2026, 12, 31, 22, 0, 0),
                                 DateTime::FromCivil(2027, 1, 1, 0, 1, 0), true, ""},
                    CalendarCase{"LeapYearEnd", DateTime::FromCivil(2028, 12, 31, 12, 0, 0),
                                 DateTime::FromCivil(2029, 1, 1, 12, 0, 0), true, ""},
                    CalendarCase{"ThreeSkippedDays", DateTime::FromCivil(2026, 5, 1, 10, 0, 0),
                                 DateTime::FromCivil(2026, 5, 5, 10, 0, 0), true, ""},
                    CalendarCase{"ClockBackSameDay", DateTime::FromCivil(2026, 5, 1, 10, 0, 0),
                                 DateTime::FromCivil(2026, 5, 1, 9, 0, 0), true, ""},
                    CalendarCase{"ClockBackBeforeTheYear",
                                 DateTime::FromCivil(2026, 5, 1, 10, 0, 0),
                                 DateTime::FromCivil(2025, 3, 1, 10, 0, 0), true, ""}),
    [](const testing::TestParamInfo<CalendarCase>& info) { return info.param.name; });

TEST(DailyCalendarStoredText, UnreadableOrForeignFormsAreDueTodayWithNoWait) {
    const DateTime now = DateTime::FromCivil(2026, 5, 1, 10, 0, 0);
    for (const char* text : {"", "garbage", "05/01/2026 09:00:00", "01.05.2026 09:00",
                             "2026-02-30T10:00:00", "2026-05-01 09:00:00 PM"}) {
        SCOPED_TRACE(text);
        // The unlock day says "tomorrow": only the unreadable moment makes it due.
        EXPECT_TRUE(DailyRewardDue(now, text, now.dayOfYear() + 1, now.year()));
        EXPECT_EQ(TimeSinceStored(now, text).milliseconds, 0);
    }
}

TEST(DailyCalendarStoredText, TheWaitShownIsClampedToADay) {
    using platform::TimeSpan;
    struct {
        TimeSpan since;
        const char* shown;
    } cases[] = {{TimeSpan{0}, "23:59:59"},
                 {TimeSpan{-3'600'000}, "23:59:59"},
                 {TimeSpan::FromSeconds(86399), "00:00:00"},
                 {TimeSpan::FromSeconds(90000), "00:00:00"},
                 {TimeSpan::FromSeconds(3661), "22:58:58"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.since.milliseconds);
        EXPECT_EQ(FormatWait(WaitSecondsShown(c.since)), c.shown);
    }
}

}  // namespace
