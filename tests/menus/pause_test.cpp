// The mission's pause screen on the game's real scenes: reached by its button, by back (Escape)
// and by the app going to the background; it stops the game, carries the settings, resumes and
// leaves for the menu; nothing pauses once the mission has ended.
#include "game/core/game_manager.h"
#include "menu_game.h"
#include "platform/device/device.h"
#include "platform/input/input.h"

namespace menu_test {
namespace {

constexpr int kMainMenu = 1;
const std::string kPauseButton = "MissionCanvas/PauseButton";
const std::string kPause = "MissionCanvas/MainPanalSettings";
// Built from kPause during static initialization, so it must stay below it in this file.
const std::string kPanel = kPause + "/Panel";

// Takes a new game through the main menu and level selection into a running mission; despite its
// name, the game is not paused yet. Each step needs the screen opened by the one before.
struct PausedGame : MenuGame {
    PausedGame() {
        EXPECT_TRUE(RunUntilScene(kMainMenu));
        Tap(kMain + "/PlayButton");
        Tap(kLevels + "/PlayButton");
        EXPECT_TRUE(RunUntilMission());
        engine.RunFor(1.0);
    }
    float timeScale() { return engine.time().timeScale(); }
    // Goes through the input module like a real key press. The frames are run here so that two
    // calls in a row count as two presses.
    void Back() {
        engine.Module<platform::Input>().scripted().HoldButton("Escape", 1);
        engine.RunFrames(2);
    }
};

TEST(PauseScreen, ThePauseButtonStopsTheGameAndResumeLetsItRunOn) {
    PausedGame game;
    ASSERT_TRUE(game.Shown(kPauseButton));
    EXPECT_FALSE(game.Shown(kPause));
    game.Tap(kPauseButton);
    EXPECT_TRUE(game.Shown(kPause));
    EXPECT_EQ(game.timeScale(), 0.f);
    const double frozen = game.engine.time().time();
    game.engine.RunFor(1.0);
    // Frames keep running during that second, but at time scale 0 they add nothing, so the two
    // times must match exactly.
    EXPECT_EQ(game.engine.time().time(), frozen) << "no game time passes while paused";

    game.Tap(kPanel + "/ResumeButton");
    EXPECT_FALSE(game.Shown(kPause));
    EXPECT_EQ(game.timeScale(), 1.f);
    game.engine.RunFor(0.5);
    EXPECT_GT(game.engine.time().time(), frozen + 0.4);
}

TEST(PauseScreen, ItsSettingsAreStoredAtOnce) {
    PausedGame game;
    game.Tap(kPauseButton);
    for (auto [button, key] : {std::pair{"MusicButton", "_Music"},
                               {"SoundButton", "_Sound"},
                               {"VibrationButton", "_Vibration"}}) {
        // Stored falls back to -100, so a key that was never written fails here rather than
        // passing for on or off.
        EXPECT_EQ(game.Stored(key), 1) << key;
        game.Tap(kPanel + "/" + button);
        EXPECT_EQ(game.Stored(key), 0) << key << " turned off";
    }
    ASSERT_TRUE(UiDriver::SetSlider(game.engine, kPanel + "/SensitivitySlider", 0.7f));
    game.engine.RunFrames(1);
    EXPECT_FLOAT_EQ(game.engine.prefs().GetFloat("_Sensitivty", 0), 0.7f);
    EXPECT_EQ(game.Text(kPanel + "/Value"), "0.7");
    // 0.05 lies below the lowest sensitivity allowed, so 0.2 is stored in its place.
    ASSERT_TRUE(UiDriver::SetSlider(game.engine, kPanel + "/SensitivitySlider", 0.05f));
    game.engine.RunFrames(1);
    EXPECT_FLOAT_EQ(game.engine.prefs().GetFloat("_Sensitivty", 0), 0.2f) << "the minimum";
}

TEST(PauseScreen, BackPausesAndBackAgainResumes) {
    PausedGame game;
    game.Back();
    EXPECT_TRUE(game.Shown(kPause));
    EXPECT_EQ(game.timeScale(), 0.f);
    game.Back();
    EXPECT_FALSE(game.Shown(kPause));
    EXPECT_EQ(game.timeScale(), 1.f);
}

TEST(PauseScreen, TheAppGoingToTheBackgroundComesBackPaused) {
    PausedGame game;
    auto& device = game.engine.Module<platform::Device>();
    // No frame runs between leaving and returning, so the pause has to come from the change itself
    // and not from a frame spent in the background.
    device.SetPaused(true);
    device.SetPaused(false);
    game.engine.RunFrames(1);
    EXPECT_TRUE(game.Shown(kPause));
    EXPECT_EQ(game.timeScale(), 0.f);
    // A second trip to the background leaves the screen as it is.
    device.SetPaused(true);
    device.SetPaused(false);
    game.engine.RunFrames(1);
    // Going to the background only ever opens the screen, whereas Back toggles it.
    EXPECT_TRUE(game.Shown(kPause));
}

TEST(PauseScreen, HomeLeavesForTheMainMenuWithTheGameRunning) {
    PausedGame game;
    game.Tap(kPauseButton);
    game.Tap(kPanel + "/HomeButton");
    ASSERT_TRUE(game.RunUntilScene(kMainMenu));
    // The time scale belongs to the engine and outlives the scene; left at 0, it would keep game
    // time stopped in the menu.
    EXPECT_EQ(game.timeScale(), 1.f);
}

TEST(PauseScreen, NothingPausesOnceTheMissionHasEnded) {
    PausedGame game;
    // Ends the mission as won directly, without playing it through.
    game::core::GameManager::Class(game.engine).instance->GameCompelteWin();
    game.engine.RunFrames(2);
    EXPECT_FALSE(game.Shown(kPauseButton));
    // Back does not depend on the button, so hiding the button is not enough to prevent a pause.
    game.Back();
    EXPECT_FALSE(game.Shown(kPause));
    // Only a stopped game is ruled out here; the scale after a win need not be 1.
    EXPECT_NE(game.timeScale(), 0.f);
}

}  // namespace
}  // namespace menu_test
