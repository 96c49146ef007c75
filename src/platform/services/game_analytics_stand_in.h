// game_analytics_stand_in.h: our stand-in for the game-analytics service.
//
// Records every call and appends every event it would send to the "game-analytics" outbox,
// stamped with the game time and the calling thread. Its settings come from the kit's settings
// file (keys masked). Events before a successful Initialize are dropped, as the real client drops
// them. Subscribed to the mediation network's revenue channels, it records each impression as an
// "impression" line. Steered by AnalyticsControls (call_control.h). Thread-safe.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/call_control.h"
#include "platform/services/game_analytics_service.h"

namespace platform {

class ServiceContext;

class GameAnalyticsStandIn : public GameAnalyticsService {
public:
    explicit GameAnalyticsStandIn(ServiceContext& context);
    ~GameAnalyticsStandIn() override;

    GameAnalyticsSettings settings() const override;
    void Initialize() override;
    bool IsInitialized() const override;
    void SetEnabledInfoLog(bool enabled) override;
    void SetEnabledVerboseLog(bool enabled) override;
    void SetEnabledManualSessionHandling(bool enabled) override;
    void StartSession() override;
    void EndSession() override;
    void AddProgressionEvent(GAProgressionStatus status, std::string_view progression01,
                             std::string_view progression02,
                             std::string_view progression03) override;
    void AddDesignEvent(std::string_view eventId, std::optional<double> value) override;
    void AddAdEvent(GAAdAction action, GAAdType type, std::string_view sdkName,
                    std::string_view placement) override;
    void AddErrorEvent(GAErrorSeverity severity, std::string_view message) override;
    void SubscribeToImpressionFeed(MediationNetwork& network) override;

    void SetControls(AnalyticsControls controls);
    AnalyticsControls controls() const;

    struct Core;

private:
    std::shared_ptr<Core> core_;
};

}  // namespace platform
