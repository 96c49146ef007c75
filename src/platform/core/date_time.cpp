/*
 * Converts between a millisecond count and calendar fields, and between that count and its text
 * form. The count is the only state: the accessors split it into a day number and the milliseconds
 * within that day, rounding towards the past so that dates before 1970 work too. CivilFromDays
 * turns the day number into a date and DaysFromCivil turns it back; the two must stay exact
 * inverses.
 */
#include "platform/core/date_time.h"

#include <fmt/format.h>

namespace platform {

namespace {

constexpr int64_t kMsPerDay = 86'400'000;

// Days since 1970-01-01 of a civil date, and back (the proleptic Gregorian calendar, valid for
// every year a 64-bit count holds).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // Counts years from 1 March, so a leap day falls at the end of the year. 1970-01-01 becomes
    // year 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 = 719468, the offset
    // that makes it day 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct Civil {
    int64_t year;
    int month, day;
};

Civil CivilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. For doe 1460, a 29 February, (1460 - 1) /
    // 365 gives year 3, where a plain 1460 / 365 would give 4.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (month <= 2), month, day};
}

// C++ division truncates towards zero; this rounds down. One millisecond before 1970 is thus day
// -1, and MsOfDay gives 86399999 rather than a negative time.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

int64_t DayNumber(const DateTime& t) {
    return FloorDiv(t.unixMilliseconds, kMsPerDay);
}
int64_t MsOfDay(const DateTime& t) {
    return t.unixMilliseconds - DayNumber(t) * kMsPerDay;
}

bool LeapYear(int64_t y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}
int DaysInMonth(int64_t y, int m) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && LeapYear(y) ? 29 : days[m - 1];
}

}  // namespace

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second,
                             int millisecond) {
    int64_t m0 = static_cast<int64_t>(month) - 1;
    // Month 0 of 2026 has m0 = -1, so y = 2025 and m = 12. Days are added to the first of the
    // month, so day 0 is the last day of the month before.
    int64_t y = year + FloorDiv(m0, 12);
    int64_t m = m0 - FloorDiv(m0, 12) * 12 + 1;
    int64_t days = DaysFromCivil(y, m, 1) + day - 1;
    int64_t ms = ((static_cast<int64_t>(hour) * 60 + minute) * 60 + second) * 1000 + millisecond;
    return {days * kMsPerDay + ms};
}

int DateTime::year() const {
    return static_cast<int>(CivilFromDays(DayNumber(*this)).year);
}
int DateTime::month() const {
    return CivilFromDays(DayNumber(*this)).month;
}
int DateTime::day() const {
    return CivilFromDays(DayNumber(*this)).day;
}
int DateTime::dayOfYear() const {
    Civil c = CivilFromDays(DayNumber(*this));
    return static_cast<int>(DayNumber(*this) - DaysFromCivil(c.year, 1, 1) + 1);
}
int DateTime::hour() const {
    return static_cast<int>(MsOfDay(*this) / 3'600'000);
}
int DateTime::minute() const {
    return static_cast<int>(MsOfDay(*this) / 60'000 % 60);
}
int DateTime::second() const {
    return static_cast<int>(MsOfDay(*this) / 1000 % 60);
}
int DateTime::millisecond() const {
    return static_cast<int>(MsOfDay(*this) % 1000);
}
// The first remainder is -6..6; adding 11 keeps the sum positive for the second. Day 0 gives 11 %
// 7 = 4, and day -1 gives 10 % 7 = 3, a Wednesday.
int DateTime::dayOfWeek() const {
    // 1970-01-01 was a Thursday.
    return static_cast<int>((DayNumber(*this) % 7 + 11) % 7);
}

std::string FormatDateTime(DateTime t, bool utc) {
    Civil c = CivilFromDays(DayNumber(t));
    std::string out = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", c.year, c.month, c.day,
                                  t.hour(), t.minute(), t.second());
    if (int ms = t.millisecond(); ms != 0) out += fmt::format(".{:03}", ms);
    if (utc) out += 'Z';
    return out;
}

std::optional<DateTime> ParseDateTime(std::string_view s) {
    size_t i = 0;
    auto digits = [&](size_t n, int& out) {
        if (i + n > s.size()) return false;
        out = 0;
        for (size_t k = 0; k < n; ++k) {
            char ch = s[i + k];
            if (ch < '0' || ch > '9') return false;
            out = out * 10 + (ch - '0');
        }
        i += n;
        return true;
    };
    auto expect = [&](char ch) {
        if (i >= s.size() || s[i] != ch) return false;
        ++i;
        return true;
    };
    int year, month, day, hour, minute, second, ms = 0;
    if (!digits(4, year) || !expect('-') || !digits(2, month) || !expect('-') || !digits(2, day) ||
        !expect('T') || !digits(2, hour) || !expect(':') || !digits(2, minute) || !expect(':') ||
        !digits(2, second))
        return std::nullopt;
    if (i < s.size() && s[i] == '.') {
        ++i;
        size_t start = i;
        int scale = 100;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9' && i - start < 3) {
            // The first digit counts hundreds, so ".5" is 500 ms and ".25" is 250. A fourth digit
            // stays unread and fails the end check below.
            ms += (s[i] - '0') * scale;
            scale /= 10;
            ++i;
        }
        if (i == start) return std::nullopt;
    }
    if (i < s.size() && s[i] == 'Z') ++i;
    if (i != s.size()) return std::nullopt;
    // FromCivil would roll 2026-02-30 over into March, so ranges are checked first. The month test
    // must precede DaysInMonth, which indexes a table by it.
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 ||
        minute > 59 || second > 59)
        return std::nullopt;
    return DateTime::FromCivil(year, month, day, hour, minute, second, ms);
}

}  // namespace platform
