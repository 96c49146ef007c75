// ad_format_script.h: what every format script of either ad network shares: its settings (ad
// unit, in-use switch, log name), its answer-received flag, the timed call that clears the
// showing flag, and the hop of network answers onto the main thread.
//
// Each network's format base (AdmobFormatScript, MaxFormatScript) adds how it reaches its own
// network; the main-thread services here are fixed for the run, so handlers on network threads
// may hold them.
#pragma once

#include <string>

#include "kit/ads/main_thread_hop.h"
#include "platform/engine/component.h"

namespace KorvaneMediation {

class AnalyticsManager;
class DispatchQueue;
class ImpressionRevenueBatch;

class AdFormatScript : public platform::Component {
public:
    /// The format's ad-unit identifier with its network (from the services' settings when the
    /// scene leaves it empty).
    std::string ADID;
    /// The format is in use; one not in use is never loaded, shown or hidden.
    bool IsUsing = false;
    /// The format's name in log lines.
    std::string adName;
    /// Set by the first load answer, success or failure, and never cleared.
    bool callbackreceived = false;

    /// Clears AdsManager.IsAdShowing (a timed call, 1 s after a close).
    void DisableAdsShowingBool();

    void Awake() override;

protected:
    /// The settings every format reads: ADID, IsUsing, adName.
    void CommonFields(platform::FieldVisitor& v);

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
