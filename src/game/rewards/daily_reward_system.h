// daily_reward_system.h: the seven-day calendar of the main menu's daily-reward dialogue: one
// reward per local calendar day, in order, missed days waiting rather than lost; a countdown
// while the next is not due; "All Days Rewards Given" and the menu's button gone after day 7.
//
// It runs only while enabled (the menu enables it when the dialogue opens). A claim is refused
// unless a reward is due and the claimed day is the due one, so a second tap, or a tap on a day
// that is not in its claim state, grants nothing. The date rules are in daily_calendar.h. With
// `RewardTable` set, the seven days' rewards come from content/rewards/<RewardTable>.json; with
// `Catalogue` set, the days' labels name their items from that loadout catalogue.
#pragma once

#include <string>
#include <vector>

#include "game/menus/menu_ports.h"
#include "platform/core/date_time.h"

namespace platform {
class Text;
}

namespace game::core {
class GameAnalyticsHandler;
}

namespace game::rewards {

class DailyRewardBtnData;

class DailyRewardSystem : public menus::DailyRewardSystemPort {
public:
    /// Test switch: the date test is skipped and `TestDay` stands in for the stored count.
    bool TestingMode = false;
    int TestDay = 0;
    /// The main menu's daily-reward button.
    platform::Ref<platform::GameObject> DailyRewardButton;
    /// The seven days, day 1 first.
    std::vector<platform::Ref<DailyRewardBtnData>> AllDailyRewardsBtnData;
    /// The countdown or the status message.
    platform::Ref<platform::Text> TimerText;
    int TimerHour = 1, TimerMin = 1, TimerSec = 1;
    /// Rewards claimed so far; -1 until loaded.
    int DayCounter = -1;
    /// A reward is due and marked.
    bool ClaimAble = false;
    /// Time since the stored moment (zero when it is unreadable or ahead of the clock).
    platform::TimeSpan TimeDiff;
    platform::Ref<core::GameAnalyticsHandler> gameAnalyticsHandler;
    /// The reward file of content/rewards/ whose days fill the seven buttons; empty keeps them.
    std::string RewardTable;
    /// The loadout catalogue that names the days' items; empty leaves the labels alone.
    std::string Catalogue;

    /// Claims the due reward.
    void NextDayFuntion();
    /// A day's claim button: claims only when `day` (0 to 6) is the due day.
    void ClaimDay(int day);
    /// Refreshes TimeDiff.
    void GetTimeDifference();

    /// The day index that the next claim grants (the stored count, or TestDay in test mode).
    int DueDayIndex() const;

    void OnEnable() override;
    void Update() override;
    void Fields(platform::FieldVisitor& v) override;
    const platform::MethodTable& Methods() const override;

private:
    void FirstRun();
    void ApplyRewardTable();
    void SetTimerText(std::string text);
    bool firstRunDone_ = false;
};

}  // namespace game::rewards
