/*
 * Looks up templates by name, keeping each document read in cache_ and its compiled form in
 * compiled_. Get checks the name, reads through the shared table and validates the shape before
 * caching, so a cached document has an "objects" array. Compiled builds on Get and leaves the
 * errors to it. Has and Names ask the file system and load nothing.
 */
#include "platform/engine/template_library.h"

#include <algorithm>

#include "platform/engine/compiled_objects.h"
#include "platform/engine/scene_builder.h"
#include "platform/engine/shared_content.h"

namespace platform {

std::filesystem::path TemplateLibrary::PathOf(std::string_view name) const {
    return dir_ / (std::string(name) + ".json");
}

namespace {
// Names come from content; keep them to plain file names inside the template folder.
bool PlainName(std::string_view name) {
    // The test for ".." is a plain substring search, so "a..b" is refused as well as "../a".
    return !name.empty() && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.find("..") == std::string_view::npos;
}
}  // namespace

bool TemplateLibrary::Has(std::string_view name) const {
    // A template already read counts as present even if its file has gone since.
    if (cache_.find(name) != cache_.end()) return true;
    std::error_code ec;
    return PlainName(name) && std::filesystem::is_regular_file(PathOf(name), ec);
}

const nlohmann::json& TemplateLibrary::Get(std::string_view name) {
    if (auto it = cache_.find(name); it != cache_.end()) return (*it->second)["objects"];
    if (!PlainName(name))
        throw ContentError(
            {PathOf("?").string(), "", "", "bad template name '" + std::string(name) + "'"});
    std::vector<ContentIssue> issues;
    std::shared_ptr<const nlohmann::json> doc = ReadSharedJsonFile(PathOf(name), issues);
    // Any issue ends the call here, which also covers a null document before it is dereferenced
    // below.
    if (!issues.empty()) throw ContentError(std::move(issues));
    if (!doc->is_object() || !doc->contains("objects") || !(*doc)["objects"].is_array())
        throw ContentError(
            {PathOf(name).string(), "", "objects", "a template needs an \"objects\" list"});
    // The reference stays valid while the library lives: map nodes do not move and nothing here
    // erases entries.
    return (*cache_.emplace(std::string(name), std::move(doc)).first->second)["objects"];
}

const CompiledObjects& TemplateLibrary::Compiled(std::string_view name) {
    if (auto it = compiled_.find(name); it != compiled_.end()) return *it->second;
    Get(name);  // throws what a reading of the file finds
    // Get has just put the name in cache_, so this find cannot miss.
    auto compiled = SharedCompiledObjects(cache_.find(name)->second);
    return *compiled_.emplace(std::string(name), std::move(compiled)).first->second;
}

std::vector<std::string> TemplateLibrary::Names() const {
    std::vector<std::string> out;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (auto& e : std::filesystem::directory_iterator(dir_, ec))
        if (e.path().extension() == ".json") out.push_back(e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace platform
