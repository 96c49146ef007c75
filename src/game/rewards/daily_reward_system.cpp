/*
 * Runs the calendar as a small state machine kept in the preference store. The first enable loads
 * the count, the day statuses and the reward table. Update then either counts down or marks the
 * due day and sets ClaimAble, after which it only refreshes TimeDiff. A claim goes through
 * ClaimDay to NextDayFuntion, which pays, stores the new count and unlock date and clears
 * ClaimAble, handing control back to Update. The timer fields are also state: all zero means that
 * no wait is pending.
 */
#include "game/rewards/daily_reward_system.h"

#include <algorithm>

#include "game/core/audio_manager.h"
#include "game/core/game_analytics_handler.h"
#include "game/core/stored_key.h"
#include "game/core/strings_script.h"
#include "game/menus/load_out_for_human_player.h"
#include "game/menus/loadout_catalogue.h"
#include "game/rewards/daily_calendar.h"
#include "game/rewards/daily_reward_btn_data.h"
#include "game/rewards/reward_tables.h"
#include "platform/device/wall_clock.h"
#include "platform/engine/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace game::rewards {

namespace {
using S = core::StringsScript;
}  // namespace

void DailyRewardSystem::Fields(platform::FieldVisitor& v) {
    v("TestingMode", TestingMode);
    v("TestDay", TestDay);
    v("DailyRewardButton", DailyRewardButton);
    v("AllDailyRewardsBtnData", AllDailyRewardsBtnData);
    v("TimerText", TimerText);
    v("TimerHour", TimerHour);
    v("TimerMin", TimerMin);
    v("TimerSec", TimerSec);
    v("gameAnalyticsHandler", gameAnalyticsHandler);
    v("RewardTable", RewardTable);
    v("Catalogue", Catalogue);
}

// The name "NextDayFuntion" is bound to ClaimDay, so a call by that name passes the due-day check
// before anything is paid.
const platform::MethodTable& DailyRewardSystem::Methods() const {
    using T = DailyRewardSystem;
    static const platform::MethodTable table{
        platform::Method<&T::ClaimDay>("NextDayFuntion"),
        platform::Method<&T::GetTimeDifference>("GetTimeDifference"),
    };
    return table;
}

// Clamped at 0 because the result serves as a list index and a key suffix. The upper end stays
// open: a count of kDailyRewardDays or more is how Update sees that every day is claimed.
int DailyRewardSystem::DueDayIndex() const {
    const int count = TestingMode ? TestDay : engine().prefs().GetInt(S::Daily_Rewards_Count_, 0);
    return std::max(0, count);
}

void DailyRewardSystem::OnEnable() {
    // Later enables keep the state in memory, which stays in step with the store because a claim
    // updates both.
    if (!firstRunDone_) FirstRun();
}

void DailyRewardSystem::FirstRun() {
    firstRunDone_ = true;
    ApplyRewardTable();
    platform::KeyValueStore& prefs = engine().prefs();
    // A negative count (a damaged store) counts as nothing claimed.
    DayCounter = std::max(0, prefs.GetInt(S::Daily_Rewards_Count_, 0));
    // With nothing claimed, today becomes the unlock day, and the zeroed timer makes the first
    // Update skip the countdown and offer the first day at once.
    if (DayCounter <= 0) {
        TimerHour = TimerMin = TimerSec = 0;
        const platform::DateTime now = engine().Module<platform::WallClock>().LocalNow();
        prefs.SetString(S::Daily_Rewards_DATETIME_, platform::FormatDateTime(now));
        prefs.SetInt(S::Daily_Rewards_Day_, now.dayOfYear());
        prefs.SetInt(S::Daily_Rewards_Year_, now.year());
    }
    // Test mode starts from the stored count, replacing any TestDay set in the scene.
    if (TestingMode) TestDay = DayCounter;
    for (size_t i = 0; i < AllDailyRewardsBtnData.size(); ++i) {
        DailyRewardBtnData* day = AllDailyRewardsBtnData[i].get();
        const std::string key = core::IndexedKey(S::Daily_Rewards, static_cast<int>(i));
        // Stored statuses are 0 for upcoming, 1 for claimable and 2 for claimed; -1 means no entry
        // yet, which is stored as 0. Only the field is set here: the objects change when
        // SetDailyRewardStatus next runs, from the day's Start or from Update.
        switch (prefs.GetInt(key, -1)) {
            case -1:
                prefs.SetInt(key, 0);
                [[fallthrough]];
            case 0:
                if (day) day->Rewardis = DailyRewardStatus::Next;
                break;
            case 1:
                if (day) day->Rewardis = DailyRewardStatus::Claim;
                break;
            case 2:
                if (day) day->Rewardis = DailyRewardStatus::Claimed;
                break;
            default:
                break;  // the scene's status stands
        }
    }
}

void DailyRewardSystem::ApplyRewardTable() {
    const DailyRewardTable* table =
        RewardTable.empty() ? nullptr : RewardTables::Of(engine()).Daily(RewardTable);
    const menus::LoadoutCatalogue* items =
        Catalogue.empty() ? nullptr : menus::LoadoutCatalogues::Of(engine()).Get(Catalogue);
    // An index outside the catalogue still gets a label: 12 in a list of ten becomes "Item 12".
    auto itemName = [](const auto& list, int index) -> std::string {
        return index >= 0 && index < static_cast<int>(list.size())
                   ? list[static_cast<size_t>(index)].name
                   : std::string("Item ") + std::to_string(index);
    };
    for (size_t i = 0; i < AllDailyRewardsBtnData.size(); ++i) {
        DailyRewardBtnData* day = AllDailyRewardsBtnData[i].get();
        if (!day) continue;
        // Days past the end of the table keep the rewards set in the scene, and their labels and
        // pictures are built from those.
        if (table && i < table->days.size()) {
            const DailyRewardDay& d = table->days[i];
            day->DayId = d.DayId;
            day->RewardTypeis = d.RewardTypeis;
            day->CoinsToBeAdded = d.CoinsToBeAdded;
            day->WeaponIdTobeAdded = d.WeaponIdTobeAdded;
            day->CharacterIdToBeAdded = d.CharacterIdToBeAdded;
            day->BulletIdToBeAdded = d.BulletIdToBeAdded;
        }
        std::string label;
        std::string sprite;
        switch (day->RewardTypeis) {
            case RewardType::Coin:
                label = std::to_string(day->CoinsToBeAdded);
                sprite = "icon_gold";
                break;
            case RewardType::Weapon:
                label = items ? itemName(items->guns, day->WeaponIdTobeAdded) : "Gun";
                sprite = "icon_gun_" + std::to_string(day->WeaponIdTobeAdded);
                break;
            case RewardType::Pack:
                // An outfit named Scout with 500 coins reads "Scout +500"; without a catalogue it
                // is "Pack +500".
                label = (items ? itemName(items->outfits, day->CharacterIdToBeAdded) : "Pack") +
                        " +" + std::to_string(day->CoinsToBeAdded);
                sprite = "icon_outfit_" + std::to_string(day->CharacterIdToBeAdded);
                break;
        }
        if (auto* text = day->RewardText.get()) text->text = label;
        if (auto* image = day->RewardImage.get()) image->sprite.assetName = sprite;
    }
}

void DailyRewardSystem::SetTimerText(std::string text) {
    if (auto* t = TimerText.get()) t->text = std::move(text);
}

void DailyRewardSystem::GetTimeDifference() {
    const platform::DateTime now = engine().Module<platform::WallClock>().LocalNow();
    TimeDiff = TimeSinceStored(now, engine().prefs().GetString(S::Daily_Rewards_DATETIME_, ""));
}

void DailyRewardSystem::Update() {
    // Must come first: the wait shown below is computed from TimeDiff.
    GetTimeDifference();
    if (ClaimAble) return;
    platform::KeyValueStore& prefs = engine().prefs();
    // The date test runs only while some timer field is nonzero. The fields start at 1, so a
    // calendar with earlier claims is tested on its first frame.
    if (!TestingMode && (TimerHour > 0 || TimerMin > 0 || TimerSec > 0)) {
        const platform::DateTime now = engine().Module<platform::WallClock>().LocalNow();
        if (!DailyRewardDue(now, prefs.GetString(S::Daily_Rewards_DATETIME_, ""),
                            prefs.GetInt(S::Daily_Rewards_Day_, 0),
                            prefs.GetInt(S::Daily_Rewards_Year_, 0))) {
            // A claim 90 minutes ago leaves 86399 - 5400 = 80999 seconds, split into 22, 29 and
            // 59.
            const int wait = WaitSecondsShown(TimeDiff);
            TimerHour = wait / 3600;
            TimerMin = wait / 60 % 60;
            TimerSec = wait % 60;
            SetTimerText(FormatWait(wait));
            return;
        }
    }
    TimerHour = TimerMin = TimerSec = 0;
    SetTimerText(std::string(S::Ui_Claim_Now));
    const int d = DueDayIndex();
    // Indices count from 0, so an index equal to kDailyRewardDays means all are claimed. Disabling
    // the component keeps this branch from running every frame, and ClaimAble stays false.
    if (d > kDailyRewardDays - 1) {
        SetTimerText(std::string(S::Ui_All_Days_Rewards_Given));
        if (auto* button = DailyRewardButton.get()) button->SetActive(false);
        SetEnabled(false);
        return;
    }
    if (static_cast<size_t>(d) < AllDailyRewardsBtnData.size())
        if (DailyRewardBtnData* day = AllDailyRewardsBtnData[static_cast<size_t>(d)].get()) {
            day->Rewardis = DailyRewardStatus::Claim;
            day->SetDailyRewardStatus();
        }
    // The stored 1 lets the day load as claimable in a later session, while ClaimAble keeps the
    // next frames from marking it again.
    prefs.SetInt(core::IndexedKey(S::Daily_Rewards, d), 1);
    ClaimAble = true;
}

// With two days claimed the due index is 2, so only the third button passes. The log adds 1 to
// count days from 1.
void DailyRewardSystem::ClaimDay(int day) {
    if (day != DueDayIndex()) {
        engine().log().Infof("Daily reward: day {} is not the due day", day + 1);
        return;
    }
    NextDayFuntion();
}

void DailyRewardSystem::NextDayFuntion() {
    // Before the first enable DayCounter is -1 and passes this test; ClaimAble, still false, then
    // refuses the claim.
    if (DayCounter > kDailyRewardDays - 1) return;
    const int d = DueDayIndex();
    DailyRewardBtnData* day = static_cast<size_t>(d) < AllDailyRewardsBtnData.size()
                                  ? AllDailyRewardsBtnData[static_cast<size_t>(d)].get()
                                  : nullptr;
    // Only a due day in its claim state pays, once: a second tap finds it claimed.
    if (!ClaimAble || !day || day->Rewardis != DailyRewardStatus::Claim) {
        engine().log().Infof("Daily reward: nothing to claim");
        return;
    }
    ClaimAble = false;
    platform::KeyValueStore& prefs = engine().prefs();
    day->Rewardis = DailyRewardStatus::Claimed;
    // Has to precede the grant: refreshing the status switches the coin burst off, and the grant
    // switches it on.
    day->SetDailyRewardStatus();
    day->GiveRewardOnClaimBtn();
    prefs.SetInt(core::IndexedKey(S::Daily_Rewards, d), 2);
    core::Audio_Manager::ClickSound(engine(), S::Audio_CoinInBank);
    if (auto* shop = gameObject().GetComponent<menus::LoadOutForHumanPlayer>())
        shop->OnResettingValuesDailyRewards();
    // Sent before the count goes up, hence the + 1: the first claim reports "Day1". The log line
    // further down runs after the increment and needs none.
    if (core::GameAnalyticsHandler* analytics = gameAnalyticsHandler.get())
        analytics->SendActions({"DailyRewards", "Day" + std::to_string(DayCounter + 1)});
    DayCounter += 1;
    if (TestingMode) TestDay += 1;
    prefs.SetInt(S::Daily_Rewards_Count_, DayCounter);
    const platform::DateTime now = engine().Module<platform::WallClock>().LocalNow();
    prefs.SetString(S::Daily_Rewards_DATETIME_, platform::FormatDateTime(now));
    // A claim on day 100 unlocks the next from day 101. The sum needs no wrap at the end of a
    // year, since DailyRewardDue compares years first.
    prefs.SetInt(S::Daily_Rewards_Day_, now.dayOfYear() + 1);
    prefs.SetInt(S::Daily_Rewards_Year_, now.year());
    engine().log().Infof("Daily reward: day {} claimed", DayCounter);
    // These values are never displayed; they only have to be nonzero so that the next Update runs
    // the date test and replaces them. In test mode that test is skipped, and the next day is
    // offered on the following frame.
    TimerHour = 24;
    TimerMin = 60;
    TimerSec = 60;
    // The countdown of the next frame takes over; until then the longest wait shows.
    SetTimerText(FormatWait(kLongestWaitSeconds));
}

}  // namespace game::rewards
