#include "platform/services/ad_behaviour.h"

namespace platform {

std::string_view AdCloseModeName(AdCloseMode mode) {
    switch (mode) {
        case AdCloseMode::WithReward:
            return "with_reward";
        case AdCloseMode::WithoutReward:
            return "without_reward";
        case AdCloseMode::StayOpen:
            return "stay_open";
    }
    return "?";
}

bool ParseAdCloseMode(std::string_view text, AdCloseMode& out) {
    for (AdCloseMode m :
         {AdCloseMode::WithReward, AdCloseMode::WithoutReward, AdCloseMode::StayOpen})
        if (AdCloseModeName(m) == text) {
            out = m;
            return true;
        }
    return false;
}

}  // namespace platform
