// max_format_script.h: what every format script of the second (mediation) network shares: its
// settings, its answer-received flag, the subscription of its handlers to the SDK-wide event
// channels of its format, and the hop of those events onto the main thread.
//
// The channels carry the events of every ad unit of the format; each handler keeps those of its
// own unit. Handlers are subscribed once, when the SDK is initialised, and stay for the run; they
// hold only a Ref to their format (main_thread_hop.h), so events after the format is gone are
// dropped. The revenue handler runs on the network thread with copies only.
#pragma once

#include <string>

#include "kit/ads/main_thread_hop.h"
#include "platform/engine/component.h"
#include "platform/services/mediation_network.h"

namespace KorvaneMediation {

class AnalyticsManager;
class DispatchQueue;
class ImpressionRevenueBatch;
struct MaxAdInfo;

class MaxFormatScript : public platform::Component {
public:
    /// The ad-unit identifier with the second network (from the services' settings when the
    /// scene leaves it empty).
    std::string ADID;
    bool IsUsing = false;
    std::string adName;
    /// Set by the first load answer, success or failure, and never cleared.
    bool callbackreceived = false;

    virtual bool IsLoaded() const = 0;
    /// Subscribes the format's handlers to its event channels (once, at SDK initialisation).
    virtual void HookCallBacks() = 0;
    /// Clears AdsManager.IsAdShowing (a timed call, 1 s after a close).
    void DisableAdsShowingBool();

    void Awake() override;
    const platform::MethodTable& Methods() const override;

protected:
    void CommonFields(platform::FieldVisitor& v);
    bool NetworkInitialized() const;
    platform::MediationNetwork& network() const;
    /// The network's ad information as the analytics router reads it.
    static MaxAdInfo ToAdInfo(const platform::MediationAdInfo& info);

    template <class Self>
    MainThreadHop<Self> HopFor(Self& self) const {
        return MainThreadHop<Self>(*queue_, self);
    }

    DispatchQueue* queue_ = nullptr;
    AnalyticsManager* router_ = nullptr;
    ImpressionRevenueBatch* batch_ = nullptr;
};

}  // namespace KorvaneMediation
