// activity.h: the app's current screen as the host reports it.
//
// Its calls go to the AndroidHost that owns it. Pause and Resume may come from any thread (the
// kit calls them on the UI thread); the game hears of them on the main thread at the next frame,
// through Device::RequestPause.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

class AndroidHost;

class Activity {
public:
    Activity(AndroidHost& host, std::string name) : host_(host), name_(std::move(name)) {}
    Activity(const Activity&) = delete;
    Activity& operator=(const Activity&) = delete;

    /// The screen's class name.
    const std::string& name() const { return name_; }
    AndroidHost& host() const { return host_; }

    /// Queues `task` on the UI thread. Throws HostError when the host is told to fail it.
    void RunOnUiThread(std::function<void()> task);
    /// Opens another screen for an intent action ("android.settings.WIFI_SETTINGS"). Throws
    /// HostError for an action no screen handles, or when the host is told to fail it.
    void StartActivity(std::string_view intentAction);
    /// The screen leaves or regains the foreground; the game pauses or resumes.
    void Pause();
    void Resume();
    bool paused() const;

private:
    AndroidHost& host_;
    std::string name_;
};

}  // namespace platform
