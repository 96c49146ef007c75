/*
 * Forwards design, progression, ad and error events to the game-analytics service and writes the
 * service's settings to the log. Each event method asks Ready() first and then makes its call
 * through the context under its own label; nothing is kept for later, so an event sent too early
 * is lost. The settings log does not ask Ready(): it depends on the print switch and on the
 * settings being readable.
 */
#include "kit/analytics/game_analytics_event_script.h"

#include <string>
#include <vector>

#include "kit/analytics/analytics_context.h"
#include "kit/facade/kit_flags.h"
#include "kit/utilities/print.h"
#include "platform/core/guarded_call.h"
#include "platform/services/services.h"

namespace KorvaneMediation {

bool GameAnalyticsEventScript::Ready() const {
    // The flag is loaded anew at every event, so events start to flow as soon as it turns true,
    // with no need to rebuild this object.
    return context_.flags.GameAnalyticsInitialization.load();
}

void GameAnalyticsEventScript::GameStartEvent() const {
    if (!Ready()) return;
    context_.Call("GameAnalytics DesignEvent",
                  [&] { context_.services.gameAnalytics().AddDesignEvent("Game_Started"); });
}

void GameAnalyticsEventScript::ProgressionEvent(platform::GAProgressionStatus status,
                                                std::string_view name) const {
    if (!Ready()) return;
    context_.Call("GameAnalytics ProgressionEvent",
                  [&] { context_.services.gameAnalytics().AddProgressionEvent(status, name); });
}

void GameAnalyticsEventScript::AdEvent(platform::GAAdAction action, platform::GAAdType type,
                                       std::string_view sdkName, std::string_view placement) const {
    if (!Ready()) return;
    context_.Call("GameAnalytics AdEvent", [&] {
        context_.services.gameAnalytics().AddAdEvent(action, type, sdkName, placement);
    });
}

void GameAnalyticsEventScript::ErrorEvent(platform::GAErrorSeverity severity,
                                          std::string_view message) const {
    if (!Ready()) return;
    context_.Call("GameAnalytics ErrorEvent",
                  [&] { context_.services.gameAnalytics().AddErrorEvent(severity, message); });
}

void GameAnalyticsEventScript::PrintGAConfigValues() const {
    if (!context_.print.IsEnabled()) return;
    platform::GameAnalyticsSettings settings;
    // Only log lines: a service that cannot give its settings is logged and skipped.
    const bool read = platform::GuardedCall(
        [&] {
            context_.Call("GameAnalytics settings",
                          [&] { settings = context_.services.gameAnalytics().settings(); });
        },
        [](std::string_view) {});
    // Without this return the default-made settings would be logged as if the service had nothing
    // configured.
    if (!read) return;
    auto line = [&](std::string text) { context_.print.Message({Print::sdk, text}); };
    // The first selected entry of a list, when there is one and it is not empty.
    auto first = [](const std::vector<std::string>& list) -> const std::string* {
        // The empty test must come first, since front() on an empty vector is undefined. The
        // pointer refers into settings, which outlives its use below.
        return list.empty() || list.front().empty() ? nullptr : &list.front();
    };
    // Only the first platform counts and it must match exactly: a list of "iOS", "Android" ends in
    // the else line.
    if (!settings.platforms.empty() && settings.platforms.front() == "Android")
        line("GA Platform: " + settings.platforms.front());
    else
        line("GA Platform: Is either not set or have incorrect platform");
    const std::string* organization = first(settings.organizations);
    line(organization ? "GA Organization: " + *organization : "GA Organization: Is Not Set");
    const std::string* studio = first(settings.studios);
    line(studio ? "GA Studio: " + *studio : "GA Studio: Is Not Set");
    const std::string* game = first(settings.games);
    line(game ? "GA GameName: " + *game : "GA GameName: Is Not Set");
    const std::string* build = first(settings.builds);
    // A missing build gives a dash, where the three entries above say that they are not set.
    line(build ? "GA Version: " + *build : "GA Version: -");
}

}  // namespace KorvaneMediation
