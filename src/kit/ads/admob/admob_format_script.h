// admob_format_script.h: what every format script of the first ad network shares on top of
// AdFormatScript: its retry counter and retry schedule, and its network.
//
// Network answers arrive on the network's own thread; a handler there only hops them to the main
// thread (main_thread_hop.h). The exception is the paid callback, which calls the analytics router
// from the network thread with copies made on the main thread (ad unit, placement snapshot),
// touching no format state.
#pragma once

#include <string>
#include <utility>

#include "kit/ads/ad_format_script.h"

namespace platform {
class FirstAdNetwork;
}

namespace KorvaneMediation {

class AdmobFormatScript : public AdFormatScript {
public:
    /// Failed loads of this format since the app started (never reset).
    int retryAttempt = 0;

    /// Asks the network for an ad (nothing before the network is initialised).
    virtual void Load() = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Destroy() = 0;

    const platform::MethodTable& Methods() const override;

protected:
    /// The fields of every format; `retryName` is the retry counter's name in this class.
    void CommonFields(platform::FieldVisitor& v, std::string_view retryName);
    /// Counts a failed load and calls Load again after the capped delay.
    void ScheduleRetry();
    bool NetworkInitialized() const;
    platform::FirstAdNetwork& network() const;
};

}  // namespace KorvaneMediation
