// appmetrica_event_script.h: the router's adapter of the second analytics service; it forwards
// to the encoder AppmetricaAnalytics. Called without a guard. Any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "kit/analytics/appmetrica_analytics.h"

namespace KorvaneMediation {

class AppmetricaEventScript {
public:
    explicit AppmetricaEventScript(const AppmetricaAnalytics& encoder) : encoder_(encoder) {}

    void ReportCustomEvent(AnalyticsType type, const std::vector<std::string>& data) const {
        encoder_.ReportCustomEvent(type, data);
    }
    void ReportRevenue_Admob(const AdmobPaidValue& args, AppmetricaAnalytics::AdFormat format,
                             std::string_view adUnit, std::string_view placement) const {
        encoder_.ReportRevenue_Admob(&args, format, adUnit, placement);
    }
    void ReportRevenue_Applovin(const MaxAdInfo& adInfo, AppmetricaAnalytics::AdFormat format,
                                std::string_view placement) const {
        encoder_.ReportRevenue_Applovin(&adInfo, format, placement);
    }

private:
    const AppmetricaAnalytics& encoder_;
};

}  // namespace KorvaneMediation
