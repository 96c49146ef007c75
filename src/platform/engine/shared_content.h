// shared_content.h: parsed content files, shared read-only by every engine of the process.
//
// Design: content files do not change while the game runs, yet every engine (tests, the
// autoplay's missions side by side) reads the same scenes and templates, and parsing them is
// most of a scene load. A document is parsed once and handed out as an immutable
// shared_ptr<const json>: no engine can change what another reads, and the engines' own state
// stays their own. The file is still read on every call and its text must match what was
// parsed, so an edited file (tests write content folders of their own) is parsed again. The
// table is guarded by a mutex; it holds the problems a parse reported, so every reader logs
// the same issues as a fresh parse would.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/content_error.h"
#include "platform/engine/content_reader.h"

namespace platform {

/// ReadJsonFile, the parse shared with every other reader of the same text; nullptr when there
/// is no document (the problems are in `issues`).
std::shared_ptr<const nlohmann::json> ReadSharedJsonFile(const std::filesystem::path& path,
                                                         std::vector<ContentIssue>& issues,
                                                         const JsonReadOptions& options = {});

}  // namespace platform
