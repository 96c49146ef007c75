// ad_behaviour.h: how a stand-in ad network serves one format or ad unit: fill, latencies, what a
// shown ad pays and grants, and how it ends. Shared by both networks' controls.
//
// A successful show runs on the network's thread: after the show latency the ad opens (with its
// impression and paid events), the reward follows `rewardAfterSeconds` later for rewarded kinds
// when the close mode grants it, and the ad closes `closeAfterSeconds` after opening unless the
// close mode keeps it open (then a test closes it with CloseShowing).
#pragma once

#include <string>
#include <string_view>

#include "platform/services/call_control.h"

namespace platform {

enum class AdCloseMode {
    WithReward,     // the user watches to the end: reward (rewarded kinds), then closed
    WithoutReward,  // the user closes early: closed, no reward
    StayOpen,       // stays on screen until CloseShowing
};

/// "with_reward", "without_reward", "stay_open".
std::string_view AdCloseModeName(AdCloseMode mode);
bool ParseAdCloseMode(std::string_view text, AdCloseMode& out);

struct AdBehaviour {
    /// Succeed: filled. Fail: the unit's load error (no fill by default).
    CallControl load{Outcome::Succeed, Latency::Seconds(0.5)};
    /// Succeed: the ad opens. Fail: the unit's show error.
    CallControl show{Outcome::Succeed, Latency::Seconds(0.1)};
    AdCloseMode close = AdCloseMode::WithReward;
    /// Engine real seconds from opening to the reward.
    double rewardAfterSeconds = 1.5;
    /// Engine real seconds from opening to closing.
    double closeAfterSeconds = 2.0;
    /// Whether the user clicks the ad once it opened.
    bool click = false;
    /// Whether an impression raises the paid (revenue) event.
    bool paid = true;
    /// Revenue of one impression, currency units.
    double revenue = 0.012;
    std::string currency = "USD";
    std::string rewardType = "coins";
    double rewardAmount = 1;
};

}  // namespace platform
