// url_viewer.h: starts the desktop's web-address viewer ("xdg-open <url>") as a child process.
//
// The program gets the address as its only argument through posix_spawnp with an argument array,
// never through a shell, so nothing in the address is interpreted. The engine never blocks on a
// viewer: finished children are reaped without waiting, once a frame.
#pragma once

#include <sys/types.h>
#include <string>
#include <vector>

namespace platform {

/// True when a desktop session is present (DISPLAY or WAYLAND_DISPLAY set and not empty).
bool DesktopSessionPresent();

class UrlViewer {
public:
    UrlViewer() = default;
    ~UrlViewer();
    UrlViewer(const UrlViewer&) = delete;
    UrlViewer& operator=(const UrlViewer&) = delete;

    /// Starts `program url` (program looked up on PATH). On failure returns false and says why.
    bool Launch(const std::string& program, const std::string& url, std::string& error);
    /// Collects viewers that have exited; never blocks.
    void ReapFinished();
    /// Waits until every viewer started so far has exited; for tests with a quick fake viewer.
    void WaitForAll();
    /// Viewers started and not yet reaped.
    size_t running() const { return children_.size(); }

private:
    std::vector<pid_t> children_;
};

}  // namespace platform
