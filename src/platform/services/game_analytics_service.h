// game_analytics_service.h: the game-analytics service.
//
// Initialised once (its keys come from its settings, which the kit can read back for its
// start-up log), then progression, design, ad and error events, and a few switches. It can also
// listen to the mediation network's revenue feed by itself. Fire-and-forget; callable from any
// thread. Events before Initialize are dropped, as the real client drops them. Every event goes
// to the outbox under "game-analytics".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/secret.h"

namespace platform {

class MediationNetwork;

enum class GAProgressionStatus { Undefined, Start, Complete, Fail };
enum class GAAdAction { Undefined, Clicked, Show, FailedShow, RewardReceived, Request, Loaded };
enum class GAAdType {
    Undefined,
    Video,
    RewardedVideo,
    Playable,
    Interstitial,
    OfferWall,
    Banner,
    AppOpen,
};
enum class GAErrorSeverity { Undefined, Debug, Info, Warning, Error, Critical };

std::string_view GAProgressionStatusName(GAProgressionStatus status);
std::string_view GAAdActionName(GAAdAction action);
std::string_view GAAdTypeName(GAAdType type);
std::string_view GAErrorSeverityName(GAErrorSeverity severity);

/// The service's settings as configured for the app (one entry per configured platform).
struct GameAnalyticsSettings {
    /// Platform names, e.g. "Android".
    std::vector<std::string> platforms;
    std::vector<std::string> organizations;
    std::vector<std::string> studios;
    std::vector<std::string> games;
    std::vector<std::string> builds;
    Secret gameKey;
    Secret secretKey;
    bool infoLog = false;
    bool verboseLog = false;
    bool manualSessionHandling = false;
};

class GameAnalyticsService {
public:
    virtual ~GameAnalyticsService() = default;

    /// The settings (switches reflect the latest Set calls).
    virtual GameAnalyticsSettings settings() const = 0;
    /// Starts the service with the keys of its settings.
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;

    virtual void SetEnabledInfoLog(bool enabled) = 0;
    virtual void SetEnabledVerboseLog(bool enabled) = 0;
    virtual void SetEnabledManualSessionHandling(bool enabled) = 0;
    virtual void StartSession() = 0;
    virtual void EndSession() = 0;

    virtual void AddProgressionEvent(GAProgressionStatus status, std::string_view progression01,
                                     std::string_view progression02 = {},
                                     std::string_view progression03 = {}) = 0;
    virtual void AddDesignEvent(std::string_view eventId,
                                std::optional<double> value = std::nullopt) = 0;
    virtual void AddAdEvent(GAAdAction action, GAAdType type, std::string_view sdkName,
                            std::string_view placement) = 0;
    virtual void AddErrorEvent(GAErrorSeverity severity, std::string_view message) = 0;

    /// Listens to every revenue-paid channel of `network` and records each impression.
    virtual void SubscribeToImpressionFeed(MediationNetwork& network) = 0;
};

}  // namespace platform
