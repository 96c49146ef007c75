// The window's focus as the phone's background: another X window takes the input focus and gives
// it back, and the game pauses, resumes and shows its resume ad. It needs a display of its own
// (the focus is taken from whatever else is on it), so it runs only under the xvfb-run that the
// `window_focus` test gives it (SNIPER_OWN_DISPLAY set).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "game/game_components.h"
#include "game/game_start.h"
#include "platform/camera/screen.h"
#include "platform/device/device.h"
#include "platform/engine/engine.h"
#include "platform/services/services.h"
#include "render/front_end.h"
#include "support/temp_dir.h"
#include "window/x_focus.h"

namespace {

constexpr char kTitle[] = "Sniper focus test";

std::unique_ptr<platform::Engine> MakeEngine(const std::filesystem::path& dataDir) {
    platform::EngineConfig config;
    config.dataDir = dataDir;
    config.contentDir = SNIPER_CONTENT;
    config.settleThreads = true;
    config.logFile = false;
    auto engine = std::make_unique<platform::Engine>(config);
    game::RegisterGameComponents(engine->registry());
    return engine;
}

/// A small silent window with the title the focus mover looks for.
render::FrontEndOptions SmallWindow() {
    render::FrontEndOptions options;
    options.width = 320;
    options.height = 240;
    options.sound = false;
    options.vsync = false;
    options.title = kTitle;
    return options;
}

class WindowFocus : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("SNIPER_OWN_DISPLAY") || !render::NoDisplayReason().empty())
            GTEST_SKIP() << "needs a display of its own (the window_focus test runs it so)";
        ASSERT_TRUE(focus_.ok()) << "cannot connect to the display";
    }

    /// Pumps the window's events, and runs the game's frames while it is not paused, until
    /// `done` holds or `seconds` of real time pass (the X server and SDL answer in their time).
    bool PumpUntil(render::FrontEnd& window, platform::Engine& engine,
                   const std::function<bool()>& done, double seconds) {
        const auto end = std::chrono::steady_clock::now() +
                         std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                             std::chrono::duration<double>(seconds));
        while (std::chrono::steady_clock::now() < end) {
            window.PumpEvents();
            if (done()) return true;
            if (!engine.Module<platform::Device>().paused()) engine.Tick(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }

    testing_support::XFocus focus_;
};

TEST_F(WindowFocus, LosingFocusPausesAndRegainingItShowsTheResumeAd) {
    testing_support::TempDir data("focus");
    {
        // A first session: the resume ads come from the second on.
        auto first = MakeEngine(data.path());
        ASSERT_TRUE(game::StartGame(*first).empty());
        first->RunFor(9);
        first->Shutdown();
    }
    auto engine = MakeEngine(data.path());
    render::FrontEnd window(*engine, SmallWindow());
    ASSERT_TRUE(game::StartGame(*engine).empty());
    platform::Device& device = engine->Module<platform::Device>();
    platform::CallLog& calls = engine->Module<platform::Services>().calls();

    // Past the start-up and its splash ad, with the window holding the focus.
    engine->RunFor(14);
    ASSERT_TRUE(focus_.FocusWindow(kTitle)) << "the game's window is not on the display";
    PumpUntil(
        window, *engine, [] { return false; }, 0.5);
    ASSERT_FALSE(device.paused());
    const size_t showsBefore = calls.Find("first-ad-network", "FullScreenAd.Show").size();

    focus_.FocusOwnWindow();
    ASSERT_TRUE(PumpUntil(
        window, *engine, [&] { return device.paused(); }, 5))
        << "losing the focus did not pause the game";
    const double pausedAt = engine->time().time();
    PumpUntil(
        window, *engine, [] { return false; }, 0.3);
    EXPECT_DOUBLE_EQ(engine->time().time(), pausedAt) << "a paused game runs no frames";
    EXPECT_EQ(calls.Find("first-ad-network", "FullScreenAd.Show").size(), showsBefore)
        << "going to the background shows nothing";

    ASSERT_TRUE(focus_.FocusWindow(kTitle));
    ASSERT_TRUE(PumpUntil(
        window, *engine, [&] { return !device.paused(); }, 5))
        << "regaining the focus did not resume the game";
    engine->RunFor(1);
    const auto shows = calls.Find("first-ad-network", "FullScreenAd.Show");
    ASSERT_EQ(shows.size(), showsBefore + 1) << "no resume ad";
    // The rewarded resume ads are off by default: the splash interstitial comes.
    EXPECT_EQ(shows.back().params.value("placement", ""), "AdmobSplashIntersitial");
}

TEST_F(WindowFocus, AResizedWindowIsTheOneScreenSizeAndIsDrawnWhole) {
    testing_support::TempDir data("resize");
    auto engine = MakeEngine(data.path());
    render::FrontEnd window(*engine, SmallWindow());
    ASSERT_TRUE(game::StartGame(*engine).empty());
    engine->RunFor(9);  // the main menu
    platform::Screen& screen = engine->Module<platform::Screen>();
    ASSERT_EQ(screen.width(), 320);

    ASSERT_TRUE(focus_.ResizeWindow(kTitle, 480, 270));
    ASSERT_TRUE(PumpUntil(
        window, *engine, [&] { return screen.width() == 480; }, 5))
        << "the resize did not reach the game";
    EXPECT_EQ(screen.height(), 270);
    // The very first frame after the resize is drawn at the new size.
    engine->Tick(1.0 / 60.0);
    window.Draw();
    render::Image frame = window.ReadFrame();
    ASSERT_EQ(frame.width, 480);
    ASSERT_EQ(frame.height, 270);
    // The menu fills the new size: its far corner is drawn, not left black.
    int drawn = 0;
    for (int y = frame.height * 3 / 4; y < frame.height; ++y)
        for (int x = frame.width * 3 / 4; x < frame.width; ++x) {
            const unsigned char* p = &frame.rgb[(static_cast<size_t>(y) * frame.width + x) * 3];
            if (p[0] + p[1] + p[2] > 30) ++drawn;
        }
    EXPECT_GT(drawn, frame.width * frame.height / 16 / 2);
}

}  // namespace
