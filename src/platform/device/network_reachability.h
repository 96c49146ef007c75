// network_reachability.h: how the device can reach the network, and the names it reports.
#pragma once

#include <optional>
#include <string_view>

namespace platform {

enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork,
};

/// The platform's name: "NotReachable", "ReachableViaCarrierDataNetwork", ...
std::string_view ReachabilityName(NetworkReachability reachability);
/// The reachability with this exact name, or nothing.
std::optional<NetworkReachability> ParseReachability(std::string_view name);

}  // namespace platform
