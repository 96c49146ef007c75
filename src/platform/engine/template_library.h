// template_library.h: templates (prefabs) from content/templates/<name>.json, read once each per
// engine, parsed once per process (shared_content.h).
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/content_error.h"

namespace platform {

struct CompiledObjects;

class TemplateLibrary {
public:
    explicit TemplateLibrary(std::filesystem::path dir) : dir_(std::move(dir)) {}
    /// The template's "objects" array. Throws ContentError when missing or malformed.
    const nlohmann::json& Get(std::string_view name);
    /// The same list compiled (compiled_objects.h), shared with the other engines.
    const CompiledObjects& Compiled(std::string_view name);
    std::filesystem::path PathOf(std::string_view name) const;
    /// A template file of this name exists (and the name is a plain file name).
    bool Has(std::string_view name) const;
    /// Names of every template file.
    std::vector<std::string> Names() const;

private:
    std::filesystem::path dir_;
    /// The template files read so far, shared read-only with the other engines.
    std::map<std::string, std::shared_ptr<const nlohmann::json>, std::less<>> cache_;
    std::map<std::string, std::shared_ptr<const CompiledObjects>, std::less<>> compiled_;
};

}  // namespace platform
