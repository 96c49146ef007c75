/*
 * Checks dates as text and as calendar fields, and then the clock that serves them to the game.
 * The text form comes first because the later tests write their times as strings through At and
 * compare formatted output. The clock tests run an engine for a number of frames, 60 to the
 * second, and compare exact times, which works because the clock moves with engine time unless it
 * is told to follow the system. The last test drives the same clock from a JSON scenario and
 * checks the messages for a faulty one.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/date_time.h"
#include "platform/device/wall_clock.h"
#include "platform/engine/engine.h"
#include "platform/services/scenario.h"

using namespace platform;

namespace {

// A bad text marks the test as failed and yields a default DateTime, so the caller carries on.
// EXPECT is used because ASSERT needs a function returning void.
DateTime At(const char* text) {
    auto t = ParseDateTime(text);
    EXPECT_TRUE(t) << text;
    return t.value_or(DateTime{});
}

TEST(DateTimeText, RoundTripsTheInvariantForm) {
    struct Case {
        DateTime t;
        bool utc;
        const char* text;
    };
    // The first two rows share one DateTime: the Z exists only in the text and is not part of the
    // value. Milliseconds are written only when they are not zero.
    const Case cases[] = {
        {DateTime::FromCivil(2026, 5, 1, 10, 0, 0), true, "2026-05-01T10:00:00Z"},
        {DateTime::FromCivil(2026, 5, 1, 10, 0, 0), false, "2026-05-01T10:00:00"},
        {DateTime::FromCivil(2024, 2, 29, 23, 59, 59, 250), false, "2024-02-29T23:59:59.250"},
        {DateTime::FromCivil(1969, 12, 31, 23, 0, 0), true, "1969-12-31T23:00:00Z"},
        {DateTime::FromCivil(2000, 1, 1), true, "2000-01-01T00:00:00Z"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatDateTime(c.t, c.utc), c.text);
        EXPECT_EQ(ParseDateTime(c.text), c.t) << c.text;
    }
    // The fraction is a decimal part of a second, so .5 means 500 ms and not 5. This stands
    // outside the table because formatting writes three digits and would not give the same text
    // back.
    EXPECT_EQ(ParseDateTime("2026-05-01T10:00:00.5Z"),
              DateTime::FromCivil(2026, 5, 1, 10, 0, 0, 500));
}

TEST(DateTimeText, RefusesEverythingElse) {
    for (const char* bad :
         {"", "2026-05-01", "2026-05-01 10:00:00", "5/1/2026 10:00:00 AM", "2026-02-29T10:00:00",
          "2026-13-01T00:00:00", "2026-04-31T00:00:00", "2026-05-01T24:00:00",
          "2026-05-01T10:60:00", "2026-05-01T10:00:00ZZ", "2026-05-01T10:00:00+02:00",
          "2026-05-01T10:00:00.", "+026-05-01T10:00:00"})
        EXPECT_FALSE(ParseDateTime(bad)) << bad;
}

TEST(DateTimeFields, CalendarFieldsAcrossYearEndsAndLeapDays) {
    struct Case {
        const char* text;
        int year, month, day, dayOfYear, dayOfWeek;
    };
    // Days of the year count from 1 and weekdays from Sunday as 0. In the leap year 2024, March 1
    // is day 31 + 29 + 1 = 61. The 1969 row covers times before the Unix epoch.
    const Case cases[] = {
        {"2025-12-31T23:59:59", 2025, 12, 31, 365, 3}, {"2026-01-01T00:00:00", 2026, 1, 1, 1, 4},
        {"2024-12-31T12:00:00", 2024, 12, 31, 366, 2}, {"2024-03-01T00:00:00", 2024, 3, 1, 61, 5},
        {"1969-12-31T23:59:59", 1969, 12, 31, 365, 3},
    };
    for (const Case& c : cases) {
        DateTime t = At(c.text);
        EXPECT_EQ(t.year(), c.year) << c.text;
        EXPECT_EQ(t.month(), c.month) << c.text;
        EXPECT_EQ(t.day(), c.day) << c.text;
        EXPECT_EQ(t.dayOfYear(), c.dayOfYear) << c.text;
        EXPECT_EQ(t.dayOfWeek(), c.dayOfWeek) << c.text;
    }
    // FromCivil carries month 13 into the next January, while ParseDateTime refuses the same month
    // in text.
    EXPECT_EQ(DateTime::FromCivil(2026, 13, 1), At("2027-01-01T00:00:00")) << "months roll over";
}

TEST(TimeSpanParts, SplitIntoDaysHoursMinutesSeconds) {
    TimeSpan span = At("2026-05-02T13:04:05") - At("2026-05-01T10:00:00");
    EXPECT_EQ(span.days(), 1);
    EXPECT_EQ(span.hours(), 3);
    EXPECT_EQ(span.minutes(), 4);
    EXPECT_EQ(span.seconds(), 5);
    // 86400 + 3 * 3600 + 4 * 60 + 5 = 97445.
    EXPECT_DOUBLE_EQ(span.totalSeconds(), 97445);
    // Minus 90 minutes splits into -1 hour and -30 minutes: parts are cut towards zero, and each
    // keeps the sign.
    TimeSpan back = At("2026-05-01T10:00:00") - At("2026-05-01T11:30:00");
    EXPECT_EQ(back.hours(), -1);
    EXPECT_EQ(back.minutes(), -30);
}

TEST(WallClockHeadless, StartsAtTheDefaultAndRunsWithEngineTime) {
    Engine engine;
    WallClock& clock = engine.Module<WallClock>();
    EXPECT_EQ(clock.UtcNow(), WallClock::kDefaultStart);
    EXPECT_EQ(FormatDateTime(clock.UtcNow(), true), "2026-01-01T12:00:00Z");
    engine.time().SetTimeScale(0);  // a paused game still lives in real time
    engine.RunFrames(120);
    EXPECT_EQ(clock.UtcNow(), At("2026-01-01T12:00:02"));
}

TEST(WallClockHeadless, SetMoveAndZoneGiveTheLocalDate) {
    Engine engine;
    WallClock& clock = engine.Module<WallClock>();
    clock.Set(At("2026-12-31T22:30:00Z"));
    clock.SetUtcOffsetMinutes(120);
    EXPECT_EQ(FormatDateTime(clock.LocalNow()), "2027-01-01T00:30:00");
    EXPECT_EQ(clock.LocalNow().dayOfYear(), 1);
    // 400 days back from 2026-12-31 is 365 days to 2025-12-31 and 35 more to 2025-11-26. The 60
    // frames afterwards add the final second.
    clock.Advance(TimeSpan::FromSeconds(-86400 * 400.0));  // the player sets the clock back
    EXPECT_EQ(clock.UtcNow().year(), 2025);
    engine.RunFrames(60);
    EXPECT_EQ(FormatDateTime(clock.UtcNow(), true), "2025-11-26T22:30:01Z");
}

TEST(WallClockHeadless, ScheduledChangesHappenAtTheirEngineTime) {
    Engine engine;
    WallClock& clock = engine.Module<WallClock>();
    clock.Set(At("2026-05-01T23:50:00Z"));
    // The later change is scheduled first on purpose: changes apply by their engine time, not in
    // the order of the calls.
    clock.ScheduleAdvance(1.0, TimeSpan::FromSeconds(15 * 60));
    clock.ScheduleSet(0.5, At("2026-05-01T23:55:00Z"));
    engine.RunFrames(30);  // 0.5 s
    EXPECT_EQ(clock.UtcNow(), At("2026-05-01T23:55:00"));
    engine.RunFrames(30);  // 1.0 s: 23:55:00.5 + 15 min
    EXPECT_EQ(FormatDateTime(clock.UtcNow(), true), "2026-05-02T00:10:00.500Z");
}

TEST(WallClockSystem, FollowsTheSystemClockAndCanStillBeMoved) {
    Engine engine;
    WallClock& clock = engine.Module<WallClock>();
    clock.FollowSystemClock();
    EXPECT_TRUE(clock.followsSystemClock());
    // The real date is unknown to the test, so only a lower bound can be checked.
    EXPECT_GT(clock.UtcNow().year(), 2024);
    clock.Set(At("2030-06-01T00:00:00Z"));
    EXPECT_EQ(clock.UtcNow().year(), 2030);
}

TEST(WallClockScenario, AScenarioSetsStartZoneAndTimeline) {
    auto doc = nlohmann::json::parse(R"({"clock": {"start": "2026-05-01T10:00:00Z",
        "utc_offset_minutes": -300,
        "changes": [{"at": 0.5, "advance_seconds": 86400}, {"at": 1, "set": "2027-01-01T00:00:00Z"}]}})");
    Scenario s = ParseScenario(doc, "clock.json");
    Engine engine;
    WallClock& clock = engine.Module<WallClock>();
    // The offset of -300 minutes turns 10:00 into 05:00 local time. The first change adds a day to
    // 10:00:00.5, so the half second stays; the second sets the time outright and drops it.
    clock.Apply(s.clock);
    EXPECT_EQ(FormatDateTime(clock.LocalNow()), "2026-05-01T05:00:00");
    engine.RunFrames(30);
    EXPECT_EQ(FormatDateTime(clock.UtcNow(), true), "2026-05-02T10:00:00.500Z");
    engine.RunFrames(30);
    EXPECT_EQ(FormatDateTime(clock.UtcNow(), true), "2027-01-01T00:00:00Z");

    // The first change has neither action and the second has both, and the two get the same
    // message. The overload with a list collects all the problems, and the comparison below also
    // fixes their order.
    auto bad = nlohmann::json::parse(R"({"clock": {"start": "tomorrow", "zone": 1,
        "changes": [{"at": 1}, {"at": 2, "set": "2026-05-01T10:00:00Z", "advance_seconds": 1}]}})");
    std::vector<ContentIssue> issues;
    ParseScenario(bad, "bad.json", issues);
    std::vector<std::string> lines;
    for (const auto& i : issues)
        lines.push_back(i.ToString());
    const std::vector<std::string> expected{
        "bad.json: field clock.zone: unknown field",
        "bad.json: field clock.start: expected a date and time \"2026-05-01T10:00:00Z\"",
        "bad.json: field clock.changes[0]: needs one of \"set\" and \"advance_seconds\"",
        "bad.json: field clock.changes[1]: needs one of \"set\" and \"advance_seconds\""};
    EXPECT_EQ(lines, expected);
}

}  // namespace
