// recording_services.h: recording fakes of the four analytics services for the kit's tests.
//
// Every call becomes one readable line in a shared, thread-safe Recorder ("second Event GameData
// {...}", "ga Progression Start Start_Level_12_normal", ...), so a test states what each service
// received as a short table. Each fake can be told to throw on its start call or on every event,
// the way a broken client library does. Put them behind the interfaces with Services::Use.
#pragma once

#include <algorithm>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "platform/engine/engine.h"
#include "platform/services/services.h"

namespace kit_test {

// Turns calls on four analytics services into text lines that tests read back by prefix.
// RecordingServices owns one Recorder and the four fakes, which hold a reference to it, so lines
// from different services land in one list in call order. Install puts the fakes' addresses behind
// the engine's service interfaces, and the code under test then reaches them as it would a real
// client. Where a call can be broken, the throw comes before the line is added, so a failed call
// leaves no line.
class Recorder {
public:
    void Add(std::string line) {
        std::lock_guard lock(mutex_);
        lines_.push_back(std::move(line));
    }
    // Copies the list under the lock, so the caller can walk the result while another thread still
    // adds lines. The copy does not follow later calls; ask again after running more frames.
    std::vector<std::string> Lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    /// The lines that start with `prefix`.
    std::vector<std::string> Starting(std::string_view prefix) const {
        // Lines() has released the lock before the loop starts. Taking mutex_ here as well would
        // deadlock, since std::mutex is not recursive.
        std::vector<std::string> out;
        for (const std::string& line : Lines())
            if (line.starts_with(prefix)) out.push_back(line);
        return out;
    }
    // The prefix is plain text, not a whole word: "second Event" counts events of any name,
    // "second Event Extras" those whose name begins with Extras. An empty prefix counts the whole
    // list.
    size_t Count(std::string_view prefix) const { return Starting(prefix).size(); }
    void Clear() {
        std::lock_guard lock(mutex_);
        lines_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

/// What makes a fake throw.
struct Breakage {
    // Breaks Activate, Initialize and Start. FakeRemoteAnalytics has no start call and ignores it.
    bool start = false;
    // Breaks the calls that report data. The log switches, SendEventsBuffer and
    // SubscribeToImpressionFeed do not look at it and still record.
    bool events = false;
};

inline void ThrowIf(bool broken, std::string_view what) {
    if (broken) throw std::runtime_error(std::string(what) + " broke");
}

class FakeSecondAnalytics : public platform::SecondAnalyticsService {
public:
    explicit FakeSecondAnalytics(Recorder& r) : r_(r) {}
    Breakage broken;
    void Activate(const platform::SecondAnalyticsConfig& config) override {
        // Throwing first keeps activated_ false, so IsActivated tells a failed start from a
        // finished one.
        ThrowIf(broken.start, "Activate");
        r_.Add(fmt::format("second Activate update={}", config.firstActivationAsUpdate));
        activated_ = true;
    }
    bool IsActivated() const override { return activated_; }
    void ReportEvent(std::string_view name, std::string_view json) override {
        ThrowIf(broken.events, "ReportEvent");
        r_.Add(fmt::format("second Event {} {}", name, json));
    }
    void ReportAdRevenue(const platform::SecondAnalyticsAdRevenue& v) override {
        ThrowIf(broken.events, "ReportAdRevenue");
        // An absent placement is written as "none", so the line keeps its shape.
        r_.Add(fmt::format("second Revenue {} {} {} unit={} network={} placement={}", v.revenue,
                           v.currency, platform::SecondAnalyticsAdTypeName(v.adType), v.adUnitId,
                           v.adNetwork, v.placementName ? *v.placementName : "none"));
    }
    void SendEventsBuffer() override { r_.Add("second SendEventsBuffer"); }

private:
    Recorder& r_;
    bool activated_ = false;
};

class FakeGameAnalytics : public platform::GameAnalyticsService {
public:
    explicit FakeGameAnalytics(Recorder& r) : r_(r) {}
    Breakage broken;
    platform::GameAnalyticsSettings configured;
    platform::GameAnalyticsSettings settings() const override { return configured; }
    void Initialize() override {
        ThrowIf(broken.start, "Initialize");
        r_.Add("ga Initialize");
    }
    // True before Initialize and even after it threw, so a test of a failed start must look at the
    // kit's own flags instead.
    bool IsInitialized() const override { return true; }
    void SetEnabledInfoLog(bool e) override { r_.Add(fmt::format("ga InfoLog {}", e)); }
    void SetEnabledVerboseLog(bool e) override { r_.Add(fmt::format("ga VerboseLog {}", e)); }
    void SetEnabledManualSessionHandling(bool) override {}
    void StartSession() override {}
    void EndSession() override {}
    // Records the first progression part and drops the other two, so events that differ only there
    // give the same line.
    void AddProgressionEvent(platform::GAProgressionStatus status, std::string_view p1,
                             std::string_view, std::string_view) override {
        ThrowIf(broken.events, "AddProgressionEvent");
        r_.Add(fmt::format("ga Progression {} {}", platform::GAProgressionStatusName(status), p1));
    }
    // The optional value is not recorded, so a test cannot check it through this line.
    void AddDesignEvent(std::string_view id, std::optional<double>) override {
        ThrowIf(broken.events, "AddDesignEvent");
        r_.Add(fmt::format("ga Design {}", id));
    }
    void AddAdEvent(platform::GAAdAction action, platform::GAAdType type, std::string_view sdk,
                    std::string_view placement) override {
        ThrowIf(broken.events, "AddAdEvent");
        r_.Add(fmt::format("ga Ad {} {} {} {}", platform::GAAdActionName(action),
                           platform::GAAdTypeName(type), sdk, placement));
    }
    void AddErrorEvent(platform::GAErrorSeverity severity, std::string_view message) override {
        ThrowIf(broken.events, "AddErrorEvent");
        r_.Add(fmt::format("ga Error {} {}", platform::GAErrorSeverityName(severity), message));
    }
    void SubscribeToImpressionFeed(platform::MediationNetwork&) override {
        r_.Add("ga SubscribeToImpressionFeed");
    }

private:
    Recorder& r_;
};

class FakeAttribution : public platform::AttributionService {
public:
    explicit FakeAttribution(Recorder& r) : r_(r) {}
    Breakage broken;
    void Start(const platform::AttributionConfig& c) override {
        ThrowIf(broken.start, "Start");
        r_.Add(fmt::format("attribution Start {} {}",
                           platform::AttributionEnvironmentName(c.environment),
                           platform::AttributionLogLevelName(c.logLevel)));
    }
    bool IsStarted() const override { return true; }
    void TrackEvent(const platform::AttributionEvent& e) override {
        ThrowIf(broken.events, "TrackEvent");
        r_.Add(fmt::format("attribution Event {}", e.token));
    }
    void TrackAdRevenue(const platform::AttributionAdRevenue& v) override {
        ThrowIf(broken.events, "TrackAdRevenue");
        r_.Add(fmt::format("attribution Revenue {} {} {} network={} unit={}", v.source, v.revenue,
                           v.currency, v.network, v.unit));
    }
    void TrackThirdPartySharing(const platform::ThirdPartySharing& s) override {
        ThrowIf(broken.events, "TrackThirdPartySharing");
        // enabled has three states: unset gives "unchanged", set gives "on" or "off". With one
        // granular option the line reads "attribution Sharing enabled=on partner:key=value".
        std::string line = fmt::format("attribution Sharing enabled={}",
                                       s.enabled ? (*s.enabled ? "on" : "off") : "unchanged");
        for (const auto& o : s.granularOptions)
            line += fmt::format(" {}:{}={}", o.partner, o.key, o.value);
        r_.Add(line);
    }

private:
    Recorder& r_;
};

class FakeRemoteAnalytics : public platform::RemoteAnalyticsService {
public:
    explicit FakeRemoteAnalytics(Recorder& r) : r_(r) {}
    Breakage broken;
    void SetAnalyticsCollectionEnabled(bool) override {}
    void LogEvent(std::string_view name,
                  std::vector<platform::AnalyticsParameter> parameters) override {
        ThrowIf(broken.events, "LogEvent");
        std::string line = fmt::format("firebase Event {}", name);
        for (const auto& p : parameters) {
            line += " " + p.name + "=";
            // The value is a variant and the generic lambda formats whichever type it holds, so an
            // integer 3 in a parameter named level adds " level=3".
            std::visit([&](const auto& v) { line += fmt::format("{}", v); }, p.value);
        }
        r_.Add(line);
    }
    void SetConsent(const std::map<platform::AnalyticsConsentType,
                                   platform::AnalyticsConsentStatus>& consent) override {
        ThrowIf(broken.events, "SetConsent");
        std::string line = "firebase Consent";
        // std::map walks its keys in sorted order, so the line does not depend on the order in
        // which the caller filled the map.
        for (const auto& [type, status] : consent)
            line += fmt::format(" {}={}", platform::AnalyticsConsentTypeName(type),
                                platform::AnalyticsConsentStatusName(status));
        r_.Add(line);
    }
    void SetUserProperty(std::string_view, std::string_view) override {}

private:
    Recorder& r_;
};

/// The four fakes behind their interfaces on `engine`'s services; declare before the engine
/// dies (the fakes must outlive its use).
struct RecordingServices {
    // Declared first so that it is constructed before the fakes that refer to it and destroyed
    // after them.
    Recorder recorder;
    FakeSecondAnalytics second{recorder};
    FakeGameAnalytics gameAnalytics{recorder};
    FakeAttribution attribution{recorder};
    FakeRemoteAnalytics firebase{recorder};

    // Hands out the addresses of members, so this object must not move afterwards; the mutex in
    // Recorder already makes it neither copyable nor movable. Call it before the kit starts, or
    // the first calls miss the fakes.
    void Install(platform::Engine& engine) {
        auto& services = engine.Module<platform::Services>();
        services.Use<platform::SecondAnalyticsService>(&second);
        services.Use<platform::GameAnalyticsService>(&gameAnalytics);
        services.Use<platform::AttributionService>(&attribution);
        services.Use<platform::RemoteAnalyticsService>(&firebase);
    }
};

}  // namespace kit_test
