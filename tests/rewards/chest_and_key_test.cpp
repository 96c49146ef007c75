// The chest-and-key bonus on the game's real scenes: the popup at menu start with three keys,
// taps that each spend one key on one closed chest (double taps, taps while a key flies and two
// chests in one frame included), the stages when the keys run out, the way out when every chest
// is open or a stage adds no key, the extra keys by video, and the rule that places chest targets.
#include "game/rewards/chest_and_key_button.h"
#include "game/rewards/chest_and_key_manager.h"
#include "menus/menu_game.h"
#include "platform/ui/text.h"

namespace {

using game::rewards::ChestAndKeyButton;
using game::rewards::ChestAndKeyInfo;
using game::rewards::ChestAndKeyManager;
using game::rewards::ChestAndKeyScriptable;
using game::rewards::ChestAndKeyType;
using menu_test::Installed;
using menu_test::MenuGame;

constexpr int kMainMenu = 1;
// The three paths below are built from this one. Objects at namespace scope are initialised in the
// order they are written, so it has to stay first.
const std::string kPopup = "ChestAndKeyManager/ChestAndKeyCanvas/ChestAndKeyPopup/Panel";
const std::string kExtra = kPopup + "/ClaimExtraKeysButton";
const std::string kNext = kPopup + "/NextButton";
const std::string kAllOpened = kPopup + "/NextOnChestEmptyButton";

/// Prizes in reveal order: Gold 50, Med 1, Gold 100, Gold_Pro 5, Gold 150, Med 2, Gold 200,
/// Gold_Pro 10; best item gun 7.
ChestAndKeyScriptable KnownTable() {
    ChestAndKeyScriptable t;
    using T = ChestAndKeyType;
    // The order matters to the tests: prizes are handed out as chests are opened, whichever chests
    // those are. The first three opened give 50 gold, 1 Med and 100 gold, hence the 150 gold
    // expected in several places.
    for (auto [type, amount] : std::initializer_list<std::pair<T, int>>{{T::Gold, 50},
                                                                        {T::Med, 1},
                                                                        {T::Gold, 100},
                                                                        {T::Gold_Pro, 5},
                                                                        {T::Gold, 150},
                                                                        {T::Med, 2},
                                                                        {T::Gold, 200},
                                                                        {T::Gold_Pro, 10}})
        t.Items.push_back(ChestAndKeyInfo{type, amount});
    t.BestItemImage.assetName = "icon_gun_7";
    t.BestItemType = game::rewards::BestItemTypes::Sniper;
    t.BestItemIndex = 7;
    return t;
}

// The whole game with the chest-and-key state seeded in its stored preferences: the keys held and
// the level of the last key. Tests either check the menu start as it comes or call OpenKnown for
// fixed prizes.
struct ChestGame : MenuGame {
    explicit ChestGame(int keys, int lastKeyLevel = 6)
        : MenuGame([=](platform::KeyValueStore& prefs) {
              Installed(prefs, lastKeyLevel + 1, 0);
              prefs.SetInt("$ChestAndKey_KeyNumber", keys);
              prefs.SetInt("$ChestAndKey_LevelNumber", lastKeyLevel);
          }) {}

    // Looked up anew on each call, so a test that goes back to the menu gets the manager of that
    // moment and not a pointer kept from before.
    ChestAndKeyManager* Manager() { return ChestAndKeyManager::Class(engine).instance.get(); }
    ChestAndKeyButton* Chest(int i) {
        // The index counts from 0, while the scene names its chests from 1, so Chest(4) is "Chest
        // (5)". A wrong index throws instead of reading past the list.
        return Manager()->ChestAndKeyButtonList.at(static_cast<size_t>(i)).get();
    }
    /// The menu has started and opened the popup again on the known prize table, with `keys`.
    void OpenKnown(int keys, std::vector<int> multipliers = {1, 2, 3, 4, 5, 6, 7, 8, 9},
                   std::vector<int> keyRewards = {3, 3, 3, 3, 3, 3, 3, 3, 3}) {
        ASSERT_TRUE(RunUntilScene(kMainMenu));
        ChestAndKeyManager* m = Manager();
        ASSERT_NE(m, nullptr);
        // With a single table in the list, the manager has no other prizes to choose from.
        m->AllChestAndKeyRewards = {KnownTable()};
        m->MultiplierValues = std::move(multipliers);
        m->KeysToAddOnReward = std::move(keyRewards);
        // The popup opens with three keys or more, so a case with fewer borrows three for the
        // check and gets its real count right after. With 1 key the store holds 3, the popup
        // opens, then the store holds 1; with 12 it holds 12 throughout.
        engine.prefs().SetInt("$ChestAndKey_KeyNumber", std::max(keys, 3));
        m->CheckForPopupToShow();
        engine.prefs().SetInt("$ChestAndKey_KeyNumber", keys);
        engine.RunFrames(2);
        ASSERT_TRUE(m->ChestActive);
    }
    /// Opens chests `first` .. `first + count - 1` one after the other, each flight ended.
    void OpenChests(int first, int count) {
        // Half a second passes between clicks, and the two seconds after the loop bring the last
        // chest to the 2.5 s that a key flight is given elsewhere in these tests.
        for (int i = first; i < first + count; ++i) {
            Chest(i)->ButtonOnClick();
            engine.RunFor(0.5);
        }
        engine.RunFor(2.0);
    }
    int Keys() { return Stored("$ChestAndKey_KeyNumber"); }
    int Opened() {
        int n = 0;
        // An empty slot counts as not opened; a filled one adds 0 or 1.
        for (auto& c : Manager()->ChestAndKeyButtonList)
            n += c && c->IsOpened;
        return n;
    }
};

// Checks the popup as the game itself opens it at menu start, with its own prize table and without
// OpenKnown.
TEST(ChestPopup, ThreeKeysAtMenuStartOpenNineClosedChestsAndTheBestPrize) {
    ChestGame game(3);
    ASSERT_TRUE(game.RunUntilScene(kMainMenu));
    ChestAndKeyManager* m = game.Manager();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->ChestActive);
    EXPECT_TRUE(game.Shown(kPopup));
    EXPECT_TRUE(game.Shown("ChestAndKeyManager/ChestAndKeyCanvas/HeaderMask"));
    ASSERT_EQ(m->ChestAndKeyButtonList.size(), 9u);
    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE(game.Shown(kPopup + "/Chests/Chest (" + std::to_string(i + 1) + ")"));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(game.Shown(kPopup + "/Keys/KeySlot_" + std::to_string(i) + "/Key"));
    // The ways out and the offer of more keys stay hidden while there are keys to spend.
    EXPECT_FALSE(game.Shown(kNext));
    EXPECT_FALSE(game.Shown(kExtra));
    EXPECT_FALSE(game.Shown(kAllOpened));
    ASSERT_NE(m->table(), nullptr);
    // The game's own best prize may change, so the test asks only that it has a picture.
    EXPECT_FALSE(m->table()->BestItemImage.assetName.empty());
}

// One key below the threshold: the bar shows the two held keys in its first slots and leaves the
// third empty.
TEST(ChestPopup, TwoKeysAtMenuStartShowTheKeyBarInstead) {
    ChestGame game(2);
    ASSERT_TRUE(game.RunUntilScene(kMainMenu));
    EXPECT_FALSE(game.Manager()->ChestActive);
    EXPECT_FALSE(game.Shown(kPopup));
    const std::string bar = "ChestAndKeyManager/ChestAndKeyCanvas/KeyBar";
    EXPECT_TRUE(game.Shown(bar));
    EXPECT_TRUE(game.Shown(bar + "/KeySlot_0/Key"));
    EXPECT_TRUE(game.Shown(bar + "/KeySlot_1/Key"));
    EXPECT_FALSE(game.Shown(bar + "/KeySlot_2/Key"));
}

struct TapCase {
    const char* name;
    // Keys held once the popup is open, which may be fewer than the three needed to open it.
    int keys;
    /// Chests tapped, frame by frame; -1 lets the key flights end (2.5 s).
    std::vector<std::vector<int>> frames;
    // The state after all flights have ended. Gold follows the order of opening: chests 2 and 7
    // with two keys give 50 gold and 1 Med, so gold is 50 with two chests opened.
    int keysLeft, opened, gold;
};

class ChestTaps : public testing::TestWithParam<TapCase> {};

TEST_P(ChestTaps, EachKeyOpensOneClosedChestOnce) {
    const TapCase& c = GetParam();
    ChestGame game(3);
    game.OpenKnown(c.keys);
    for (const auto& frame : c.frames) {
        // All taps of one entry land with no frame between them. A second tap must therefore be
        // judged on what the first one changed at once, not on what happens when the key arrives.
        for (int chest : frame)
            if (chest >= 0) game.Chest(chest)->ButtonOnClick();
        // Only the first number of an entry is looked at, so a -1 has to stand alone in its entry.
        if (!frame.empty() && frame.front() < 0)
            game.engine.RunFor(2.5);
        else
            game.engine.RunFrames(1);
    }
    // Lets the flights of the last taps end before anything is counted.
    game.engine.RunFor(2.5);
    EXPECT_EQ(game.Keys(), c.keysLeft);
    EXPECT_EQ(game.Opened(), c.opened);
    EXPECT_EQ(game.Stored("_Gold"), c.gold);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChestTaps,
    testing::Values(TapCase{"OneTap", 3, {{0}}, 2, 1, 50},
                    TapCase{"SameChestTwiceInAFrame", 3, {{4, 4}}, 2, 1, 50},
                    TapCase{"SameChestWhileItsKeyFlies", 3, {{4}, {4}, {4}}, 2, 1, 50},
                    TapCase{"SameChestAfterItOpened", 3, {{4}, {-1}, {4}}, 2, 1, 50},
                    TapCase{"TwoChestsInAFrameWithOneKey", 1, {{2, 7}}, 0, 1, 50},
                    TapCase{"TwoChestsInAFrameWithTwoKeys", 2, {{2, 7}}, 0, 2, 50},
                    TapCase{"NoKey", 0, {{0}}, 0, 0, 0},
                    TapCase{"ThreeKeysThreeChests", 3, {{0}, {1}, {2}}, 0, 3, 150}),
    [](const testing::TestParamInfo<TapCase>& info) { return info.param.name; });

struct WayOutCase {
    const char* name;
    int keys;
    int open;  // chests opened one after the other
    // One entry per stage: the prize multiplier of the stage and the keys its video adds. The next
    // stage is entered when the keys run out; past the end of a list its last entry holds.
    std::vector<int> multipliers, keyRewards;
    bool next, extra, allOpened;
    int multiplier;   // after the keys ran out
    bool popupAgain;  // three keys are still held when the menu starts again
};

class ChestWayOut : public testing::TestWithParam<WayOutCase> {};

// With {1, 2, 3} and three keys, three chests use up the first stage, so the multiplier becomes 2
// and both the next and the extra keys buttons show. If the second stage adds 0 keys, the extra
// keys button stays away. With twelve keys and nine chests the keys do not run out, so the
// multiplier stays 1.
TEST_P(ChestWayOut, ThePopupAlwaysOffersAWayOn) {
    const WayOutCase& c = GetParam();
    ChestGame game(3);
    game.OpenKnown(c.keys, c.multipliers, c.keyRewards);
    game.OpenChests(0, c.open);
    EXPECT_EQ(game.Shown(kNext), c.next);
    EXPECT_EQ(game.Shown(kExtra), c.extra);
    EXPECT_EQ(game.Shown(kAllOpened), c.allOpened);
    EXPECT_EQ(game.Manager()->MultiplierValue, c.multiplier);
    EXPECT_TRUE(c.next || c.allOpened) << "no way out";
    // Whatever is shown leads back to the menu, with the popup closed.
    game.Tap(c.allOpened ? kAllOpened : kNext);
    // Read straight after the tap, before the menu has had time to start again and perhaps reopen
    // the popup.
    EXPECT_FALSE(game.Manager()->ChestActive);
    game.engine.RunFor(1.0);
    ASSERT_EQ(game.activeScene(), kMainMenu);
    // Nine of twelve keys spent leaves three, enough for the restarted menu to open the popup
    // again; the other cases come back with none.
    EXPECT_EQ(game.Shown(kPopup), c.popupAgain);
    EXPECT_EQ(game.Manager()->ChestActive, c.popupAgain);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChestWayOut,
    testing::Values(
        WayOutCase{"KeysRunOut", 3, 3, {1, 2, 3}, {3, 3, 3}, true, true, false, 2, false},
        WayOutCase{"AllNineOpenWithKeysLeft", 12, 9, {1, 2}, {3}, false, false, true, 1, true},
        WayOutCase{"StageAddsNoKey", 3, 3, {1, 2}, {3, 0}, true, false, false, 2, false},
        WayOutCase{"StagePastTheEndUsesTheLast", 3, 3, {1}, {2}, true, true, false, 1, false}),
    [](const testing::TestParamInfo<WayOutCase>& info) { return info.param.name; });

TEST(ChestPopup, ExtraKeysComeOnlyWithTheVideoRewardAndOpenAtTheRaisedMultiplier) {
    ChestGame game(3);
    game.OpenKnown(3);
    game.OpenChests(0, 3);
    ASSERT_EQ(game.Stored("_Gold"), 150);
    // The component keeps its size markup, while the text read from the screen is plain. Closed
    // chests carry the raised multiplier; the opened first one shows none.
    EXPECT_EQ(game.Chest(4)->MultiValueText->text, "<size=10>x</size>2");
    EXPECT_EQ(game.Text(kPopup + "/Chests/Chest (5)/MultiValue/Text"), "x2");
    EXPECT_FALSE(game.Shown(kPopup + "/Chests/Chest (1)/MultiValue"));

    EXPECT_EQ(game.Text(kExtra + "/Text"), "+3 KEYS");
    EXPECT_EQ(game.Text("ChestAndKeyManager/ChestAndKeyCanvas/HeaderMask/GoldText"), "150");
    game.Tap(kExtra);
    ASSERT_FALSE(game.ads->rewardedPlacements.empty());
    // The placement name carries the multiplier that the new keys will play at.
    EXPECT_EQ(game.ads->rewardedPlacements.back(), "Chest And Key : x2");
    // A second goes by so that a key added late, without the reward, would show as well.
    game.engine.RunFor(1.0);
    EXPECT_EQ(game.Keys(), 0) << "no key before the reward";
    ASSERT_TRUE(game.ads->Grant());
    game.engine.RunFor(1.0);
    EXPECT_EQ(game.Keys(), 3);
    EXPECT_FALSE(game.Shown(kNext));
    EXPECT_FALSE(game.Shown(kExtra));

    // Gold_Pro 5 shows 10; Gold 150 pays 300; the first chests keep their amounts.
    game.OpenChests(3, 2);
    EXPECT_EQ(game.Chest(3)->AmmountValue, 10);
    EXPECT_EQ(game.Chest(4)->AmmountValue, 300);
    EXPECT_EQ(game.Chest(0)->AmmountValue, 50);
    // The 150 from before plus 150 doubled. The Gold_Pro prize doubles from 5 to 10 but does not
    // go into this balance.
    EXPECT_EQ(game.Stored("_Gold"), 450);
}

// The table holds eight prizes, so the ninth chest opened has none of them left and gives the best
// item.
TEST(ChestPopup, TheNinthChestIsTheBestItemUnlockedAndEquipped) {
    ChestGame game(3);
    game.OpenKnown(9);
    game.OpenChests(0, 9);
    EXPECT_EQ(game.Chest(8)->TypeIs, ChestAndKeyType::BestItem);
    EXPECT_EQ(game.Text(kPopup + "/Chests/Chest (9)/Prize/AmountText"), "NICE");
    // The 7 comes from the table's BestItemIndex: that gun is both marked as unlocked and made the
    // current one.
    EXPECT_EQ(game.Stored("D_GunBtns_7"), 1);
    EXPECT_EQ(game.Stored("_Gun_id"), 7);
    // All four gold prizes at their plain amounts, 500 in all, because nine keys last for nine
    // chests and no later stage raises them.
    EXPECT_EQ(game.Stored("_Gold"), 50 + 100 + 150 + 200);
    EXPECT_TRUE(game.Shown(kAllOpened));
}

struct SpawnCase {
    const char* name;
    // The level asked about, the keys held and the level at which the last key was found, with 0
    // for no key yet.
    int level, keys, lastKeyLevel;
    bool active, placed;
};

class ChestTargetRule : public testing::TestWithParam<SpawnCase> {};

TEST_P(ChestTargetRule, PlacedFromLevelSixThreeLevelsAfterTheLastKeyBelowThreeKeys) {
    const SpawnCase& c = GetParam();
    ChestGame game(c.keys, c.lastKeyLevel);
    ASSERT_TRUE(game.RunUntilScene(kMainMenu));
    ChestAndKeyManager* m = game.Manager();
    ASSERT_NE(m, nullptr);
    // Switching off the manager's object stands for the feature being off. The pointer is fetched
    // first, and the rule is then asked of the inactive manager.
    m->gameObject().SetActive(c.active);
    EXPECT_EQ(m->CanSpawnTarget(c.level), c.placed);
}

// Most cases sit at the edge of one condition. Level 5 is far enough from level 0 and fails on the
// level alone; 12 is two levels after 10 and fails, 13 is three after and passes; two keys pass
// where three fail. FeatureOff meets all three conditions, so the inactive object alone refuses
// it.
INSTANTIATE_TEST_SUITE_P(Cases, ChestTargetRule,
                         testing::Values(SpawnCase{"LevelFive", 5, 0, 0, true, false},
                                         SpawnCase{"LevelSixNoKeyEver", 6, 0, 0, true, true},
                                         SpawnCase{"TwoLevelsAfterAKey", 12, 1, 10, true, false},
                                         SpawnCase{"ThreeLevelsAfterAKey", 13, 1, 10, true, true},
                                         SpawnCase{"TwoKeysHeld", 20, 2, 10, true, true},
                                         SpawnCase{"ThreeKeysHeld", 20, 3, 10, true, false},
                                         SpawnCase{"FeatureOff", 20, 0, 0, false, false}),
                         [](const testing::TestParamInfo<SpawnCase>& info) {
                             return info.param.name;
                         });

}  // namespace
