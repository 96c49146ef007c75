// Keys earned over missions on the game's real scenes: a chest target stands in a mission three
// levels after the last key; shooting it earns a key shown in the key bar;
// the third key opens the chest popup at the next menu start.
#include "game/core/game_manager.h"
#include "game/mission_objects/chest_script.h"
#include "game/rewards/chest_and_key_manager.h"
#include "menus/menu_game.h"

namespace {

using game::core::GameManager;
using menu_test::Installed;
using menu_test::kLevels;
using menu_test::kMain;
using menu_test::MenuGame;

constexpr int kMainMenu = 1;
const std::string kWinNext =
    "MissionCanvas/WinPanalObj/NewWinPanelUI/NewWinPanelUI_Normal/NextButton";
const std::string kTryPack = "MissionCanvas/InGameTryPacks";
const std::string kPerkNo = "MissionCanvas/PerkBulletsPopup/Panel/PerkNoThanksButton";
const std::string kBar = "ChestAndKeyManager/ChestAndKeyCanvas/KeyBar";

struct KeyGame : MenuGame {
    KeyGame() : MenuGame([](platform::KeyValueStore& prefs) { Installed(prefs, 8, 0); }) {}

    /// From the menu, plays the stored level: the chest target if one stands, else nullptr.
    game::mission_objects::ChestScript* Play() {
        if (!Shown(kLevels)) Tap(kMain + "/PlayButton");
        Tap(kLevels + "/PlayButton");
        if (!RunUntilMission()) return nullptr;
        engine.RunFor(1.0);
        // Some levels offer a try pack before the first move, and perk bullets after it.
        if (Shown(kTryPack)) Tap(kTryPack + "/Panel/NoThanksButton");
        if (Shown(kPerkNo)) Tap(kPerkNo);
        return engine.FindObjectOfType<game::mission_objects::ChestScript>();
    }
    /// Wins the running mission and goes back to the menu, whose next level is `next` (as if
    /// the levels between had been played).
    void WinToMenu(int next) {
        GameManager::Class(engine).instance->GameCompelteWin();
        engine.RunFor(10.0, 60, [&] { return Shown(kWinNext); });
        engine.prefs().SetInt("SS_MN", next - 1);
        Tap(kWinNext);
        ASSERT_TRUE(RunUntilScene(kMainMenu));
        engine.RunFor(0.5);
    }
};

TEST(ChestKeys, ThreeChestTargetsShotOverMissionsOpenThePopup) {
    KeyGame game;
    ASSERT_TRUE(game.RunUntilScene(kMainMenu));
    EXPECT_FALSE(game.Shown(kBar)) << "the key bar waits for a first key";

    int keys = 0;
    // Levels whose missions have a chest target spawner.
    for (int level : {8, 11, 14}) {
        SCOPED_TRACE(level);
        ASSERT_EQ(game.Stored("SS_MN"), level);
        auto* chest = game.Play();
        ASSERT_NE(chest, nullptr) << "a chest target stands on level " << level;
        ASSERT_TRUE(GameManager::Class(game.engine).instance->HasChest);
        chest->ShootChest();
        chest->ShootChest();  // a second hit earns nothing
        ++keys;
        EXPECT_EQ(game.Stored("$ChestAndKey_KeyNumber"), keys);
        EXPECT_EQ(game.Stored("$ChestAndKey_LevelNumber"), level);
        EXPECT_TRUE(game.Shown(kBar));
        game.engine.RunFor(1.5);  // the key's flight into the bar
        EXPECT_TRUE(game.Shown(kBar + "/KeySlot_" + std::to_string(keys - 1) + "/Key"));
        if (level == 8) {
            game.WinToMenu(10);
            EXPECT_EQ(game.Play(), nullptr) << "two levels after a key";
            EXPECT_FALSE(GameManager::Class(game.engine).instance->HasChest);
            game.WinToMenu(11);
            EXPECT_TRUE(game.Shown(kBar + "/KeySlot_0/Key")) << "the menu shows the key held";
            continue;
        }
        game.WinToMenu(level + 3);
    }
    auto* manager = game::rewards::ChestAndKeyManager::Class(game.engine).instance.get();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->ChestActive);
    EXPECT_TRUE(game.Shown("ChestAndKeyManager/ChestAndKeyCanvas/ChestAndKeyPopup"));
    EXPECT_FALSE(manager->CanSpawnTarget(20)) << "no chest target while three keys are held";
}

}  // namespace
