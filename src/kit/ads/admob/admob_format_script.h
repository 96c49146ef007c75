// admob_format_script.h: what every format script of the first ad network shares: its settings
// (ad unit, in-use switch, log name), its answer-received flag and retry counter, the timed call
// that clears the showing flag, and the hop of network answers onto the main thread.
//
// Network answers arrive on the network's own thread; a handler there only hops them to the main
// thread (main_thread_hop.h). The exception is the paid callback, which calls the analytics router
// from the network thread with copies made on the main thread (ad unit, placement snapshot),
// touching no format state.
#pragma once

#include <string>
#include <utility>

#include "kit/ads/main_thread_hop.h"
#include "platform/engine/component.h"

namespace platform {
class FirstAdNetwork;
}

namespace KorvaneMediation {

class AnalyticsManager;
class DispatchQueue;
class ImpressionRevenueBatch;

class AdmobFormatScript : public platform::Component {
public:
    /// The format's ad-unit identifier with the first network.
    std::string ADID;
    /// The format is in use; one not in use is never loaded, shown or hidden.
    bool IsUsing = false;
    /// The format's name in log lines.
    std::string adName;
    /// Set by the first load answer, success or failure, and never cleared.
    bool callbackreceived = false;
    /// Failed loads of this format since the app started (never reset).
    int retryAttempt = 0;

    /// Asks the network for an ad (nothing before the network is initialised).
    virtual void Load() = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Destroy() = 0;
    /// Clears AdsManager.IsAdShowing (a timed call, 1 s after a close).
    void DisableAdsShowingBool();

    void Awake() override;
    const platform::MethodTable& Methods() const override;

protected:
    /// The fields of every format; `retryName` is the retry counter's name in this class.
    void CommonFields(platform::FieldVisitor& v, std::string_view retryName);
    /// Counts a failed load and calls Load again after the capped delay.
    void ScheduleRetry();
    bool NetworkInitialized() const;
    platform::FirstAdNetwork& network() const;

    /// The hop of network answers to this format on the main thread.
    template <class Self>
    MainThreadHop<Self> HopFor(Self& self) const {
        return MainThreadHop<Self>(*queue_, self);
    }

    // Fixed for the run; safe to hand to network threads.
    DispatchQueue* queue_ = nullptr;
    AnalyticsManager* router_ = nullptr;
    ImpressionRevenueBatch* batch_ = nullptr;
};

}  // namespace KorvaneMediation
