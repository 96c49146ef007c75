/*
 * Tracks one show as a serial and four flags: Begin resets them, network answers count only with
 * the current serial, and Pay may run before or after the close.
 */
#include "kit/ads/full_screen_show.h"

#include <utility>

#include "platform/core/guarded_call.h"

namespace KorvaneMediation {

uint64_t FullScreenShow::Begin(std::function<void()> reward) {
    ++serial_;
    opened_ = rewarded_ = ended_ = paid_ = false;
    listeners_.clear();
    if (reward) listeners_.push_back(std::move(reward));
    return serial_;
}

void FullScreenShow::Opened(uint64_t serial) {
    if (serial == serial_) opened_ = true;
}

bool FullScreenShow::RewardArrived(uint64_t serial) {
    // Before the first Begin serial_ is also 0, so equality alone would accept serial 0.
    if (serial == 0 || serial != serial_ || rewarded_ || ended_) return false;
    rewarded_ = true;
    return true;
}

bool FullScreenShow::Ended(uint64_t serial) {
    if (serial == 0 || serial != serial_ || ended_) return false;
    ended_ = true;
    if (!rewarded_) listeners_.clear();
    return true;
}

void FullScreenShow::Pay(const std::function<void(std::string_view)>& onFailure) {
    if (!rewarded_ || paid_) return;
    paid_ = true;
    // Moved out first, so a callback that calls Begin cannot change the list being walked.
    std::vector<std::function<void()>> listeners = std::move(listeners_);
    listeners_.clear();
    for (const auto& listener : listeners) {
        if (!listener) continue;
        const bool ran = platform::GuardedCall(listener, [&](std::string_view failure) {
            if (onFailure) onFailure(failure);
        });
        if (!ran) return;
    }
}

}  // namespace KorvaneMediation
