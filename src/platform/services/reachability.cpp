/*
 * Maps scenario words to reachability states and finds the state in force at a given time, relying
 * on the constructor having sorted the changes.
 */
#include "platform/services/reachability.h"

#include <algorithm>

namespace platform {

// On an unknown word out is left untouched.
bool ParseNetworkReachability(std::string_view text, NetworkReachability& out) {
    if (text == "none")
        out = NetworkReachability::NotReachable;
    else if (text == "carrier")
        out = NetworkReachability::ReachableViaCarrierDataNetwork;
    else if (text == "wifi")
        out = NetworkReachability::ReachableViaLocalAreaNetwork;
    else
        return false;
    return true;
}

ReachabilityTimeline::ReachabilityTimeline(std::vector<Change> changes)
    : changes_(std::move(changes)) {
    // Stable, so of two changes at the same time the one given last wins in At.
    std::stable_sort(changes_.begin(), changes_.end(),
                     [](const Change& a, const Change& b) { return a.at < b.at; });
}

NetworkReachability ReachabilityTimeline::At(double seconds) const {
    NetworkReachability state = NetworkReachability::ReachableViaLocalAreaNetwork;
    for (const Change& c : changes_) {
        // A change at 30 already holds at 30.0.
        if (c.at > seconds) break;
        state = c.state;
    }
    return state;
}

}  // namespace platform
