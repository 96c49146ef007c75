// web_address.h: which web addresses the game may hand to the system's viewer.
//
// Opening an address starts another program, so the test is strict: an http or https scheme
// (any letter case), a host, printable ASCII only (no blanks, control characters or backslashes,
// which viewers parse inconsistently) and no user-info part ("https://store@evil.example" is a
// classic disguise). Everything else - javascript:, file:, intent:, market: - is refused.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// Longest address passed on, in bytes.
inline constexpr size_t kMaxWebAddressLength = 2048;

/// Why `url` may not be opened, or nothing when it may.
std::optional<std::string> WebAddressProblem(std::string_view url);

inline bool IsOpenableWebAddress(std::string_view url) {
    return !WebAddressProblem(url);
}

/// `text` with control and non-ASCII bytes written as \xNN, for log lines.
std::string EscapeForLog(std::string_view text);

}  // namespace platform
