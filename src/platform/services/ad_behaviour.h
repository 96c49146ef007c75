// ad_behaviour.h: how a stand-in ad network serves one format or ad unit: fill, latencies, what a
// shown ad pays and grants, and how it ends. Shared by both networks' controls.
//
// A successful show runs on the network's thread: after the show latency the ad opens (with its
// impression and paid events), the reward follows `rewardAfterSeconds` later for rewarded kinds
// when the close mode grants it, and the ad closes `closeAfterSeconds` after opening unless the
// close mode keeps it open (then the player, through AdShowSurface, or a test closes it). The
// close button is up from `closeButtonAfterSeconds` after opening.
//
// AdMisbehaviour makes the network break its own rules the ways real networks have been reported
// to: doubled, reordered, missing and late callbacks, and a show answered before its load answer.
#pragma once

#include <string>
#include <string_view>

#include "platform/services/call_control.h"

namespace platform {

enum class AdCloseMode {
    WithReward,     // the user watches to the end: reward (rewarded kinds), then closed
    WithoutReward,  // the user closes early: closed, no reward
    StayOpen,       // stays on screen until closed; no reward unless the close grants it
    UserCloses,     // the reward at its time (rewarded kinds); stays until the player closes it
};

/// "with_reward", "without_reward", "stay_open", "user_closes".
std::string_view AdCloseModeName(AdCloseMode mode);
bool ParseAdCloseMode(std::string_view text, AdCloseMode& out);

/// Broken callback orders; any may be combined. Reward rules apply to rewarded kinds only.
struct AdMisbehaviour {
    /// The reward callback comes twice (the second 0.1 s after the first).
    bool rewardTwice = false;
    /// The closed callback comes twice (the second 0.1 s after the first).
    bool closeTwice = false;
    /// A granted reward's callback is held back until 0.1 s after the closed callback.
    bool rewardAfterClose = false;
    /// The reward callback never comes, though the paid and closed callbacks do.
    bool rewardNever = false;
    /// The show is answered (opened, paid) on the network's thread before the show call returns;
    /// on the mediation network a filled unit is also ready before its loaded event, which comes
    /// only after the show's first answer (or the unit's next load).
    bool showBeforeLoadAnswer = false;
    /// Engine real seconds by which the reward and closed callbacks trail the moment the reward
    /// is granted and the ad leaves the screen (0: on time).
    double lateSeconds = 0;

    bool any() const {
        return rewardTwice || closeTwice || rewardAfterClose || rewardNever ||
               showBeforeLoadAnswer || lateSeconds > 0;
    }
};

/// Scenario names of the flags: "reward_twice", "close_twice", "reward_after_close",
/// "reward_never", "show_before_load_answer"; false when unknown.
bool SetAdMisbehaviour(std::string_view name, AdMisbehaviour& out);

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
    /// Engine real seconds from opening until the close button is up.
    double closeButtonAfterSeconds = 1.0;
    AdMisbehaviour misbehaviour;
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
