// remote_value.h: remote-configuration values as the facade publishes and reads them.
//
// The facade publishes its flags as (key, boxed value) defaults and later reads each key back
// through one of the value's readings. How a service record turns into these readings is the
// remote-values part's business; the facade only picks the reading that fits the flag.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace KorvaneMediation {

/// A default as published: the flag's current value, boxed by its type.
using BoxedValue = std::variant<bool, int32_t, int64_t, double, std::string>;

struct RemoteDefault {
    std::string key;
    BoxedValue value;
};

/// One value read back. The empty value (no remote-values part, unknown key) reads false, 0, 0.0
/// and "".
struct RemoteValue {
    bool BooleanValue = false;
    int64_t LongValue = 0;
    double DoubleValue = 0;
    std::string StringValue;
};

}  // namespace KorvaneMediation
