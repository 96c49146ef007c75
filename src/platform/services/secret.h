// secret.h: values that must never appear in clear in logs, call records, the outbox or on screen
// (keys, tokens, SDK keys, ad-unit identifiers).
//
// `Secret` holds the clear text but every way of printing it (ToString, fmt, operator<<) shows
// only its last 4 characters. Code that must hand the clear value to a service asks for it
// explicitly with `reveal()`, so a slip shows up in review. `Masker` catches the values that
// travel as plain strings after all (an ad-unit id inside an analytics parameter): every secret
// of the settings is registered once and masked wherever it turns up in recorded text.
#pragma once

#include <mutex>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace platform {

/// Shortest secret whose mask shows its last 4 characters (never more than a third of it).
inline constexpr size_t kMaskShowsTailFrom = 12;

/// The masked form of a secret text: "****" followed by its last 4 characters; "****" alone for
/// a text shorter than kMaskShowsTailFrom, "" for the empty text.
std::string MaskSecretText(std::string_view clear);

class Secret {
public:
    Secret() = default;
    explicit Secret(std::string clear) : clear_(std::move(clear)) {}

    /// The clear value, for handing to the service itself. Never log it.
    const std::string& reveal() const { return clear_; }
    bool empty() const { return clear_.empty(); }
    /// The masked form, safe to print.
    std::string ToString() const { return MaskSecretText(clear_); }

    friend bool operator==(const Secret&, const Secret&) = default;

private:
    std::string clear_;
};

inline std::ostream& operator<<(std::ostream& out, const Secret& s) {
    return out << s.ToString();
}

/// Replaces registered secret values inside free text with their masked form. Thread-safe.
class Masker {
public:
    /// Registers a value to mask; values shorter than 6 characters are ignored (they would mask
    /// ordinary words).
    void Add(std::string_view clear);
    void Add(const Secret& secret) { Add(secret.reveal()); }
    /// `text` with every registered value replaced by its masked form (longest values first).
    std::string Mask(std::string_view text) const;

private:
    struct Entry {
        std::string clear;
        std::string masked;
    };
    mutable std::mutex mutex_;
    std::vector<Entry> values_;  // longest first
    size_t shortest_ = 0;
};

}  // namespace platform

template <>
struct fmt::formatter<platform::Secret> : fmt::formatter<std::string> {
    auto format(const platform::Secret& s, format_context& ctx) const {
        return fmt::formatter<std::string>::format(s.ToString(), ctx);
    }
};
