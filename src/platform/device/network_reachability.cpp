#include "platform/device/network_reachability.h"

#include <array>
#include <utility>

namespace platform {

namespace {
constexpr std::array<std::pair<NetworkReachability, std::string_view>, 3> kNames{{
    {NetworkReachability::NotReachable, "NotReachable"},
    {NetworkReachability::ReachableViaCarrierDataNetwork, "ReachableViaCarrierDataNetwork"},
    {NetworkReachability::ReachableViaLocalAreaNetwork, "ReachableViaLocalAreaNetwork"},
}};
}  // namespace

std::string_view ReachabilityName(NetworkReachability reachability) {
    for (auto& [value, name] : kNames)
        if (value == reachability) return name;
    return "NotReachable";
}

std::optional<NetworkReachability> ParseReachability(std::string_view name) {
    for (auto& [value, n] : kNames)
        if (n == name) return value;
    return std::nullopt;
}

}  // namespace platform
