/*
 * Holds the simulated device's state and carries its events to listeners. Setters callable from
 * other threads change an atomic or add to the pending queues under pendingMutex_; OnPhase empties
 * those queues in the Input phase and runs the listeners there. SetPaused skips the queue and acts
 * at once. OpenURL is separate: it checks the address, records it, and starts a viewer if the
 * settings and the desktop allow, with finished viewers reaped at the end of the frame.
 */
#include "platform/device/device.h"

#include <fmt/format.h>

#include "platform/device/web_address.h"
#include "platform/engine/engine.h"

namespace platform {

// reachability_ is initialised from profile_, so profile_ must stay declared before it in the
// class.
Device::Device(Engine& engine) : EngineModule(engine), reachability_(profile_.reachability) {}

Device::~Device() = default;

// ---- system information ----------------------------------------------------------------------

void Device::LoadProfile(std::string_view name) {
    ApplyProfile(LoadDeviceProfile(engine().config().contentDir, name));
    engine().log().Infof("Device: profile '{}' ({}, {} MB)", name, profile().deviceModel,
                         systemMemorySize());
}

void Device::ApplyProfile(DeviceProfile profile) {
    // Copied out first because the profile is moved from below. SetReachability then runs after
    // profileMutex_ is released, so the two mutexes are not held together.
    const NetworkReachability reachability = profile.reachability;
    {
        std::lock_guard lock(profileMutex_);
        profile_ = std::move(profile);
    }
    SetReachability(reachability);
}

DeviceProfile Device::profile() const {
    std::lock_guard lock(profileMutex_);
    return profile_;
}

bool Device::SupportsTextureFormat(std::string_view format) const {
    std::lock_guard lock(profileMutex_);
    return profile_.SupportsTextureFormat(format);
}

// ---- reachability, memory, pause ------------------------------------------------------------

void Device::SetReachability(NetworkReachability reachability) {
    // The lock covers the exchange as well as the push, so the queue keeps the order in which the
    // value changed. Setting the current value again queues nothing.
    std::lock_guard lock(pendingMutex_);
    if (reachability_.exchange(reachability) != reachability)
        pendingReachability_.push_back(reachability);
}

int Device::AddReachabilityListener(std::function<void(NetworkReachability)> listener) {
    return reachabilityListeners_.Add(std::move(listener));
}

void Device::RemoveReachabilityListener(int id) {
    reachabilityListeners_.Remove(id);
}

void Device::SimulateLowMemory() {
    std::lock_guard lock(pendingMutex_);
    ++pendingLowMemory_;
}

int Device::AddLowMemoryListener(std::function<void()> listener) {
    return lowMemoryListeners_.Add(std::move(listener));
}

void Device::RemoveLowMemoryListener(int id) {
    lowMemoryListeners_.Remove(id);
}

void Device::SetPaused(bool paused) {
    // The new state is stored before anyone is told, so a listener reading paused() sees it, and
    // one that repeats the same call returns here instead of recursing.
    if (paused_.exchange(paused) == paused) return;
    engine().log().Infof("Device: application {}", paused ? "paused" : "resumed");
    engine().BroadcastPause(paused);
    pauseListeners_.Invoke([&](std::string_view e) { ReportListenerError("pause", e); }, paused);
}

void Device::RequestPause(bool paused) {
    std::lock_guard lock(pendingMutex_);
    pendingPauses_.push_back(paused);
}

int Device::AddPauseListener(std::function<void(bool)> listener) {
    return pauseListeners_.Add(std::move(listener));
}

void Device::RemovePauseListener(int id) {
    pauseListeners_.Remove(id);
}

void Device::ReportListenerError(std::string_view what, std::string_view error) {
    engine().log().Errorf("Device: a {} listener failed: {}", what, error);
}

void Device::DeliverPending() {
    std::vector<NetworkReachability> changes;
    std::vector<bool> pauses;
    int lowMemory = 0;
    {
        // The queues are swapped out and the lock released before listeners run. A listener may
        // therefore call SetReachability or RequestPause without deadlocking; what it adds waits
        // for the next delivery.
        std::lock_guard lock(pendingMutex_);
        changes.swap(pendingReachability_);
        pauses.swap(pendingPauses_);
        lowMemory = std::exchange(pendingLowMemory_, 0);
    }
    // Each change is replayed with its own value. If the network drops and returns between two
    // frames, listeners hear both changes, although reachability() already gives the latest value
    // during the first.
    for (NetworkReachability r : changes) {
        engine().log().Infof("Device: reachability {}", ReachabilityName(r));
        reachabilityListeners_.Invoke(
            [&](std::string_view e) { ReportListenerError("reachability", e); }, r);
    }
    for (int i = 0; i < lowMemory; ++i) {
        engine().log().Warning("Device: low memory");
        ++lowMemoryDelivered_;
        lowMemoryListeners_.Invoke(
            [&](std::string_view e) { ReportListenerError("low-memory", e); });
    }
    // Pauses come after the other two kinds, whatever order they were raised in. Among themselves
    // they keep their order, so a queued pause and resume both take effect.
    for (bool p : pauses)
        SetPaused(p);
}

void Device::OnPhase(FramePhase phase) {
    if (phase == FramePhase::Input) DeliverPending();
    if (phase == FramePhase::EndOfFrame) viewer_.ReapFinished();
}

// ---- web addresses, quit ----------------------------------------------------------------------

bool Device::OpenURL(std::string_view url) {
    if (auto problem = WebAddressProblem(url)) {
        engine().log().Warningf("Device: refused to open '{}': {}", EscapeForLog(url), *problem);
        return false;
    }
    // Recorded before any launch, so openedUrls() also lists addresses for which no viewer
    // started.
    openedUrls_.emplace_back(url);
    const bool desktop = settings_.desktopPresent.value_or(DesktopSessionPresent());
    if (!settings_.openUrlsOnDesktop || !desktop) {
        engine().log().Infof("Device: open {} (not launched: {})", url,
                             settings_.openUrlsOnDesktop ? "no desktop" : "opening is off");
        return true;
    }
    std::string error;
    if (viewer_.Launch(settings_.urlViewer, std::string(url), error)) {
        ++viewersStarted_;
        engine().log().Infof("Device: open {} with {}", url, settings_.urlViewer);
    } else {
        engine().log().Warningf("Device: could not start {} for {}: {}", settings_.urlViewer, url,
                                error);
    }
    // The result means the address was accepted; a viewer that fails to start is only logged.
    return true;
}

void Device::Quit() {
    engine().log().Info("Device: quit requested");
    engine().Quit();
}

}  // namespace platform
