// adjust_event_script.h: the router's adapter of the attribution service: events by token,
// ad-revenue records and the partner-sharing consent record. Called without a guard (the
// service keeps what comes before its start). Any thread.
//
// An event token is a secret of the app; the log shows it masked.
#pragma once

#include <string_view>

namespace KorvaneMediation {

class AnalyticsContext;

class AdjustEventScript {
public:
    explicit AdjustEventScript(const AnalyticsContext& context) : context_(context) {}

    /// Tracks the attribution event whose token is `Tokken`.
    void TrackAdjustEvents(std::string_view Tokken) const;
    /// One ad-revenue record in USD (`network` and `unit` may be empty).
    void TrackAdRevenue(std::string_view source, double revenue, std::string_view network,
                        std::string_view unit) const;
    /// The partner-sharing consent record of the two stored consent values.
    void TrackThirdPartySharing(bool gdprApplies, bool personalizedAds) const;

private:
    const AnalyticsContext& context_;
};

}  // namespace KorvaneMediation
