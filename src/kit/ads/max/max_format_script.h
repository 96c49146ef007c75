// max_format_script.h: what every format script of the second (mediation) network shares on top
// of AdFormatScript: its network, and the subscription of its handlers to the SDK-wide event
// channels of its format.
//
// The channels carry the events of every ad unit of the format; each handler keeps those of its
// own unit. Handlers are subscribed once, when the SDK is initialised, and stay for the run; they
// hold only a Ref to their format (main_thread_hop.h), so events after the format is gone are
// dropped. The revenue handler runs on the network thread with copies only.
#pragma once

#include <string>

#include "kit/ads/ad_format_script.h"
#include "platform/services/mediation_network.h"

namespace KorvaneMediation {

struct MaxAdInfo;

class MaxFormatScript : public AdFormatScript {
public:
    virtual bool IsLoaded() const = 0;
    /// Subscribes the format's handlers to its event channels (once, at SDK initialisation).
    virtual void HookCallBacks() = 0;

    const platform::MethodTable& Methods() const override;

protected:
    bool NetworkInitialized() const;
    platform::MediationNetwork& network() const;
    /// The network's ad information as the analytics router reads it.
    static MaxAdInfo ToAdInfo(const platform::MediationAdInfo& info);
};

}  // namespace KorvaneMediation
