/*
 * Decides whether an address may be opened, and escapes text for logs. WebAddressProblem checks
 * length and bytes first, then scheme, user-info and host, and returns the first problem it meets;
 * an empty result means the address passed.
 */
#include "platform/device/web_address.h"

#include <fmt/format.h>

namespace platform {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        // Only the text is folded to lower case, so the prefix must already be lower case.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> WebAddressProblem(std::string_view url) {
    if (url.empty()) return "empty address";
    if (url.size() > kMaxWebAddressLength)
        return fmt::format("longer than {} bytes", kMaxWebAddressLength);
    for (unsigned char c : url) {
        if (c <= 0x20 || c >= 0x7f) return fmt::format("contains the byte 0x{:02x}", c);
        if (c == '\\') return "contains a backslash";
    }
    size_t rest = 0;
    if (StartsWithNoCase(url, "https://"))
        rest = 8;
    else if (StartsWithNoCase(url, "http://"))
        rest = 7;
    else
        return "only http and https addresses are opened";
    const std::string_view afterScheme = url.substr(rest);
    // If "host:8080/x" follows the scheme, the authority is "host:8080" and the host "host"; ":80"
    // leaves an empty host and is refused. An "@" after the first slash is allowed.
    const std::string_view authority = afterScheme.substr(0, afterScheme.find_first_of("/?#"));
    if (authority.find('@') != std::string_view::npos) return "user-info in the address";
    const std::string_view host = authority.substr(0, authority.rfind(':'));
    if (host.empty()) return "no host";
    return std::nullopt;
}

std::string EscapeForLog(std::string_view text) {
    std::string out;
    for (unsigned char c : text) {
        if (c < 0x20 || c >= 0x7f)
            out += fmt::format("\\x{:02x}", c);
        else
            out += static_cast<char>(c);
    }
    return out;
}

}  // namespace platform
