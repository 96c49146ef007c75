#include "platform/services/ad_behaviour.h"

#include <utility>

#include "platform/core/enum_names.h"

namespace platform {

namespace {

constexpr EnumNames<AdCloseMode, 4> kAdCloseModeNames = {{
    {AdCloseMode::WithReward, "with_reward"},
    {AdCloseMode::WithoutReward, "without_reward"},
    {AdCloseMode::StayOpen, "stay_open"},
    {AdCloseMode::UserCloses, "user_closes"},
}};

}  // namespace

std::string_view AdCloseModeName(AdCloseMode mode) {
    return NameIn(kAdCloseModeNames, mode);
}

bool ParseAdCloseMode(std::string_view text, AdCloseMode& out) {
    return ParseIn(kAdCloseModeNames, text, out);
}

bool SetAdMisbehaviour(std::string_view name, AdMisbehaviour& out) {
    // Maps names to member pointers, so a new flag needs only a row here. lateSeconds has no row,
    // being a duration and not a flag.
    static constexpr std::pair<std::string_view, bool AdMisbehaviour::*> kFlags[] = {
        {"reward_twice", &AdMisbehaviour::rewardTwice},
        {"close_twice", &AdMisbehaviour::closeTwice},
        {"reward_after_close", &AdMisbehaviour::rewardAfterClose},
        {"reward_never", &AdMisbehaviour::rewardNever},
        {"show_before_load_answer", &AdMisbehaviour::showBeforeLoadAnswer},
    };
    for (auto& [flagName, flag] : kFlags)
        if (flagName == name) {
            // Sets this flag and leaves the others, so repeated calls combine; an unknown name
            // changes nothing.
            out.*flag = true;
            return true;
        }
    return false;
}

}  // namespace platform
