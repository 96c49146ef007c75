// reachability.h: the device's network reachability as the stand-ins see it, over game time.
//
// A scenario gives a timeline of changes ("offline from 30 s"); the services read the state at
// the current engine real time. Offline, the network-bound stand-ins fail their calls the way a
// real client fails without a connection (ad loads with a network error, fetches fail, the
// consent update errors). The device layer can report the same state to the game.
#pragma once

#include <string_view>
#include <vector>

#include "platform/device/network_reachability.h"

namespace platform {

/// Scenario names: "none", "carrier", "wifi"; false when unknown.
bool ParseNetworkReachability(std::string_view text, NetworkReachability& out);

class ReachabilityTimeline {
public:
    struct Change {
        /// Engine real seconds from which the state holds.
        double at = 0;
        NetworkReachability state = NetworkReachability::ReachableViaLocalAreaNetwork;
    };

    /// Always reachable by local network.
    ReachabilityTimeline() = default;
    /// The changes, in any order; before the first the device is reachable by local network.
    explicit ReachabilityTimeline(std::vector<Change> changes);

    /// The state at engine real time `seconds`.
    NetworkReachability At(double seconds) const;
    const std::vector<Change>& changes() const { return changes_; }

private:
    std::vector<Change> changes_;  // sorted by time
};

}  // namespace platform
