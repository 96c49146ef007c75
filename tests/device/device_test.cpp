// The Device module: reachability, low memory, pause and resume, web addresses, quit.
#include <unistd.h>
#include <fstream>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/device/device.h"
#include "platform/device/web_address.h"
#include "platform/engine/engine.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each test gets its own engine, so listeners and recorded addresses never carry over. `engine`
// must stay declared first, because `device` is initialised from it. `mainThread` is taken while
// the fixture is built, on the same thread that later runs the test body and the frames.
struct DeviceFixture : ::testing::Test {
    Engine engine;
    Device& device = engine.Module<Device>();
    const std::thread::id mainThread = std::this_thread::get_id();
};

// ---- reachability -----------------------------------------------------------------------------

TEST_F(DeviceFixture, ReachabilityChangesAtOnceAndListenersHearOnTheMainThreadNextFrame) {
    // The vector needs no lock: the callback fills it during RunFrames on this thread, and the
    // service thread never touches it.
    std::vector<NetworkReachability> heard;
    device.AddReachabilityListener([&](NetworkReachability r) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        heard.push_back(r);
    });
    std::thread service([&] {
        device.SetReachability(NetworkReachability::NotReachable);
        device.SetReachability(NetworkReachability::NotReachable);  // no change, no notice
        device.SetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    });
    // Joining before the checks makes sure that all three calls are over, so an empty `heard`
    // means delivery was deferred and not that the thread had yet to run.
    service.join();
    EXPECT_EQ(device.reachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_THAT(heard, IsEmpty());
    engine.RunFrames(1);
    // Three calls give two notices, in the order they were made. The intermediate NotReachable is
    // delivered too, although the value had moved on before the frame ran.
    EXPECT_THAT(heard, ElementsAre(NetworkReachability::NotReachable,
                                   NetworkReachability::ReachableViaCarrierDataNetwork));
    // Further frames must add nothing: a notice is used up by the frame that delivers it.
    engine.RunFrames(3);
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(DeviceFixture, ApplyingAProfileSetsItsReachability) {
    std::vector<NetworkReachability> heard;
    device.AddReachabilityListener([&](NetworkReachability r) { heard.push_back(r); });
    // Starting from a copy of the current profile keeps every other setting the same, so the
    // notice can only come from the changed reachability.
    DeviceProfile offline = device.profile();
    offline.reachability = NetworkReachability::NotReachable;
    device.ApplyProfile(offline);
    engine.RunFrames(1);
    EXPECT_THAT(heard, ElementsAre(NetworkReachability::NotReachable));
}

// ---- low memory -------------------------------------------------------------------------------

TEST_F(DeviceFixture, LowMemoryNoticesReachListenersOncePerNoticeOnTheMainThread) {
    int first = 0, second = 0;
    device.AddLowMemoryListener([&] {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        ++first;
    });
    // The id returned by the add call is the handle for removal. This listener goes before any
    // notice is raised, so its counter must stay at 0.
    const int removed = device.AddLowMemoryListener([&] { ++second; });
    device.RemoveLowMemoryListener(removed);
    std::thread system([&] {
        // Two notices before one frame are not merged: the single frame below calls the remaining
        // listener twice.
        device.SimulateLowMemory();
        device.SimulateLowMemory();
    });
    system.join();
    EXPECT_EQ(first, 0);
    engine.RunFrames(1);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(device.lowMemoryNotices(), 2);
}

TEST_F(DeviceFixture, AThrowingListenerIsLoggedAndTheOthersStillRun) {
    LogCapture log(engine.log());
    int later = 0;
    // Listeners run in the order they were added, so the throwing one comes first. An exception
    // that escaped the delivery would keep `later` at 0.
    device.AddLowMemoryListener([] { throw std::runtime_error("cache gone"); });
    device.AddLowMemoryListener([&] { ++later; });
    device.SimulateLowMemory();
    engine.RunFrames(1);
    EXPECT_EQ(later, 1);
    EXPECT_TRUE(log.Contains("cache gone"));
}

TEST_F(DeviceFixture, AListenerRemovingAnotherDuringTheNoticeStopsIt) {
    int second = 0, secondId = 0;
    // `secondId` is captured by reference because the id is only known after the next statement.
    // The callback reads it during the frame, when it has been set.
    device.AddLowMemoryListener([&] { device.RemoveLowMemoryListener(secondId); });
    secondId = device.AddLowMemoryListener([&] { ++second; });
    device.SimulateLowMemory();
    engine.RunFrames(1);
    // The removal counts within the same delivery, so a listener has to be checked again just
    // before its turn; walking a copy taken at the start would still call it.
    EXPECT_EQ(second, 0);
}

// ---- pause and resume -------------------------------------------------------------------------

struct PauseRecorder : Component {
    // Keeps the calls in order, so a test can check both how many arrived and their sequence.
    std::vector<bool> calls;
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

TEST_F(DeviceFixture, PauseReachesActiveComponentsOncePerChange) {
    auto& active = engine.CreateObject("active").AddComponent<PauseRecorder>();
    auto& inactiveObject = engine.CreateObject("inactive");
    auto& inactive = inactiveObject.AddComponent<PauseRecorder>();
    inactiveObject.SetActive(false);
    std::vector<bool> heard;
    device.AddPauseListener([&](bool p) { heard.push_back(p); });

    // SetPaused delivers inside the call, which is why no frame is run here, unlike with
    // RequestPause below. The second `true` changes nothing and so reaches nobody.
    device.SetPaused(true);
    device.SetPaused(true);
    EXPECT_TRUE(device.paused());
    device.SetPaused(false);
    EXPECT_THAT(active.calls, ElementsAre(true, false));
    EXPECT_THAT(inactive.calls, IsEmpty());
    EXPECT_THAT(heard, ElementsAre(true, false));
}

TEST_F(DeviceFixture, PauseRequestedFromAnotherThreadIsAppliedInOrderNextFrame) {
    auto& recorder = engine.CreateObject("r").AddComponent<PauseRecorder>();
    std::thread ui([&] {
        device.RequestPause(true);
        device.RequestPause(false);  // back in the same frame: both halves still arrive
    });
    ui.join();
    EXPECT_THAT(recorder.calls, IsEmpty());
    // The requests wait for the main thread. Keeping only the last requested value would lose both
    // calls, since the device ends the frame unpaused, just as it started.
    engine.RunFrames(1);
    EXPECT_THAT(recorder.calls, ElementsAre(true, false));
    EXPECT_FALSE(device.paused());
}

// ---- web addresses ----------------------------------------------------------------------------

struct AddressCase {
    const char* url;
    bool openable;
};

class WebAddress : public ::testing::TestWithParam<AddressCase> {};

TEST_P(WebAddress, OnlyPlainHttpAndHttpsPass) {
    // The failure message escapes the address because some cases hold a line break or a terminal
    // control byte.
    EXPECT_EQ(IsOpenableWebAddress(GetParam().url), GetParam().openable)
        << EscapeForLog(GetParam().url);
}

// The accepted cases show that the scheme ignores case and that a port, query or fragment is
// allowed. The refused ones cover other schemes, a missing host, blanks and control bytes, a
// backslash, a user name before the host, and bytes outside ASCII.
INSTANTIATE_TEST_SUITE_P(
    Cases, WebAddress,
    ::testing::Values(
        AddressCase{"https://play.google.com/store/apps/details?id=com.korvane.sniper", true},
        AddressCase{"http://example.com", true}, AddressCase{"HTTPS://Example.com/a#b", true},
        AddressCase{"https://example.com:8443/path", true},
        AddressCase{"javascript:alert(1)", false},
        AddressCase{"JavaScript://x.com/%0aalert(1)", false},
        AddressCase{"file:///etc/passwd", false},
        AddressCase{"intent://scan/#Intent;scheme=zxing;end", false},
        AddressCase{"market://details?id=com.korvane.sniper", false},
        AddressCase{"ftp://example.com", false}, AddressCase{"https//example.com", false},
        AddressCase{"https://", false}, AddressCase{"https:///path", false},
        AddressCase{"https://:443/", false}, AddressCase{"", false},
        AddressCase{" https://example.com", false}, AddressCase{"https://exa mple.com", false},
        AddressCase{"https://example.com/\n--help", false},
        AddressCase{"https://example.com/\x1b[2J", false},
        AddressCase{"https://example.com\\@evil.example", false},
        AddressCase{"https://store@evil.example/", false},
        AddressCase{"https://ex\xc3\xa4mple.com", false}));

// The limit is inclusive. The base is 20 characters long, so padding of kMaxWebAddressLength - 20
// reaches it exactly, and one more character is refused.
TEST(WebAddressLimits, OverlongAddressesAreRefused) {
    const std::string base = "https://example.com/";
    EXPECT_TRUE(IsOpenableWebAddress(base + std::string(kMaxWebAddressLength - base.size(), 'a')));
    EXPECT_FALSE(
        IsOpenableWebAddress(base + std::string(kMaxWebAddressLength - base.size() + 1, 'a')));
}

TEST_F(DeviceFixture, RefusedAddressesAreLoggedEscapedAndNotRecorded) {
    LogCapture log(engine.log());
    EXPECT_FALSE(device.OpenURL("javascript:alert(1)\n"));
    EXPECT_TRUE(device.OpenURL("https://example.com/privacy"));
    EXPECT_THAT(device.openedUrls(), ElementsAre("https://example.com/privacy"));
    // The expected text holds a literal backslash followed by x0a: the line break is written out,
    // so a refused address cannot split a log entry in two.
    EXPECT_TRUE(log.Contains("javascript:alert(1)\\x0a"));
}

/// A fake viewer: a script that writes its arguments, one per line, to a file.
class FakeViewer {
public:
    // The test name and process id keep parallel runs apart. The name of a parameterised test
    // contains a slash, which makes the path nested, so create_directories is needed to make the
    // levels in between.
    FakeViewer() {
        auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::path(SNIPER_TEST_TMP) /
               ("viewer-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        program_ = (dir_ / "viewer").string();
        // The quoted "$@" keeps each argument whole. The stream is a temporary that closes at the
        // end of the statement, so the script is complete on disk before it is made executable.
        std::ofstream(program_) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > "
                                << (dir_ / "args").string() << "\n";
        fs::permissions(program_, fs::perms::owner_all);
    }
    ~FakeViewer() { fs::remove_all(dir_); }
    const std::string& program() const { return program_; }
    // The redirection creates the file even when the script gets no arguments, so its presence
    // shows that the script ran.
    bool ran() const { return fs::exists(dir_ / "args"); }
    // One line stands for one argument, which holds as long as no argument contains a line break.
    std::vector<std::string> args() const {
        std::ifstream in(dir_ / "args");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

private:
    fs::path dir_;
    std::string program_;
};

struct LaunchCase {
    const char* label;
    bool enabled;
    bool desktop;
    bool launches;
};

class UrlLaunch : public ::testing::TestWithParam<LaunchCase> {};

// OpenURL succeeds and records the address in all four cases; the settings only decide whether a
// viewer process is started.
TEST_P(UrlLaunch, ViewerStartsOnlyOnADesktopWithOpeningOn) {
    Engine engine;
    Device& device = engine.Module<Device>();
    FakeViewer viewer;
    device.settings().urlViewer = viewer.program();
    device.settings().openUrlsOnDesktop = GetParam().enabled;
    device.settings().desktopPresent = GetParam().desktop;
    EXPECT_TRUE(device.OpenURL("https://example.com/"));
    // The viewer is a separate process, so its output may only be read, and its directory removed,
    // once it has finished.
    device.WaitForViewersForTests();
    EXPECT_EQ(viewer.ran(), GetParam().launches);
    EXPECT_EQ(device.viewersStarted(), GetParam().launches ? 1 : 0);
    EXPECT_THAT(device.openedUrls(), ElementsAre("https://example.com/"));
}

// The label becomes part of the test's name, where GoogleTest allows only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Settings, UrlLaunch,
                         ::testing::Values(LaunchCase{"Off", false, true, false},
                                           LaunchCase{"NoDesktop", true, false, false},
                                           LaunchCase{"OffAndNoDesktop", false, false, false},
                                           LaunchCase{"OnWithDesktop", true, true, true}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(DeviceFixture, ViewerGetsTheAddressAsOneUninterpretedArgument) {
    FakeViewer viewer;
    device.settings().urlViewer = viewer.program();
    device.settings().openUrlsOnDesktop = true;
    device.settings().desktopPresent = true;
    // A shell would split this at `&`, `;` and `|` and run the parts in `$()` and backquotes.
    // Getting exactly one argument equal to the address shows that none was involved.
    const std::string url = "https://example.com/a?b=1&c=$(touch${IFS}pwned);d='e'|f`g`";
    ASSERT_TRUE(device.OpenURL(url));
    device.WaitForViewersForTests();
    EXPECT_THAT(viewer.args(), ElementsAre(url));
}

TEST_F(DeviceFixture, AViewerThatCannotStartIsLoggedAndTheAddressStillCounts) {
    LogCapture log(engine.log());
    device.settings().urlViewer = "/nonexistent/xdg-open";
    device.settings().openUrlsOnDesktop = true;
    device.settings().desktopPresent = true;
    EXPECT_TRUE(device.OpenURL("https://example.com/"));
    // Only viewers that did start are counted. The failure is already known when OpenURL returns,
    // so there is nothing to wait for before reading the log.
    EXPECT_EQ(device.viewersStarted(), 0);
    EXPECT_TRUE(log.Contains("could not start /nonexistent/xdg-open"));
}

// ---- quit -------------------------------------------------------------------------------------

TEST_F(DeviceFixture, QuitEndsTheRun) {
    device.Quit();
    EXPECT_TRUE(engine.quitRequested());
}

}  // namespace
}  // namespace platform
