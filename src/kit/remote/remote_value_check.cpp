/*
 * Judges whether a remote text can replace a boxed default, and turns boxed values back into
 * readings and report text. ReadAsTypeOf picks a reader by the type held in the default; the
 * readers for booleans and numbers trim the text, demand that all of it is used, and answer
 * nothing instead of guessing. The functions share no state, so the caller decides what a refusal
 * means.
 */
#include "kit/remote/remote_value_check.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include <fmt/format.h>

#include "platform/services/remote_config_service.h"

namespace KorvaneMediation {

namespace {

// The casts to unsigned char matter: isspace is undefined for negative values, which plain char
// can hold for non-ASCII bytes.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

// from_chars accepts a leading minus but not a plus, so one plus is dropped here: " +20 " becomes
// "20".
std::string_view Unsigned(std::string_view s) {
    s = Trim(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    return s;
}

// Nothing is distinct from false: " OFF " reads false, while "30" and an empty text match neither
// list and give nothing.
std::optional<bool> ReadBool(std::string_view text) {
    std::string t(Trim(text));
    std::transform(t.begin(), t.end(), t.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (std::string_view yes : {"1", "true", "t", "yes", "y", "on"})
        if (t == yes) return true;
    for (std::string_view no : {"0", "false", "f", "no", "n", "off"})
        if (t == no) return false;
    return std::nullopt;
}

std::optional<double> ReadDouble(std::string_view text) {
    const std::string_view s = Unsigned(text);
    if (s.empty()) return std::nullopt;
    double d = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
    // The end check refuses trailing characters such as "3x", and isfinite refuses "inf" and
    // "nan", which from_chars would parse.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(d)) return std::nullopt;
    return d;
}

/// A whole number (also written with a zero fraction, "3.0") inside [lo, hi].
std::optional<int64_t> ReadWhole(std::string_view text, int64_t lo, int64_t hi) {
    const std::string_view s = Unsigned(text);
    if (s.empty()) return std::nullopt;
    int64_t i = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), i);
    // "3.0" stops the integer parse at the point, so it fails this test and goes on to the double
    // path, where it becomes 3; "3.5" is refused there by the trunc comparison.
    if (ec == std::errc() && end == s.data() + s.size()) {
        if (i < lo || i > hi) return std::nullopt;
        return i;
    }
    // A whole number too large for 64 bits ends here, because the double path would round it.
    if (ec == std::errc::result_out_of_range) return std::nullopt;
    const std::optional<double> d = ReadDouble(text);
    // Doubles beyond 2^63 do not convert; the bounds below stay inside the exact range.
    if (!d || std::trunc(*d) != *d || *d < static_cast<double>(lo) ||
        *d >= static_cast<double>(hi) + 1.0)
        return std::nullopt;
    return static_cast<int64_t>(*d);
}

}  // namespace

// Only the type held by `expected` counts; its value is ignored. With an int32_t default,
// "2147483648" gives nothing, one above the limit.
std::optional<BoxedValue> ReadAsTypeOf(const BoxedValue& expected, std::string_view text) {
    struct Visitor {
        std::string_view text;
        std::optional<BoxedValue> operator()(bool) const {
            if (auto b = ReadBool(text)) return BoxedValue{*b};
            return std::nullopt;
        }
        std::optional<BoxedValue> operator()(int32_t) const {
            if (auto i = ReadWhole(text, std::numeric_limits<int32_t>::min(),
                                   std::numeric_limits<int32_t>::max()))
                return BoxedValue{static_cast<int32_t>(*i)};
            return std::nullopt;
        }
        std::optional<BoxedValue> operator()(int64_t) const {
            if (auto i = ReadWhole(text, std::numeric_limits<int64_t>::min(),
                                   std::numeric_limits<int64_t>::max()))
                return BoxedValue{*i};
            return std::nullopt;
        }
        std::optional<BoxedValue> operator()(double) const {
            if (auto d = ReadDouble(text)) return BoxedValue{*d};
            return std::nullopt;
        }
        // A text is kept exactly as it came, blanks included, and an empty one is accepted.
        std::optional<BoxedValue> operator()(const std::string&) const {
            return BoxedValue{std::string(text)};
        }
    };
    return std::visit(Visitor{text}, expected);
}

std::string_view TypeDescription(const BoxedValue& expected) {
    struct Visitor {
        std::string_view operator()(bool) const { return "a boolean"; }
        std::string_view operator()(int32_t) const { return "a 32-bit whole number"; }
        std::string_view operator()(int64_t) const { return "a 64-bit whole number"; }
        std::string_view operator()(double) const { return "a number"; }
        std::string_view operator()(const std::string&) const { return "a text"; }
    };
    return std::visit(Visitor{}, expected);
}

RemoteValue ReadingsOf(const BoxedValue& value) {
    // Goes through the default's text form and the service's own value class, so a kept default is
    // converted by the same rules as a fetched value.
    const platform::ConfigValue config(platform::RemoteDefaultText(value),
                                       platform::ValueSource::DefaultValue);
    return RemoteValue{config.BooleanValue(), config.LongValue(), config.DoubleValue(),
                       config.StringValue()};
}

std::string ReportText(const BoxedValue& value) {
    struct Visitor {
        std::string operator()(bool b) const { return b ? "True" : "False"; }
        std::string operator()(int32_t i) const { return std::to_string(i); }
        std::string operator()(int64_t i) const { return std::to_string(i); }
        // Shortest round-trip form, no exponent for the usual magnitudes ("20", "0.5").
        std::string operator()(double d) const { return fmt::format("{}", d); }
        std::string operator()(const std::string& s) const { return s; }
    };
    return std::visit(Visitor{}, value);
}

}  // namespace KorvaneMediation
