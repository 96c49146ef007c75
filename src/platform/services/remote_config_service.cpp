/*
 * Holds the text side of remote configuration: enum names through lookup tables, defaults turned
 * into text, and config values read back from text as boolean, integer or double. A ConfigValue
 * stores only text and each getter parses it afresh, so one value can be read as several types.
 * Text that does not parse gives false or 0 rather than an error.
 */
#include "platform/services/remote_config_service.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "platform/core/enum_names.h"

namespace platform {

namespace {

constexpr EnumNames<DependencyStatus, 8> kDependencyNames = {{
    {DependencyStatus::Available, "Available"},
    {DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
    {DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
    {DependencyStatus::UnavailableMissing, "UnavailableMissing"},
    {DependencyStatus::UnavailablePermission, "UnavailablePermission"},
    {DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
    {DependencyStatus::UnavailableUpdaterequired, "UnavailableUpdaterequired"},
    {DependencyStatus::UnavailableOther, "UnavailableOther"},
}};

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

// from_chars takes neither leading spaces nor a plus sign, so both are removed first. The whole
// text must be used up: "1.5x" fails although out has by then been set to 1.5.
bool ParseDouble(std::string_view s, double& out) {
    s = Trim(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && !s.empty();
}

}  // namespace

std::string_view DependencyStatusName(DependencyStatus status) {
    return NameIn(kDependencyNames, status);
}

bool ParseDependencyStatus(std::string_view text, DependencyStatus& out) {
    return ParseIn(kDependencyNames, text, out);
}

std::string RemoteDefaultText(const RemoteDefault& value) {
    struct Visitor {
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int32_t i) const { return std::to_string(i); }
        std::string operator()(int64_t i) const { return std::to_string(i); }
        // Gives the shortest text that reads back as the same double: 0.1 stays "0.1", where
        // std::to_string would give "0.100000".
        std::string operator()(double d) const { return fmt::format("{}", d); }
        std::string operator()(const std::string& s) const { return s; }
    };
    return std::visit(Visitor{}, value);
}

namespace {

constexpr EnumNames<ValueSource, 3> kValueSourceNames = {{
    {ValueSource::StaticValue, "StaticValue"},
    {ValueSource::DefaultValue, "DefaultValue"},
    {ValueSource::RemoteValue, "RemoteValue"},
}};

constexpr EnumNames<LastFetchStatus, 3> kLastFetchStatusNames = {{
    {LastFetchStatus::Success, "Success"},
    {LastFetchStatus::Failure, "Failure"},
    {LastFetchStatus::Pending, "Pending"},
}};

constexpr EnumNames<FetchFailureReason, 3> kFetchFailureReasonNames = {{
    {FetchFailureReason::Invalid, "Invalid"},
    {FetchFailureReason::Throttled, "Throttled"},
    {FetchFailureReason::Error, "Error"},
}};

}  // namespace

std::string_view ValueSourceName(ValueSource source) {
    return NameIn(kValueSourceNames, source);
}

// Case and outer spaces do not matter, so " Yes " is true; anything not listed, empty text
// included, is false.
bool ConfigValue::BooleanValue() const {
    std::string t = Lower(Trim(text_));
    return t == "1" || t == "true" || t == "t" || t == "yes" || t == "y" || t == "on";
}

int64_t ConfigValue::LongValue() const {
    std::string_view s = Trim(text_);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    int64_t i = 0;
    // Whole numbers are tried first because a double is exact only up to 2^53: 9007199254740993
    // would come back as 9007199254740992. For "3.9" this stops at the point, and the double path
    // below truncates it to 3; "1e3" gives 1000.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), i);
    if (ec == std::errc() && p == s.data() + s.size() && !s.empty()) return i;
    double d = 0;
    // from_chars also accepts "inf" and "nan", which have no integer value.
    if (!ParseDouble(text_, d) || !std::isfinite(d)) return 0;
    // As a double the int64 maximum rounds up to 2^63, one past the range, so equality must be
    // refused too; casting it would be undefined.
    if (d >= static_cast<double>(std::numeric_limits<int64_t>::max()) ||
        d <= static_cast<double>(std::numeric_limits<int64_t>::min()))
        return 0;
    return static_cast<int64_t>(d);
}

double ConfigValue::DoubleValue() const {
    double d = 0;
    // The result of ParseDouble decides, not d, which may hold a partly read number.
    return ParseDouble(text_, d) ? d : 0.0;
}

std::string_view LastFetchStatusName(LastFetchStatus status) {
    return NameIn(kLastFetchStatusNames, status);
}

std::string_view FetchFailureReasonName(FetchFailureReason reason) {
    return NameIn(kFetchFailureReasonNames, reason);
}

}  // namespace platform
