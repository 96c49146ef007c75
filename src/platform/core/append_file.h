// append_file.h: the files the program writes (the log and the outbox are appended to, the
// application preferences replaced whole), opened without following a symbolic link, so a link
// planted in the data folder cannot send the writes to another file of the owner.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

class AppendFile {
public:
    /// Opens (creating with mode 0644) `path` for appending; on failure the file stays closed and
    /// error() says why.
    explicit AppendFile(const std::filesystem::path& path);
    ~AppendFile();
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    bool ok() const { return fd_ >= 0; }
    /// Appends `text` whole (short writes are continued); false, with error(), when it did not
    /// all reach the file.
    bool Append(std::string_view text);
    /// Why the open or the last append failed ("is a symbolic link", "No space left on device").
    const std::string& error() const { return error_; }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    int fd_ = -1;
    std::string error_;
};

/// Replaces `path` with `text` whole: written to "<path>.tmp" (never through a link) and renamed
/// over `path`, so a killed run leaves the old file or the new one. "" on success, else why not.
std::string ReplaceFile(const std::filesystem::path& path, std::string_view text);

}  // namespace platform
