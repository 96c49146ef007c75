// device.h: the Device engine module: what the device reports about itself (from a profile in
// content/devices/), network reachability, the low-memory notice, garbage-collection requests,
// pause and resume, opening web addresses, and quitting.
//
// Design: the profile sits behind a lock and is handed out by value, and reachability is an
// atomic, so service threads may read both. Everything that reaches game code (reachability
// changes, low-memory notices, pause requests from the host's UI thread) is queued and delivered
// on the main thread at the start of the next frame (FramePhase::Input); listeners never run on a
// foreign thread. Opening a web address is a trust boundary: see web_address.h and url_viewer.h;
// the viewer is only started on a desktop and when the setting allows it (off by default, so
// tests and headless runs never open a browser). Listener lists, OpenURL and the settings are
// main-thread only.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/device_profile.h"
#include "platform/device/listener_list.h"
#include "platform/device/network_reachability.h"
#include "platform/device/url_viewer.h"
#include "platform/engine/engine_module.h"

namespace platform {

struct DeviceSettings {
    /// Start the desktop's viewer for accepted web addresses; off for tests and headless runs.
    bool openUrlsOnDesktop = false;
    /// Program started with the address as its only argument.
    std::string urlViewer = "xdg-open";
    /// Overrides the DISPLAY / WAYLAND_DISPLAY test; unset reads the environment.
    std::optional<bool> desktopPresent;
};

class Device : public EngineModule {
public:
    explicit Device(Engine& engine);
    ~Device() override;

    // System information. Starts as the built-in "phone" profile.
    /// Applies content/devices/<name>.json. Throws ContentError naming the file and field; the
    /// current profile stays on failure.
    void LoadProfile(std::string_view name);
    /// Applies a profile; also sets the reachability to the profile's.
    void ApplyProfile(DeviceProfile profile);
    /// The current profile (a copy; any thread).
    DeviceProfile profile() const;
    std::string profileName() const { return Field(&DeviceProfile::name); }
    /// System memory, MB.
    int systemMemorySize() const { return Field(&DeviceProfile::systemMemorySize); }
    /// Graphics memory, MB.
    int graphicsMemorySize() const { return Field(&DeviceProfile::graphicsMemorySize); }
    std::string processorType() const { return Field(&DeviceProfile::processorType); }
    /// MHz.
    int processorFrequency() const { return Field(&DeviceProfile::processorFrequency); }
    int processorCount() const { return Field(&DeviceProfile::processorCount); }
    DeviceType deviceType() const { return Field(&DeviceProfile::deviceType); }
    bool SupportsTextureFormat(std::string_view format) const;
    /// Installer package name; empty when unknown.
    std::string installerName() const { return Field(&DeviceProfile::installerName); }
    std::string deviceUniqueIdentifier() const {
        return Field(&DeviceProfile::deviceUniqueIdentifier);
    }
    std::string deviceModel() const { return Field(&DeviceProfile::deviceModel); }
    std::string operatingSystem() const { return Field(&DeviceProfile::operatingSystem); }

    // Reachability.
    /// Current reachability (any thread).
    NetworkReachability reachability() const { return reachability_.load(); }
    /// Changes the reachability now (any thread); listeners hear of it at the next frame.
    void SetReachability(NetworkReachability reachability);
    /// Called on the main thread with the new value, once per change.
    int AddReachabilityListener(std::function<void(NetworkReachability)> listener);
    void RemoveReachabilityListener(int id);

    // Memory.
    /// Raises the system's low-memory notice (any thread); listeners run at the next frame.
    void SimulateLowMemory();
    int AddLowMemoryListener(std::function<void()> listener);
    void RemoveLowMemoryListener(int id);
    /// Low-memory notices delivered so far.
    int lowMemoryNotices() const { return lowMemoryDelivered_.load(); }
    /// Asks for a full garbage collection; the model only counts (any thread).
    void RequestGarbageCollection() { ++garbageCollections_; }
    int garbageCollectionRequests() const { return garbageCollections_.load(); }
    /// Asks to release unused assets; counted (any thread).
    void UnloadUnusedAssets() { ++unusedAssetReleases_; }
    int unusedAssetReleases() const { return unusedAssetReleases_.load(); }

    // Pause and resume.
    /// Pauses or resumes the app now (main thread): OnApplicationPause goes to every active
    /// component, then to the pause listeners. Repeating the current state does nothing.
    void SetPaused(bool paused);
    /// Asks for SetPaused at the start of the next frame (any thread, e.g. the host's UI thread).
    void RequestPause(bool paused);
    bool paused() const { return paused_.load(); }
    int AddPauseListener(std::function<void(bool paused)> listener);
    void RemovePauseListener(int id);

    // Web addresses.
    /// Passes an http or https address on to the system; false (and a log line) when refused.
    /// Accepted addresses are recorded; the viewer starts only on a desktop with the setting on.
    bool OpenURL(std::string_view url);
    /// Every accepted address, in order.
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }
    /// Viewer processes actually started.
    int viewersStarted() const { return viewersStarted_; }
    DeviceSettings& settings() { return settings_; }
    /// Waits for every started viewer to exit (tests with a quick fake viewer).
    void WaitForViewersForTests() { viewer_.WaitForAll(); }

    /// Ends the run at the end of the current frame.
    void Quit();

    void OnPhase(FramePhase phase) override;

private:
    template <class T>
    T Field(T DeviceProfile::*member) const {
        std::lock_guard lock(profileMutex_);
        return profile_.*member;
    }
    void DeliverPending();
    void ReportListenerError(std::string_view what, std::string_view error);

    mutable std::mutex profileMutex_;
    DeviceProfile profile_;

    std::atomic<NetworkReachability> reachability_;
    std::atomic<bool> paused_{false};
    std::atomic<int> lowMemoryDelivered_{0};
    std::atomic<int> garbageCollections_{0};
    std::atomic<int> unusedAssetReleases_{0};

    // Filled from any thread, emptied on the main thread at the next frame.
    std::mutex pendingMutex_;
    std::vector<NetworkReachability> pendingReachability_;
    int pendingLowMemory_ = 0;
    std::vector<bool> pendingPauses_;

    ListenerList<NetworkReachability> reachabilityListeners_;
    ListenerList<> lowMemoryListeners_;
    ListenerList<bool> pauseListeners_;

    DeviceSettings settings_;
    UrlViewer viewer_;
    std::vector<std::string> openedUrls_;
    int viewersStarted_ = 0;
};

}  // namespace platform
