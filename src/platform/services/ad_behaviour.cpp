#include "platform/services/ad_behaviour.h"

#include <utility>

namespace platform {

std::string_view AdCloseModeName(AdCloseMode mode) {
    switch (mode) {
        case AdCloseMode::WithReward:
            return "with_reward";
        case AdCloseMode::WithoutReward:
            return "without_reward";
        case AdCloseMode::StayOpen:
            return "stay_open";
        case AdCloseMode::UserCloses:
            return "user_closes";
    }
    return "?";
}

bool ParseAdCloseMode(std::string_view text, AdCloseMode& out) {
    for (AdCloseMode m : {AdCloseMode::WithReward, AdCloseMode::WithoutReward,
                          AdCloseMode::StayOpen, AdCloseMode::UserCloses})
        if (AdCloseModeName(m) == text) {
            out = m;
            return true;
        }
    return false;
}

bool SetAdMisbehaviour(std::string_view name, AdMisbehaviour& out) {
    static constexpr std::pair<std::string_view, bool AdMisbehaviour::*> kFlags[] = {
        {"reward_twice", &AdMisbehaviour::rewardTwice},
        {"close_twice", &AdMisbehaviour::closeTwice},
        {"reward_after_close", &AdMisbehaviour::rewardAfterClose},
        {"reward_never", &AdMisbehaviour::rewardNever},
        {"show_before_load_answer", &AdMisbehaviour::showBeforeLoadAnswer},
    };
    for (auto& [flagName, flag] : kFlags)
        if (flagName == name) {
            out.*flag = true;
            return true;
        }
    return false;
}

}  // namespace platform
