// content_json.h: the forgiving JSON reads the content checks share.
//
// A content check walks raw files that may be malformed anywhere; these reads never throw, so a
// wrong shape shows up as a missing value and the check reports it in its own words.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/content_error.h"
#include "platform/engine/content_reader.h"
#include "platform/math/vector.h"

namespace game::core::content_json {

/// `j[key]`, or null when `j` is not an object or has no such key.
inline const nlohmann::json& At(const nlohmann::json& j, const char* key) {
    static const nlohmann::json none;
    if (!j.is_object()) return none;
    auto it = j.find(key);
    return it == j.end() ? none : *it;
}

/// `j` as a point when it is a list of three numbers.
inline std::optional<platform::Vec3> ReadVec3(const nlohmann::json& j) {
    if (!j.is_array() || j.size() != 3) return std::nullopt;
    for (const nlohmann::json& v : j)
        if (!v.is_number()) return std::nullopt;
    return platform::Vec3{j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

/// The file's document, or null with the reader's first problem added to `issues`.
inline nlohmann::json ReadOrReport(const std::filesystem::path& path,
                                   std::vector<platform::ContentIssue>& issues) {
    try {
        return platform::ReadJsonFile(path);
    } catch (const platform::ContentError& e) {
        issues.push_back(e.issue());
        return nlohmann::json();
    }
}

}  // namespace game::core::content_json
