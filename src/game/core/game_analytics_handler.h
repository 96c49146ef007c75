// game_analytics_handler.h: the scene component through which game screens report what the
// player did on them (buttons pressed, videos watched, items bought).
//
// It owns no service: each list goes through the facade to the analytics router, which sends it
// to the second analytics service as a GameData event. Level lists are prefixed by the router
// with "normal" and "Level_" + the stored level number read when the component starts, so a
// level change inside the same scene is seen only after the scene loads again. Main thread.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/component.h"

namespace game::core {

class GameAnalyticsHandler : public platform::Component {
public:
    /// A list about the current level.
    void Send_LevelActions(const std::vector<std::string>& actions);
    /// A list without the level prefix.
    void SendActions(const std::vector<std::string>& actions);

    // Screen shortcuts, bound to buttons in the scenes.
    /// "WinScreen", "NextButton".
    void WinScreenNextButton();
    /// "PauseButton".
    void PauseButton();
    /// "PauseScreen", `action`.
    void PauseScreenAnalytics(std::string action);
    /// "FailedScreen", `action`.
    void FailedScreen(std::string action);

    /// The level number read at start.
    int levelNumber() const { return levelNo; }

    void Start() override;
    const platform::MethodTable& Methods() const override;

private:
    int levelNo = 0;
};

}  // namespace game::core
