/*
 * Starts the viewer as a child process and keeps its pid until the child is collected, so exited
 * viewers do not linger as zombies. Launch adds pids; ReapFinished and WaitForAll remove them.
 */
#include "platform/device/url_viewer.h"

#include <spawn.h>
#include <sys/wait.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace platform {

bool DesktopSessionPresent() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

UrlViewer::~UrlViewer() {
    ReapFinished();
}

bool UrlViewer::Launch(const std::string& program, const std::string& url, std::string& error) {
    // argv needs writable char pointers, which the const parameters cannot give, hence the copies.
    std::string programArg = program;
    std::string urlArg = url;
    char* argv[] = {programArg.data(), urlArg.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    // posix_spawnp returns its error number instead of setting errno.
    if (rc != 0) {
        error = std::strerror(rc);
        return false;
    }
    children_.push_back(pid);
    return true;
}

void UrlViewer::ReapFinished() {
    std::erase_if(children_, [](pid_t pid) {
        int status = 0;
        // Zero means still running, so the pid stays; ECHILD means there is no such child left to
        // wait for.
        const pid_t r = waitpid(pid, &status, WNOHANG);
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

void UrlViewer::WaitForAll() {
    for (pid_t pid : children_) {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    children_.clear();
}

}  // namespace platform
