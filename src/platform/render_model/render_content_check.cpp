/*
 * Gathers render content problems into one list: first those the material and sprite libraries
 * already hold, then those found by walking the objects of each scene in the build index and of
 * each template. Checker looks at the raw JSON, so no scene has to be built, and it appends to the
 * caller's list through a reference. JSON of the wrong form is passed over here without an issue;
 * what gets reported is a well-formed string naming an unknown material, shape or pose.
 */
#include "platform/render_model/render_content_check.h"

#include <nlohmann/json.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/scene_builder.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/template_library.h"
#include "platform/render_model/material_library.h"
#include "platform/render_model/mesh_renderer.h"
#include "platform/render_model/sprite_library.h"

namespace platform {

namespace {

using nlohmann::json;

class Checker {
public:
    // Both references are kept, so the engine's material library and the issue list must outlive
    // the checker.
    Checker(Engine& engine, std::vector<ContentIssue>& issues)
        : materials_(engine.Module<MaterialLibrary>()), issues_(issues) {}

    void Objects(const json& objects, const std::string& file) {
        if (!objects.is_array()) return;
        for (const json& o : objects) {
            if (!o.is_object() || !o.contains("components") || !o["components"].is_array())
                continue;
            // Issues identify an object by its id, or by its name when it has no id, or by an
            // empty string when it has neither.
            std::string id = o.value("id", o.value("name", std::string()));
            for (const json& c : o["components"]) {
                if (!c.is_object() || !c.contains("fields") || !c["fields"].is_object()) continue;
                std::string type = c.value("type", std::string());
                const json& f = c["fields"];
                if (type == "MeshRenderer") {
                    MaterialField(f, "material", type, file, id);
                    // The component's own shape may be "composite", which draws the parts alone; a
                    // part may not, so the call for parts passes false.
                    Shape(f, "shape", type + ".shape", file, id, true);
                    if (f.contains("parts") && f["parts"].is_array()) {
                        for (size_t i = 0; i < f["parts"].size(); ++i) {
                            const json& p = f["parts"][i];
                            if (!p.is_object()) continue;
                            // The index leads the reader to the faulty part: the third part's
                            // shape is reported as "MeshRenderer.parts[2].shape".
                            std::string where = type + ".parts[" + std::to_string(i) + "]";
                            MaterialField(p, "material", where, file, id);
                            Shape(p, "shape", where + ".shape", file, id, false);
                        }
                    }
                } else if (type == "FigureRenderer") {
                    // A figure names up to three materials, and each one is checked under its own
                    // key.
                    for (const char* name : {"material", "skinMaterial", "gearMaterial"})
                        MaterialField(f, name, type, file, id);
                    if (f.contains("pose") && f["pose"].is_string()) {
                        std::string pose = f["pose"];
                        if (pose != "stand" && pose != "crouch" && pose != "prone" && pose != "aim")
                            issues_.push_back(
                                {file, id, type + ".pose",
                                 "unknown pose '" + pose + "' (stand, crouch, prone, aim)"});
                    }
                }
            }
        }
    }

private:
    void MaterialField(const json& fields, const char* key, const std::string& where,
                       const std::string& file, const std::string& id) {
        // An absent key is fine, because the component then keeps its default.
        if (!fields.contains(key) || !fields[key].is_string()) return;
        std::string name = fields[key];
        // An empty name is valid and is not looked up; in a part it means the renderer's material.
        if (!name.empty() && !materials_.Contains(name))
            issues_.push_back({file, id, where + "." + key,
                               "unknown material '" + name + "' (not in content/materials)"});
    }

    void Shape(const json& fields, const char* key, const std::string& where,
               const std::string& file, const std::string& id, bool compositeAllowed) {
        if (!fields.contains(key) || !fields[key].is_string()) return;
        std::string name = fields[key];
        // The flag is needed because an unknown name also parses to Box, so the returned shape
        // alone can't tell "box" from a misspelling.
        bool ok = false;
        PrimitiveShape shape = ParsePrimitiveShape(name, &ok);
        if (!ok || (!compositeAllowed && shape == PrimitiveShape::Composite))
            issues_.push_back({file, id, where,
                               "unknown shape '" + name +
                                   "' (box, sphere, capsule, cylinder, cone, plane" +
                                   (compositeAllowed ? ", composite)" : ")")});
    }

    MaterialLibrary& materials_;
    std::vector<ContentIssue>& issues_;
};

}  // namespace

std::vector<ContentIssue> CheckRenderContent(Engine& engine) {
    // Starts from a copy, so adding to this list leaves the library's own issues untouched.
    std::vector<ContentIssue> issues = engine.Module<MaterialLibrary>().issues();
    for (const ContentIssue& i : engine.Module<SpriteLibrary>().issues())
        issues.push_back(i);
    Checker checker(engine, issues);
    for (const BuildEntry& entry : engine.scenes().buildEntries()) {
        std::filesystem::path path = engine.scenes().ScenePath(entry);
        // The try is inside the loop so that one unreadable scene doesn't keep the rest from being
        // checked.
        try {
            json doc = ReadJsonFile(path);
            if (doc.is_object() && doc.contains("objects"))
                checker.Objects(doc["objects"], path.string());
        } catch (const ContentError&) {
            // The scene check reports unreadable scenes.
        }
    }
    for (const std::string& name : engine.templates().Names()) {
        try {
            // A template is handed over directly as the array of objects, whereas a scene keeps
            // its array under "objects".
            checker.Objects(engine.templates().Get(name), engine.templates().PathOf(name).string());
        } catch (const ContentError&) {
        }
    }
    return issues;
}

}  // namespace platform
