// material_library.h: every material of content/materials/, by name.
//
// An engine module, read on first use. A name the library does not know resolves to the
// default grey material (with one warning per name), so a missing material never stops a scene;
// `sniper content check` reports such names.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/content_error.h"
#include "platform/engine/engine_module.h"
#include "platform/render_model/material.h"

namespace platform {

class MaterialLibrary final : public EngineModule {
public:
    explicit MaterialLibrary(Engine& engine);

    /// The definition of `material`, or the default for an empty or unknown name.
    const MaterialDef& Get(const Material& material) const { return Get(material.assetName); }
    const MaterialDef& Get(std::string_view name) const;
    bool Contains(std::string_view name) const;
    std::vector<std::string> Names() const;
    /// Problems found while reading the files (unknown fields, bad values, duplicate names).
    const std::vector<ContentIssue>& issues() const { return issues_; }
    /// Adds or replaces a material (tests, materials made at run time).
    void Define(MaterialDef def);
    /// The grey look of renderers without a material.
    const MaterialDef& defaultMaterial() const { return default_; }

private:
    void Load();

    std::map<std::string, MaterialDef, std::less<>> materials_;
    std::vector<ContentIssue> issues_;
    MaterialDef default_;
    mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace platform
