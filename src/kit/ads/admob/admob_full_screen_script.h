// admob_full_screen_script.h: the first network's full-screen formats (interstitial, rewarded
// video, rewarded interstitial, app-open): one ad object at a time, loaded, shown once, then
// reloaded; failed loads retried on the capped schedule; paid impressions reported with the
// placement of their own show.
//
// Each loaded ad gets a small link shared with its handlers: the serial of its show and a
// snapshot of that show's placement, both set on the main thread before the network's show call.
// The paid handler reads the snapshot on the network thread; the close, open-failed and reward
// handlers carry the serial to the main thread, where FullScreenShow decides whether it still
// counts (the reward handler is the one given to that very show). The members differ only in
// their log texts, their paid report and a few steps they override.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/ads/admob/admob_format_script.h"
#include "kit/ads/ads_support.h"
#include "kit/ads/full_screen_show.h"
#include "platform/services/first_ad_network.h"

namespace KorvaneMediation {

struct AdmobPaidValue;

class AdmobFullScreenScript : public AdmobFormatScript {
public:
    /// The placement of the current or last show.
    std::string placement;

    void Load() override;
    /// An ad object is held and the network says it can be shown.
    bool IsLoaded() const override;
    void Destroy() override;
    /// Shows the held ad with `placement`; `action` (rewarded kinds) runs once if it pays.
    virtual void Show(std::string_view placement, std::function<void()> action);
    /// Runs the pending reward callback (a timed call, 0.5 s after the reward).
    void GiveReward();

    const platform::MethodTable& Methods() const override;

    /// The current show, for tests.
    const FullScreenShow& currentShow() const { return show_; }

protected:
    /// What the handlers of one ad share across threads.
    struct AdLink {
        std::atomic<uint64_t> serial{0};
        PlacementSnapshot placement;
    };

    virtual platform::FirstAdFormat Format() const = 0;
    virtual bool Rewarded() const { return false; }
    /// Whether the load answers set callbackreceived (all but the app-open ad).
    virtual bool CountsAnswers() const { return true; }
    /// The text prefix of a failing reward callback ("GiveReward_Admob : ").
    virtual std::string_view RewardFailureText() const { return "GiveReward_Admob : "; }
    /// Reports one paid impression; runs on the network thread with copies only.
    using PaidReport = void (*)(AnalyticsManager& router, const AdmobPaidValue& value,
                                const std::string& adUnit, const std::string& placement);
    virtual PaidReport PaidReporter() const = 0;

    // The steps that differ between members (main thread).
    virtual void LogLoaded() const = 0;
    virtual void LogLoadFailed(const platform::FirstAdError& error) const = 0;
    virtual void OnLoadedAd() {}
    /// Show when the ad can be shown and nothing is on screen; returns whether it showed.
    virtual bool ShowIfReady(std::string_view placement, std::function<void()>& action);
    virtual void LogShowing() const;
    virtual void LogNotReady() const;
    virtual void OnClosed();
    virtual void OnOpenFailed(const platform::FirstAdError& error);
    virtual void LogReward(const platform::FirstAdReward& reward) const;

    /// Sets the showing flag, snapshots the placement, starts the show and calls the network.
    void StartShow(std::string_view placement, std::function<void()> action);
    /// Drops the held ad object.
    void DropAd();

    std::shared_ptr<platform::FullScreenAd> ad_;
    std::shared_ptr<AdLink> link_;
    FullScreenShow show_;
    /// Counts load calls; only the answer to the latest one counts.
    uint64_t loadSerial_ = 0;

private:
    void LoadAnswered(uint64_t loadSerial, std::shared_ptr<platform::FullScreenAd> ad,
                      std::optional<platform::FirstAdError> error);
    void AttachEvents();
    void Closed(uint64_t serial);
    void OpenFailed(uint64_t serial, const platform::FirstAdError& error);
    void RewardEarned(uint64_t serial, const platform::FirstAdReward& reward);
};

}  // namespace KorvaneMediation
