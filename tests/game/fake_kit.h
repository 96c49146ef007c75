// fake_kit.h: recording stand-ins for the kit parts behind the facade, plugged in through the
// seams of kit_ports.h, for the game's tests.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "kit/facade/kit_ports.h"

namespace game_test {

using namespace KorvaneMediation;

// Stands in for the kit behind the facade: the fakes record what they are asked as plain text or
// lists and answer from public fields that a test sets. AddFakeKit puts the manager, the ads and
// the remote values on one object and links them, so the facade needs a reference to the manager
// only. The analytics fake is separate, since it plugs into its own seam and writes to a log the
// test owns. Nothing happens by itself: a test runs the reward callback or raises the fetched
// event by hand.
class FakeAdsManager : public AdsManagerPort {
public:
    std::vector<std::string> calls;
    bool interstitialLoaded = false;
    bool videoLoaded = false;
    double adTimeExtra = 0;
    bool splashAdShown = false;
    // Holds only the latest request's callback, and is empty until a rewarded video has been asked
    // for, so check for a request before calling it.
    std::function<void()> lastRewardCallBack;

    void ShowBanners(BannerType t, BannerPosition b, BannerPosition m) override {
        calls.push_back(fmt::format("ShowBanners {} {} {}", int(t), int(b), int(m)));
    }
    void ShowIntersitial(std::string_view placement, InterstitialType type, bool withTimer,
                         bool resetTimer) override {
        // The flags print as true and false while the enum prints as a number; the tests compare
        // this text exactly.
        calls.push_back(fmt::format("ShowIntersitial {} {} {} {}", placement, int(type), withTimer,
                                    resetTimer));
    }
    bool IsInterstitialLoaded() const override { return interstitialLoaded; }
    void ShowRewardedVideo(std::string_view placement, std::function<void()> cb) override {
        calls.push_back(fmt::format("ShowRewardedVideo {}", placement));
        lastRewardCallBack = std::move(cb);
    }
    bool IsVideoLoaded() const override { return videoLoaded; }
    double AdTimeExtraNow() const override { return adTimeExtra; }
    bool IsSplashAdShownNow() const override { return splashAdShown; }
};

class FakeRemoteValues : public RemoteValuesPort {
public:
    std::vector<RemoteDefault> defaults;
    std::vector<std::function<void()>> listeners;
    // The transparent comparison lets GetKey search with a string_view without building a string
    // first.
    std::map<std::string, RemoteValue, std::less<>> values;
    bool hasFetchedEvent = true;

    void AddRemotevalues(const std::vector<RemoteDefault>& v) override {
        // Appends, so a second publication would show as extra entries instead of hiding behind
        // the first.
        defaults.insert(defaults.end(), v.begin(), v.end());
    }
    bool AddOnServerFetchedValuesListener(std::function<void()> l) override {
        // Models a kit without the event: the listener is dropped and the caller is told so.
        if (!hasFetchedEvent) return false;
        listeners.push_back(std::move(l));
        return true;
    }
    RemoteValue GetKey(std::string_view key) override {
        auto it = values.find(key);
        // An unknown key gives a default value, not a failure, so a test needs to list only the
        // keys it cares about.
        return it == values.end() ? RemoteValue{} : it->second;
    }
    void RaiseFetched() {
        // Listeners run in the order they were added. One that added another during this loop
        // could invalidate it, as the vector may move.
        for (auto& l : listeners)
            l();
    }
};

class FakeSDKManager : public SDKManagerPort {
public:
    platform::Ref<FakeAdsManager> ads;
    platform::Ref<FakeRemoteValues> remote;
    bool allInitialized = false;
    int starts = 0;
    /// Remote defaults already published when the kit was started.
    size_t defaultsAtStart = 0;
    /// Runs when the kit is started.
    std::function<void()> onStart;

    // Null until AddFakeKit has linked the parts, and again once the ads manager is destroyed.
    AdsManagerPort* FacadeAdsManager() override { return ads.get(); }
    RemoteValuesPort* FacadeRemoteValues() override { return remote.get(); }
    void StartMediationPlugin() override {
        ++starts;
        // Counted before onStart runs, so defaults added by that hook are not included. Without
        // remote values the count is 0.
        defaultsAtStart = remote ? remote->defaults.size() : 0;
        if (onStart) onStart();
    }
    bool AllSDKInitializedNow() const override { return allInitialized; }
};

class FakeAnalytics : public AnalyticsPort {
public:
    // Keeps a reference, so the log must outlive the calls made on this fake.
    explicit FakeAnalytics(std::vector<std::string>& log) : log_(log) {}
    void GameStartEvent() override { log_.push_back("GameStartEvent"); }
    void SendLevelStart(int levelno, std::string_view mode) override {
        log_.push_back(fmt::format("SendLevelStart {} {}", levelno, mode));
    }
    void SendLevelEnd(MissionOverValue value, std::string_view mode) override {
        log_.push_back(fmt::format("SendLevelEnd {} {}", int(value), mode));
    }
    void SendActions(std::string_view mode, std::string_view levelno,
                     const std::vector<std::string>& actions) override {
        log_.push_back(fmt::format("SendActions {} {} {}", mode, levelno, fmt::join(actions, ",")));
    }
    // Shares its label with the longer overload; the two differ in the log only by the mode and
    // level in front of the actions.
    void SendActions(const std::vector<std::string>& actions) override {
        log_.push_back(fmt::format("SendActions {}", fmt::join(actions, ",")));
    }
    void TrackAdjustEvents(std::string_view token) override {
        log_.push_back(fmt::format("TrackAdjustEvents {}", token));
    }
    void LogValueEvent(std::string_view name, double value, std::string_view currency) override {
        log_.push_back(fmt::format("LogValueEvent {} {} {}", name, value, currency));
        // Kept as numbers too, so a test can compare amounts without parsing the log.
        values.push_back(value);
    }
    std::vector<double> values;

private:
    std::vector<std::string>& log_;
};

/// A kit of fakes on one persistent object: SDKManager with its ads manager and remote values.
struct FakeKit {
    // Plain pointers to components the engine owns; they are valid only while the object exists.
    FakeSDKManager* sdk;
    FakeAdsManager* ads;
    FakeRemoteValues* remote;
};

inline FakeKit AddFakeKit(platform::Engine& engine) {
    auto& obj = engine.CreateObject("FakeKit");
    engine.DontDestroyOnLoad(obj);  // the kit lives for the whole run
    FakeKit kit{&obj.AddComponent<FakeSDKManager>(), &obj.AddComponent<FakeAdsManager>(),
                &obj.AddComponent<FakeRemoteValues>()};
    // Linked after the three components exist, because the manager hands these references out to
    // the facade.
    kit.sdk->ads = platform::RefTo(*kit.ads);
    kit.sdk->remote = platform::RefTo(*kit.remote);
    return kit;
}

}  // namespace game_test
