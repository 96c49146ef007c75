/*
 * Translates between reachability values and their text names through one table used in both
 * directions, so a name that was written out reads back as the same value.
 */
#include "platform/device/network_reachability.h"

#include <array>
#include <utility>

#include "platform/core/enum_names.h"

namespace platform {

namespace {
// A new enumerator needs its own row here and a larger count.
constexpr EnumNames<NetworkReachability, 3> kNames{{
    {NetworkReachability::NotReachable, "NotReachable"},
    {NetworkReachability::ReachableViaCarrierDataNetwork, "ReachableViaCarrierDataNetwork"},
    {NetworkReachability::ReachableViaLocalAreaNetwork, "ReachableViaLocalAreaNetwork"},
}};
}  // namespace

std::string_view ReachabilityName(NetworkReachability reachability) {
    return NameIn(kNames, reachability, "NotReachable");
}

std::optional<NetworkReachability> ParseReachability(std::string_view name) {
    NetworkReachability value{};
    if (!ParseIn(kNames, name, value)) return std::nullopt;
    return value;
}

}  // namespace platform
