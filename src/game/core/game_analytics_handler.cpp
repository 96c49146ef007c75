/*
 * Turns button presses on the game screens into lists of strings and hands them to static senders
 * of CustomAdsScript. The screen shortcuts all go through Send_LevelActions, which adds "normal"
 * and the level number cached by Start; SendActions passes a list on without either.
 */
#include "game/core/game_analytics_handler.h"

#include "game/core/strings_script.h"
#include "kit/facade/custom_ads_script.h"
#include "platform/engine/engine.h"

namespace game::core {

using KorvaneMediation::CustomAdsScript;

void GameAnalyticsHandler::Start() {
    // Until this runs, or when no level is stored, level lists carry the number 0.
    levelNo = engine().prefs().GetInt(StringsScript::Pref_LevelNumber, 0);
}

void GameAnalyticsHandler::Send_LevelActions(const std::vector<std::string>& actions) {
    CustomAdsScript::SendLevelActions(engine(), "normal", std::to_string(levelNo), actions);
}

void GameAnalyticsHandler::SendActions(const std::vector<std::string>& actions) {
    CustomAdsScript::SendActions(engine(), actions);
}

void GameAnalyticsHandler::WinScreenNextButton() {
    Send_LevelActions({"WinScreen", "NextButton"});
}

void GameAnalyticsHandler::PauseButton() {
    Send_LevelActions({"PauseButton"});
}

void GameAnalyticsHandler::PauseScreenAnalytics(std::string action) {
    Send_LevelActions({"PauseScreen", std::move(action)});
}

void GameAnalyticsHandler::FailedScreen(std::string action) {
    Send_LevelActions({"FailedScreen", std::move(action)});
}

// Built once, on the first call, and shared by all instances. The two list senders are left out.
const platform::MethodTable& GameAnalyticsHandler::Methods() const {
    static const platform::MethodTable table{{
        platform::Method<&GameAnalyticsHandler::WinScreenNextButton>("WinScreenNextButton"),
        platform::Method<&GameAnalyticsHandler::PauseButton>("PauseButton"),
        platform::Method<&GameAnalyticsHandler::PauseScreenAnalytics>("PauseScreenAnalytics"),
        platform::Method<&GameAnalyticsHandler::FailedScreen>("FailedScreen"),
    }};
    return table;
}

}  // namespace game::core
