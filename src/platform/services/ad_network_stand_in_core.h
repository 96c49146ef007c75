// ad_network_stand_in_core.h: what both stand-in ad networks' cores share: the lock, the
// network's thread and how work reaches it, the placement announced for the next show, and the
// close-mode and on-screen timing rules of a full-screen ad.
//
// Each network derives its core from this one and keeps its own ad objects, views and events
// there. The one lock covers the network and everything it made: events are copied under it and
// raised outside it.
#pragma once

#include <algorithm>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

#include "platform/services/ad_behaviour.h"
#include "platform/services/ad_show_surface.h"
#include "platform/services/service_context.h"

namespace platform::ad_stand_in {

/// `base` pushed `seconds` later.
inline Latency After(Latency base, double seconds) {
    return {base.seconds + seconds, base.frames};
}

/// Seconds between a callback and its misbehaving repeat.
inline constexpr double kRepeatGap = 0.1;

/// The close mode grants the reward without a hand (the player's close then ends the ad).
inline bool RewardsByItself(AdCloseMode mode) {
    return mode == AdCloseMode::WithReward || mode == AdCloseMode::UserCloses;
}
/// The close mode closes the ad without a hand.
inline bool ClosesByItself(AdCloseMode mode) {
    return mode == AdCloseMode::WithReward || mode == AdCloseMode::WithoutReward;
}

/// Fills the close button and the seconds of `shown` (its rewarded and rewardEarned already
/// set) for a show opened at `shownAt`, its reward due at `rewardDue` (< 0: none due) and its
/// close button up at `closeButtonAt`, all engine real seconds.
inline void SetShowTiming(ShownFullScreenAd& shown, double now, double shownAt, double rewardDue,
                          double closeButtonAt) {
    shown.closeOffered = now + 1e-9 >= closeButtonAt;
    shown.secondsShown = now - shownAt;
    if (shown.rewarded && !shown.rewardEarned)
        shown.secondsLeft = rewardDue < 0 ? 0 : std::max(0.0, rewardDue - now);
    else if (!shown.closeOffered)
        shown.secondsLeft = closeButtonAt - now;
}

struct NetworkCore {
    NetworkCore(ServiceContext& c, std::string_view service)
        : ctx(c), worker(c.CreateWorker(std::string(service))) {}

    ServiceContext& ctx;
    TaskThread& worker;
    mutable std::mutex mutex;
    bool mainThreadEvents = false;
    bool initialized = false;
    /// The placement the kit announced for the next show.
    std::string nextPlacement;

    void AnnouncePlacement(std::string placement) {
        std::lock_guard lock(mutex);
        nextPlacement = std::move(placement);
    }
    std::string TakePlacement() {
        std::lock_guard lock(mutex);
        return std::exchange(nextPlacement, std::string());
    }

    /// Runs `task` on the network's thread after `seconds`, or at once on the calling thread
    /// (already the network's) when there is no delay.
    void PostOrRun(double seconds, DeliveryScheduler::Task task) {
        if (seconds > 0)
            Post(Latency::Seconds(seconds), std::move(task));
        else
            task();
    }

    /// Runs `task` on the network's thread and waits for it (or runs it here when events go to
    /// the main thread, or this is the network's thread).
    void RunOnNetworkThreadNow(DeliveryScheduler::Task task) {
        if (EventsOnMainThread() || worker.IsCurrent()) {
            task();
            return;
        }
        worker.Post(std::move(task));
        worker.WaitIdle();
    }

    /// Runs `task` after `latency` on the network's thread, or on the main thread when events go
    /// there.
    void Post(Latency latency, DeliveryScheduler::Task task) {
        ctx.Deliver(EventsOnMainThread() ? nullptr : &worker, latency, std::move(task));
    }

private:
    bool EventsOnMainThread() const {
        std::lock_guard lock(mutex);
        return mainThreadEvents;
    }
};

}  // namespace platform::ad_stand_in
