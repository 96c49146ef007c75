// remote_value_check.h: whether a remote value's text fits the type of the default it overrides,
// and the texts the kit writes for boxed values.
//
// The remote side holds texts. A bool key takes "true"/"false" (also "1"/"0", "yes"/"no", "on"/
// "off", "t"/"f", "y"/"n", any case), an int key a whole number inside 32 bits, a 64-bit key one
// inside 64 bits, a double key any finite number; surrounding blanks and a leading "+" are
// allowed, as the readings allow them. A text key takes anything. Everything else (an empty
// value, "abc" for a number, "30" for a bool, "3.5" for an int) is the wrong type: the caller
// keeps the default.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "kit/remote/remote_value.h"

namespace KorvaneMediation {

/// `text` as a value of `expected`'s type, or nothing when it is not one.
std::optional<BoxedValue> ReadAsTypeOf(const BoxedValue& expected, std::string_view text);

/// What `expected`'s type is called in a log line ("a boolean", "a whole number", ...).
std::string_view TypeDescription(const BoxedValue& expected);

/// The readings of a boxed value, as if the service held it.
RemoteValue ReadingsOf(const BoxedValue& value);

/// The report form: booleans "True"/"False", numbers in their plain invariant form ("20",
/// "0.5", "-1"), texts as they are.
std::string ReportText(const BoxedValue& value);

}  // namespace KorvaneMediation
