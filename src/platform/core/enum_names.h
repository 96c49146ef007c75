// enum_names.h: the one form of an enumeration's text names: a table of (value, name) pairs,
// written once next to the enumeration's Name function, serves both directions.
//
//   constexpr platform::EnumNames<Outcome, 2> kOutcomeNames = {{
//       {Outcome::Succeed, "succeed"},
//       {Outcome::Fail, "fail"},
//   }};
//   std::string_view OutcomeName(Outcome o) { return platform::NameIn(kOutcomeNames, o); }
//   bool ParseOutcome(std::string_view t, Outcome& o) { return platform::ParseIn(kOutcomeNames, t,
//   o); }
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

namespace platform {

template <class E, size_t N>
using EnumNames = std::array<std::pair<E, std::string_view>, N>;

/// The name of `value`, or `unknown` when the table has none.
template <class E, size_t N>
constexpr std::string_view NameIn(const EnumNames<E, N>& table, E value,
                                  std::string_view unknown = "?") {
    for (const auto& [v, name] : table)
        if (v == value) return name;
    return unknown;
}

/// The value named `text` (exact match) into `out`; false, and `out` untouched, when none is.
template <class E, size_t N>
constexpr bool ParseIn(const EnumNames<E, N>& table, std::string_view text, E& out) {
    for (const auto& [v, name] : table)
        if (name == text) {
            out = v;
            return true;
        }
    return false;
}

}  // namespace platform
