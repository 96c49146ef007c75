/*
 * Writes files through POSIX descriptors, either appending to one kept open or replacing one whole
 * through a temporary file. Both ways loop until the text is written or an error other than EINTR
 * occurs, and both give the reason as text. AppendFile owns its descriptor, and -1 in fd_ marks it
 * closed.
 */
#include "platform/core/append_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

AppendFile::AppendFile(const std::filesystem::path& path) : path_(path) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd_ < 0) {
        error_ = errno == ELOOP ? "is a symbolic link; refusing to write through it"
                                : std::strerror(errno);
        return;
    }
    // Checks the opened descriptor, not the path, so the answer is about the very file that will
    // be written; a device or a pipe is closed again here.
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        error_ = "is not a regular file";
        ::close(fd_);
        fd_ = -1;
    }
}

AppendFile::~AppendFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool AppendFile::Append(std::string_view text) {
    if (fd_ < 0) return false;
    while (!text.empty()) {
        ssize_t n = ::write(fd_, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            error_ = std::strerror(errno);
            return false;
        }
        text.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

std::string ReplaceFile(const std::filesystem::path& path, std::string_view text) {
    std::filesystem::path tmp = path;
    tmp += ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0)
        return errno == ELOOP ? tmp.string() + " is a symbolic link; refusing to write through it"
                              : std::strerror(errno);
    std::string error;
    while (!text.empty() && error.empty()) {
        ssize_t n = ::write(fd, text.data(), text.size());
        // After EINTR neither branch acts, and the loop tries the same bytes again.
        if (n < 0 && errno != EINTR) error = std::strerror(errno);
        if (n > 0) text.remove_prefix(static_cast<size_t>(n));
    }
    // close() can report a late write error, so it must succeed before the rename replaces the old
    // file.
    if (::close(fd) != 0 && error.empty()) error = std::strerror(errno);
    // rename() replaces a link at `path` itself, never its target.
    if (error.empty() && ::rename(tmp.c_str(), path.c_str()) != 0) error = std::strerror(errno);
    if (!error.empty()) ::unlink(tmp.c_str());
    return error;
}

}  // namespace platform
