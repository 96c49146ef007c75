// full_screen_show.h: one full-screen format's current show and its pending reward callback
// (the format's RewardedVideoCallBack).
//
// Networks have been seen to deliver a reward twice, a close twice, a reward after the close, a
// reward of an earlier show, or nothing at all; the rules here keep the kit's promise anyway:
//   - each show replaces the callback of the one before, so an earlier show can never pay it;
//   - the callback runs at most once, and only after the network granted the current show's
//     reward (Pay, 0.5 s later, by the format);
//   - a close (or a failure to open) that comes before any reward drops the callback, so a reward
//     arriving after it pays nothing;
//   - only the first close of a show counts, so a repeated close cannot clear the showing flag of
//     a later ad or reload twice.
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace KorvaneMediation {

class FullScreenShow {
public:
    /// A new show with its reward callback (empty for formats without a reward); returns the
    /// show's serial (1, 2, ...).
    uint64_t Begin(std::function<void()> reward = {});
    /// The current show's serial; 0 before the first.
    uint64_t serial() const { return serial_; }
    /// The network's first answer to show `serial` (opened) has come.
    void Opened(uint64_t serial);
    /// The current show has opened and not ended.
    bool onScreen() const { return serial_ != 0 && opened_ && !ended_; }
    /// The network granted the reward of show `serial`. True when it counts: the current show,
    /// its first reward, not after it ended without one.
    bool RewardArrived(uint64_t serial);
    /// The ad of show `serial` closed or failed to open. True for the show's first end; an end
    /// before any reward drops the callback.
    bool Ended(uint64_t serial);
    /// Runs the callback of the current show's counted reward, at most once. A callback that
    /// throws is dropped and its text passed to `onFailure`.
    void Pay(const std::function<void(std::string_view)>& onFailure);
    /// A counted reward is waiting for Pay.
    bool payoutPending() const { return rewarded_ && !paid_; }
    /// Callbacks registered (0 or 1).
    size_t listenerCount() const { return listeners_.size(); }

private:
    uint64_t serial_ = 0;
    bool opened_ = false;
    bool rewarded_ = false;
    bool ended_ = false;
    bool paid_ = false;
    std::vector<std::function<void()>> listeners_;
};

}  // namespace KorvaneMediation
