// game_analytics_event_script.h: the router's adapter of the game-analytics service:
// progression, design, ad and error events, the game-start event and the start-up's log of the
// service's settings.
//
// Every event is guarded by GameAnalyticsInitialization and skipped silently while it is false.
// Any thread.
#pragma once

#include <string_view>

#include "platform/services/game_analytics_service.h"

namespace KorvaneMediation {

class AnalyticsContext;

class GameAnalyticsEventScript {
public:
    explicit GameAnalyticsEventScript(const AnalyticsContext& context) : context_(context) {}

    /// The design event "Game_Started".
    void GameStartEvent() const;
    /// Up to five "SDK Initialization" lines describing the service's settings (when the log
    /// is on).
    void PrintGAConfigValues() const;

    void ProgressionEvent(platform::GAProgressionStatus status, std::string_view name) const;
    void AdEvent(platform::GAAdAction action, platform::GAAdType type, std::string_view sdkName,
                 std::string_view placement) const;
    void ErrorEvent(platform::GAErrorSeverity severity, std::string_view message) const;

private:
    bool Ready() const;

    const AnalyticsContext& context_;
};

}  // namespace KorvaneMediation
