/*
 * Reads the material files once, at construction, into a map by name and answers lookups from it.
 * Loading never stops at a bad file or entry: each problem becomes an issue, and the collected
 * issues are logged as warnings at the end. Lookups fall back to one built-in definition, so
 * callers get a usable reference whatever name they pass. The texture name table here also serves
 * to validate the files and to turn a definition's texture into the enum value.
 */
#include "platform/render_model/material_library.h"

#include <algorithm>
#include <array>
#include <filesystem>

#include "platform/engine/content_reader.h"
#include "platform/engine/engine.h"
#include "platform/engine/json_fields.h"

namespace platform {

namespace {

// Indexed by the enum's value, so the order must follow TexturePattern: "camouflage" sits at index
// 5, as Camouflage = 5. A new pattern needs its entry at the same position and a larger array
// size.
constexpr std::array<std::string_view, 16> kPatternNames = {
    "",     "brick",   "concrete", "grass",   "sand",    "camouflage", "metal", "wood",
    "snow", "asphalt", "windows",  "stripes", "checker", "fabric",     "water", "outline"};

}  // namespace

// The match is exact and case-sensitive. An empty name matches entry 0 and so reports ok as true,
// which is how "no texture" differs from an unknown one, though both return None.
TexturePattern ParseTexturePattern(std::string_view name, bool* ok) {
    for (size_t i = 0; i < kPatternNames.size(); ++i) {
        if (kPatternNames[i] == name) {
            if (ok) *ok = true;
            return static_cast<TexturePattern>(i);
        }
    }
    if (ok) *ok = false;
    return TexturePattern::None;
}

std::string_view TexturePatternName(TexturePattern pattern) {
    auto i = static_cast<size_t>(pattern);
    return i < kPatternNames.size() ? kPatternNames[i] : "";
}

MaterialLibrary::MaterialLibrary(Engine& engine) : EngineModule(engine) {
    default_.name = "Default";
    Load();
}

void MaterialLibrary::Load() {
    namespace fs = std::filesystem;
    fs::path dir = engine().config().contentDir / "materials";
    std::error_code ec;
    // Without the folder the library stays empty and no issue is raised; the error code keeps the
    // test from throwing.
    if (!fs::is_directory(dir, ec)) return;
    const std::vector<fs::path> files = JsonFilesIn(dir);
    std::map<std::string, std::string> firstFile;
    for (const fs::path& path : files) {
        std::optional<nlohmann::json> read = ReadJsonFile(path, issues_);
        if (!read) continue;
        const nlohmann::json& doc = *read;
        const std::string file = path.string();
        if (!ContentNode(doc, file, issues_).Object({"materials"})) continue;
        // The order of the tests matters: operator[] on a const JSON object must not be given a
        // key that is absent.
        if (!doc.is_object() || !doc.contains("materials") || !doc["materials"].is_object()) {
            issues_.push_back({file, "", "materials", "a material file needs a \"materials\" map"});
            continue;
        }
        for (auto it = doc["materials"].begin(); it != doc["materials"].end(); ++it) {
            const std::string& name = it.key();
            if (auto seen = firstFile.find(name); seen != firstFile.end()) {
                issues_.push_back({file, name, "", "material already defined in " + seen->second});
                continue;
            }
            // Recorded before the entry is checked, so even a malformed first entry claims the
            // name and a later one is reported as a duplicate.
            firstFile[name] = file;
            MaterialDef def;
            def.name = name;
            if (!it.value().is_object()) {
                issues_.push_back({file, name, "", "a material is an object of fields"});
                continue;
            }
            JsonFieldReader reader(it.value(), {}, {file, name, "", ""}, issues_);
            def.Fields(reader);
            reader.Finish();
            bool ok = true;
            ParseTexturePattern(def.texture, &ok);
            if (!ok)
                issues_.push_back({file, name, "texture",
                                   "unknown texture '" + def.texture +
                                       "' (brick, concrete, grass, sand, camouflage, metal, wood, "
                                       "snow, asphalt, windows, stripes, checker, fabric, water, "
                                       "outline)"});
            if (def.roughness < 0 || def.roughness > 1)
                issues_.push_back({file, name, "roughness", "must be within 0..1"});
            if (def.metallic < 0 || def.metallic > 1)
                issues_.push_back({file, name, "metallic", "must be within 0..1"});
            if (def.textureScale <= 0)
                issues_.push_back({file, name, "textureScale", "must be above 0"});
            // Stored despite the issues above: a roughness of 1.5 is kept unclamped, and an
            // unknown texture is drawn as None.
            materials_[name] = std::move(def);
        }
    }
    for (const ContentIssue& issue : issues_)
        engine().log().Warning(issue.ToString());
}

const MaterialDef& MaterialLibrary::Get(std::string_view name) const {
    if (name.empty()) return default_;
    if (auto it = materials_.find(name); it != materials_.end()) return it->second;
    // insert() reports true only for a name not seen before, which limits the warning to one per
    // name.
    if (warned_.insert(std::string(name)).second)
        engine().log().Warningf("material '{}' is not in content/materials; drawn grey", name);
    return default_;
}

bool MaterialLibrary::Contains(std::string_view name) const {
    return materials_.find(name) != materials_.end();
}

std::vector<std::string> MaterialLibrary::Names() const {
    std::vector<std::string> out;
    for (auto& [name, def] : materials_)
        out.push_back(name);
    return out;
}

// Skips the checks that Load makes, and raises no issue when it replaces a material.
void MaterialLibrary::Define(MaterialDef def) {
    std::string name = def.name;
    materials_[name] = std::move(def);
}

}  // namespace platform
