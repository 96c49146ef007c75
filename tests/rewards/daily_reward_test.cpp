// The daily-reward dialogue on the game's real main menu, through touches, with the wall clock
// moved as the days pass: day 1 to day 7 claimed over seven calendar days with a skipped day
// between, each reward paid once; claims refused when nothing or another day is due; the stored
// calendar read back after a restart, whatever the stored date holds.
#include "game/menus/item_btn_data.h"
#include "game/rewards/coin_anim.h"
#include "game/rewards/daily_reward_btn_data.h"
#include "game/rewards/daily_reward_system.h"
#include "menus/menu_game.h"
#include "platform/device/wall_clock.h"

namespace {

using game::rewards::DailyRewardStatus;
using game::rewards::DailyRewardSystem;
using menu_test::Installed;
using menu_test::kMain;
using menu_test::MenuGame;
using platform::DateTime;
using platform::TimeSpan;

constexpr int kMainMenu = 1;
const std::string kDialogue = "MenuCanvas/DailyRewardDialogue";
const std::string kPanel = kDialogue + "/Panel";

// Days count from 1 here, as in the tile names, while the tile list, ClaimDay and the stored keys
// count from 0: Day(1) goes with index 0 and "Daily_Rewards0".
std::string Day(int day) {
    return kPanel + "/Day" + std::to_string(day);
}

// The main menu under a wall clock that the test sets. `before` seeds the stored prefs through the
// base class and the constructor body sets the clock, so both are in place when Open runs the game
// up to the menu. A test that moves the clock later must run frames before it reads the dialogue.
struct DailyGame : MenuGame {
    explicit DailyGame(DateTime start,
                       const std::function<void(platform::KeyValueStore&)>& before = {})
        : MenuGame(before) {
        clock().Set(start);
    }
    platform::WallClock& clock() { return engine.Module<platform::WallClock>(); }
    // The seven-day test calls this again after the component is disabled, so the lookup has to
    // find it in that state too. Callers use the result without a null check, so the main menu
    // scene must have been reached first.
    DailyRewardSystem* Calendar() { return engine.FindObjectOfType<DailyRewardSystem>(true); }
    // Takes 1 to 7 and reads index 0 to 6; a day of 0 would wrap to a huge size_t index.
    DailyRewardStatus Status(int day) {
        return Calendar()->AllDailyRewardsBtnData[static_cast<size_t>(day - 1)]->Rewardis;
    }
    void Open() {
        ASSERT_TRUE(RunUntilScene(kMainMenu));
        Tap(kMain + "/DailyRewardButton");
        engine.RunFrames(2);
        ASSERT_TRUE(Shown(kDialogue));
    }
    /// The clock moves on by `days` calendar days (to 09:00 local); the open dialogue follows.
    void NextDays(int days) {
        const DateTime now = clock().LocalNow();
        // The new day is a plain sum with no carry into the next month here; the seven-day test
        // runs from 1 May to 9 May and stays inside one month. Its first move goes from 10:00 to
        // 09:00 the next day, 23 hours, so a rule that waited for 24 full hours would fail.
        clock().Set(DateTime::FromCivil(now.year(), now.month(), now.day() + days, 9, 0, 0));
        engine.RunFrames(2);
    }
};

TEST(DailyRewards, SevenDaysClaimedOverMovedDaysWithASkippedDayEachPaidOnce) {
    DailyGame game(DateTime::FromCivil(2026, 5, 1, 10, 0, 0),
                   [](platform::KeyValueStore& prefs) { Installed(prefs, 1, 0); });
    game.Open();
    EXPECT_EQ(game.Text(kPanel + "/TimerText"), "Claim Now");
    EXPECT_EQ(game.Text(Day(1) + "/RewardText"), "200");
    EXPECT_EQ(game.Text(Day(3) + "/RewardText"), "Phantom");

    // Day 3 gives an item instead of coins, hence the 0. The stored gold must run 200, 600, 600,
    // 1200, 2000, 3000, 4500.
    const int coins[] = {200, 400, 0, 600, 800, 1000, 1500};
    int gold = 0;
    for (int day = 1; day <= 7; ++day) {
        SCOPED_TRACE(day);
        ASSERT_TRUE(game.Shown(Day(day) + "/ClaimButton"));
        // Checked before the claim, so a due day must not open the ones behind it. On day 7 the
        // loop has nothing left to check.
        for (int later = day + 1; later <= 7; ++later)
            EXPECT_EQ(game.Status(later), DailyRewardStatus::Next) << "day " << later;
        game.Tap(Day(day) + "/ClaimButton");
        gold += coins[day - 1];
        EXPECT_EQ(game.Stored("_Gold"), gold);
        EXPECT_EQ(game.Stored("Daily_Rewards_Count_"), day);
        // The key counts from 0 and the value 2 means claimed, the same value the restart test
        // below seeds for its two claimed days.
        EXPECT_EQ(game.Stored("Daily_Rewards" + std::to_string(day - 1)), 2);
        EXPECT_TRUE(game.Shown(Day(day) + "/Claimed"));
        EXPECT_FALSE(game.Shown(Day(day) + "/ClaimButton"));

        // A second claim the same day, by code or by the next day's button, pays nothing.
        game.Calendar()->ClaimDay(day - 1);
        // ClaimDay counts from 0, so this is the day after the one just claimed. On day 7 it
        // passes 7, one past the last tile, and that call must pay nothing as well.
        game.Calendar()->ClaimDay(day);
        game.Calendar()->NextDayFuntion();
        game.engine.RunFrames(1);
        EXPECT_EQ(game.Stored("_Gold"), gold);
        EXPECT_EQ(game.Stored("Daily_Rewards_Count_"), day);
        // Tests for inequality because the text differs: a countdown after the earlier days, the
        // closing message after day 7.
        EXPECT_NE(game.Text(kPanel + "/TimerText"), "Claim Now");

        // Day 4 is claimed after a day without opening: only day 4 waits, not day 5.
        game.NextDays(day == 3 ? 2 : 1);
    }
    EXPECT_EQ(game.Stored("D_GunBtns_5"), 1);
    EXPECT_EQ(game.Stored("D_GunBtns_6"), 1);
    // The shop shows the pack's items unlocked at once, without reopening.
    ASSERT_NE(game.Shop(), nullptr);
    // The shop lists use the same numbers as the stored keys: gun 6 goes with "D_GunBtns_6" and
    // outfit 5 with "D_OutfitBtns_5".
    EXPECT_EQ(game.Shop()->AllGunBtns[6]->Gunis, game::menus::LoadOutState::Unlocked);
    EXPECT_EQ(game.Shop()->AllOutfitBtns[5]->Outfitis, game::menus::LoadOutState::Unlocked);
    EXPECT_EQ(game.Stored("D_OutfitBtns_5"), 1);
    EXPECT_EQ(game.Stored("D_BulletBtns_3"), 1);
    // The loop has already moved the clock one day past the seventh claim, so these checks also
    // show that a new calendar day does not start the rewards over.
    EXPECT_EQ(game.Text(kPanel + "/TimerText"), "All Days Rewards Given");
    EXPECT_FALSE(game.Shown(kMain + "/DailyRewardButton"));
    EXPECT_FALSE(game.Calendar()->enabled());
}

// Claims ten minutes before midnight to separate two rules: the countdown shown runs a full day
// from the claim, yet the next day falls due at the date change, here 15 minutes after the claim.
TEST(DailyRewards, TheWaitCountsDownAfterAClaimAndTheNextDayIsDueAfterMidnight) {
    DailyGame game(DateTime::FromCivil(2026, 5, 1, 23, 50, 0),
                   [](platform::KeyValueStore& prefs) { Installed(prefs, 1, 0); });
    game.Open();
    game.Tap(Day(1) + "/ClaimButton");
    game.engine.RunFor(2.0);
    const std::string wait = game.Text(kPanel + "/TimerText");
    // The wait is 23:59:59 less the whole seconds since the claim, so two seconds give 23:59:57.
    // The second value allows for the extra frames around the tap and the run.
    EXPECT_TRUE(wait == "23:59:57" || wait == "23:59:56") << wait;
    game.clock().Set(DateTime::FromCivil(2026, 5, 2, 0, 5, 0));
    game.engine.RunFrames(2);
    EXPECT_EQ(game.Text(kPanel + "/TimerText"), "Claim Now");
    EXPECT_TRUE(game.Shown(Day(2) + "/ClaimButton"));
}

// `storedMoment` is raw text rather than a DateTime so that a case can hold a form the game cannot
// read.
struct StoredCase {
    const char* name;
    const char* storedMoment;
    DateTime now;
    bool due;
};

class DailyRewardsStored : public testing::TestWithParam<StoredCase> {};

// Two days claimed, the last on 2026-05-01 at 10:00 (day 121, so day 122 unlocks the third).
TEST_P(DailyRewardsStored, TheThirdDayAfterARestart) {
    const StoredCase& c = GetParam();
    DailyGame game(c.now, [&](platform::KeyValueStore& prefs) {
        Installed(prefs, 1, 0);
        prefs.SetInt("Daily_Rewards_Count_", 2);
        prefs.SetInt("Daily_Rewards0", 2);
        prefs.SetInt("Daily_Rewards1", 2);
        // Only the stored moment and the clock vary; the unlock day and year below stay fixed.
        // With the clock on 1 May, day 121, unlock day 122 is still ahead, so in the unreadable
        // case the text alone must make the third day due.
        prefs.SetString("Daily_Rewards_DATETIME_", c.storedMoment);
        prefs.SetInt("Daily_Rewards_Day_", 122);
        prefs.SetInt("Daily_Rewards_Year_", 2026);
    });
    game.Open();
    EXPECT_EQ(game.Status(1), DailyRewardStatus::Claimed);
    EXPECT_EQ(game.Status(2), DailyRewardStatus::Claimed);
    EXPECT_EQ(game.Status(3), c.due ? DailyRewardStatus::Claim : DailyRewardStatus::Next);
    // Holds for the skipped days too: on 9 May, eight days after the last claim, just the third
    // day opens.
    EXPECT_EQ(game.Status(4), DailyRewardStatus::Next);
    const std::string shown = game.Text(kPanel + "/TimerText");
    if (c.due) {
        EXPECT_EQ(shown, "Claim Now");
    } else {
        // With two digits in each field, text order equals time order, so the string comparisons
        // below check the range. The same-day case, eight hours after the claim, shows about
        // 15:59:59.
        ASSERT_EQ(shown.size(), 8u) << shown;
        EXPECT_LE(shown, "23:59:59");
        EXPECT_GE(shown, "00:00:00");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DailyRewardsStored,
    testing::Values(StoredCase{"SameDay", "2026-05-01T10:00:00",
                               DateTime::FromCivil(2026, 5, 1, 18, 0, 0), false},
                    StoredCase{"NextDay", "2026-05-01T10:00:00",
                               DateTime::FromCivil(2026, 5, 2, 6, 0, 0), true},
                    StoredCase{"SkippedDays", "2026-05-01T10:00:00",
                               DateTime::FromCivil(2026, 5, 9, 6, 0, 0), true},
                    StoredCase{"ClockMovedBack", "2026-05-01T10:00:00",
                               DateTime::FromCivil(2026, 4, 20, 6, 0, 0), true},
                    StoredCase{"UnreadableDate", "5/1/2026 10:00:00 AM",
                               DateTime::FromCivil(2026, 5, 1, 18, 0, 0), true},
                    StoredCase{"EmptyDate", "", DateTime::FromCivil(2026, 5, 1, 18, 0, 0), true}),
    [](const testing::TestParamInfo<StoredCase>& info) { return info.param.name; });

}  // namespace

namespace {

class DailyCoinBurst : public testing::TestWithParam<bool> {};

// A Coin day plays the menu's coin burst (the free coins' one): its coins fly to the header and
// it switches itself off. Without the reference it still pays; only the burst is skipped.
TEST_P(DailyCoinBurst, ACoinDayPaysWithOrWithoutItsBurst) {
    const bool withBurst = GetParam();
    DailyGame game(DateTime::FromCivil(2026, 5, 1, 10, 0, 0),
                   [](platform::KeyValueStore& prefs) { Installed(prefs, 1, 0); });
    ASSERT_TRUE(game.RunUntilScene(kMainMenu));
    auto* anim = game.engine.FindObjectOfType<game::rewards::CoinAnim>(true);
    ASSERT_NE(anim, nullptr);
    ASSERT_EQ(anim->gameObject().name(), "CoinBurst");
    platform::GameObject* burst = &anim->gameObject();
    EXPECT_FALSE(anim->enabled()) << "off until a grant";
    // The references are cleared before the dialogue is opened and the reward claimed, which is
    // why this test reaches the menu by itself instead of calling Open.
    for (auto& day : game.Calendar()->AllDailyRewardsBtnData) {
        ASSERT_TRUE(day);
        EXPECT_EQ(day->CoinStarter.get(), static_cast<game::menus::CoinAnimPort*>(anim))
            << "every tile carries the menu's burst";
        if (!withBurst) day->CoinStarter = {};
    }
    // Counts each coin's own active flag, so the result does not depend on whether the burst
    // object above it is active.
    auto coinsOut = [&] {
        int n = 0;
        for (platform::Transform* coin : burst->transform().children())
            n += coin->gameObject().activeSelf();
        return n;
    };
    game.Tap(kMain + "/DailyRewardButton");
    game.engine.RunFrames(2);
    game.Tap(Day(1) + "/ClaimButton");
    // Read right after the tap, before the coins have had time to fly: the payment and the header
    // text must not wait for the burst.
    EXPECT_EQ(game.Stored("_Gold"), 200);
    EXPECT_EQ(game.Text("MenuCanvas/Header/GoldText"), "200");
    if (withBurst) {
        EXPECT_TRUE(anim->enabled());
        EXPECT_EQ(coinsOut(), static_cast<int>(burst->transform().childCount()));
        game.engine.RunFor(1.5);
        EXPECT_EQ(coinsOut(), 0) << "every coin reached the header";
        EXPECT_FALSE(anim->enabled()) << "off again, so the next grant plays it";
    } else {
        EXPECT_FALSE(anim->enabled());
        EXPECT_EQ(coinsOut(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DailyCoinBurst, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "WithBurst" : "WithoutBurst";
                         });

}  // namespace
