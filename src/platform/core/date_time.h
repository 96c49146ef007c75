// date_time.h: calendar dates and times of day (proleptic Gregorian, to the millisecond), spans
// between them, and the one text form every stored date uses.
//
// A DateTime is a civil date and time; whether it is UTC or the device's local time is the
// caller's (WallClock gives both). The text form is invariant, whatever the device's language:
// "2026-05-01T10:00:00" (ISO 8601), ".250" added when there are milliseconds, and "Z" for UTC.
// ParseDateTime reads exactly that form back, so a stored date survives any device setting.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// A length of time, to the millisecond; negative when the end is before the start.
struct TimeSpan {
    int64_t milliseconds = 0;

    static constexpr TimeSpan FromSeconds(double s) {
        return {static_cast<int64_t>(s * 1000.0 + (s < 0 ? -0.5 : 0.5))};
    }
    double totalSeconds() const { return static_cast<double>(milliseconds) / 1000.0; }
    double totalHours() const { return totalSeconds() / 3600.0; }
    /// Whole days.
    int64_t days() const { return milliseconds / 86'400'000; }
    /// The hours part, -23..23 (after the whole days).
    int hours() const { return static_cast<int>(milliseconds / 3'600'000 % 24); }
    /// The minutes part, -59..59.
    int minutes() const { return static_cast<int>(milliseconds / 60'000 % 60); }
    /// The seconds part, -59..59.
    int seconds() const { return static_cast<int>(milliseconds / 1000 % 60); }
    auto operator<=>(const TimeSpan&) const = default;
};

struct DateTime {
    /// Milliseconds since 1970-01-01T00:00:00 of the same clock (UTC or local).
    int64_t unixMilliseconds = 0;

    /// The moment of a civil date and time; fields out of range roll over (month 13 is January
    /// of the next year).
    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0,
                              int second = 0, int millisecond = 0);

    int year() const;
    /// 1..12.
    int month() const;
    /// Day of the month, 1..31.
    int day() const;
    /// 1..366.
    int dayOfYear() const;
    int hour() const;
    int minute() const;
    int second() const;
    int millisecond() const;
    /// 0 Sunday .. 6 Saturday.
    int dayOfWeek() const;

    DateTime operator+(TimeSpan d) const { return {unixMilliseconds + d.milliseconds}; }
    DateTime operator-(TimeSpan d) const { return {unixMilliseconds - d.milliseconds}; }
    TimeSpan operator-(DateTime earlier) const {
        return {unixMilliseconds - earlier.unixMilliseconds};
    }
    DateTime AddSeconds(double s) const { return *this + TimeSpan::FromSeconds(s); }
    auto operator<=>(const DateTime&) const = default;
};

/// "2026-05-01T10:00:00" (".250" with milliseconds), with "Z" when `utc`.
std::string FormatDateTime(DateTime t, bool utc = false);
/// Reads the form FormatDateTime writes ("Z" optional, 1 to 3 digits of fraction); nullopt for
/// any other text or an impossible date (2026-02-30) or time.
std::optional<DateTime> ParseDateTime(std::string_view text);

}  // namespace platform
