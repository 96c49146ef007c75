/*
 * Turns a JSON list of objects into live GameObjects, and writes a live hierarchy back out as such
 * a list. BuildObjects runs one Builder in two steps. Create walks the list, makes objects and
 * components, and copies templates by calling itself with a longer id prefix. Finish then links
 * parents, reads component fields, places the roots and activates them. The steps share an id map,
 * a list of built objects and a queue of unread fields; the last two hold pointers into the source
 * JSON, which must therefore stay in place until Finish returns.
 */
#include "platform/engine/scene_builder.h"

#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/json_fields.h"
#include "platform/engine/template_library.h"
#include "platform/physics/layer_mask.h"

namespace platform {

using nlohmann::json;

// Create switches the flag on for each new object, and Finish switches it off for all of them once
// parents, fields and root poses are set, before the first activation.
struct ObjectBuilderAccess {
    static void SetBuilding(GameObject& o, bool building) { o.building_ = building; }
};

namespace {

// Both ids are full ids with the template prefix already applied. CreateFromTemplate rewrites
// parentId for the root of a copy, so the links can be made only in Finish.
struct Built {
    GameObject* object;
    const json* entry;
    std::string id;
    std::string parentId;
};

// Good for one build: call Create once from outside, then Finish. It keeps references and a
// string_view to its arguments, so they must outlive it.
class Builder {
public:
    Builder(Engine& engine, std::string_view file, const BuildOptions& options, BuildResult& out)
        : engine_(engine), file_(file), options_(options), out_(out) {}

    // prefix is empty for the file's own list and "rig/" inside a copy whose id is "rig". depth
    // counts the template copies around this list, starting at 0.
    void Create(const json& objects, const std::string& prefix, int depth) {
        if (!objects.is_array()) {
            Issue("", "", "\"objects\" must be a list");
            return;
        }
        size_t index = 0;
        for (const json& e : objects) {
            // The index advances for faulty entries too, so the number in a message is the entry's
            // place in the list: after a bad first entry, an unnamed second one is still
            // "objects[1]".
            std::string fallbackId = fmt::format("objects[{}]", index++);
            if (!e.is_object()) {
                Issue(prefix + fallbackId, "", "an object entry must be {...}");
                continue;
            }
            std::string id =
                e.contains("id") && e["id"].is_string() ? e["id"].get<std::string>() : fallbackId;
            std::string fullId = prefix + id;
            std::string parentId;
            if (e.contains("parent") && !e["parent"].is_null()) {
                if (e["parent"].is_string())
                    parentId = prefix + e["parent"].get<std::string>();
                else
                    Issue(fullId, "parent", "expected the id of another object");
            }
            // Tested before anything is made, so the first holder of an id keeps it and the later
            // entry leaves no object behind. Template copies pass the same test.
            if (out_.byId.contains(fullId)) {
                Issue(fullId, "id", "the same id is used twice");
                continue;
            }
            // With maxObjects at 3, three objects are made and the fourth entry ends the list.
            // tooMany_ stays set, so the lists around a template copy stop at their next entry as
            // well.
            if (tooMany_ || all_.size() >= options_.maxObjects) {
                TooMany(fullId);
                return;
            }
            if (e.contains("template")) {
                CreateFromTemplate(e, fullId, parentId, depth);
                continue;
            }
            // The default name is the id without its prefix: part "gun" of copy "rig" is named
            // "gun", not "rig/gun".
            std::string name = id;
            if (auto it = e.find("name"); it != e.end()) {
                std::string problem = CheckContentValue(*it, name);
                if (!problem.empty()) Issue(fullId, "name", problem);
            }
            GameObject& obj = engine_.NewObject(name, options_.scene);
            ObjectBuilderAccess::SetBuilding(obj, true);
            all_.push_back(&obj);
            out_.byId[fullId] = &obj;
            built_.push_back({&obj, &e, fullId, parentId});
            ApplyHeader(obj, e, fullId);
            if (e.contains("components")) {
                if (!e["components"].is_array()) {
                    Issue(fullId, "components", "expected a list");
                } else {
                    for (const json& c : e["components"])
                        AddComponent(obj, c, fullId, prefix);
                }
            }
        }
    }

    // The order matters: roots are known only after parenting, references resolve only once the
    // whole id map exists, and activation runs component code that expects both to be done.
    void Finish() {
        // Parents.
        for (auto& b : built_) {
            if (b.parentId.empty()) continue;
            auto it = out_.byId.find(b.parentId);
            if (it == out_.byId.end()) {
                Issue(b.id, "parent", fmt::format("unknown parent '{}'", b.parentId));
                continue;
            }
            Transform& parent = it->second->transform();
            b.object->transform().SetParent(&parent, false);
            // SetParent's outcome is read back from the transform. If a names b as parent and b
            // names a, the first link holds, the second is refused, and b stays a root with a
            // below it.
            if (b.object->transform().parent() != &parent)
                Issue(b.id, "parent",
                      fmt::format("'{}' is this object or below it: the parents would make a loop",
                                  b.parentId));
        }
        // Fields, once every object exists.
        for (auto& f : pendingFields_) {
            ContentIssue where{std::string(file_), f.objectId, f.component->TypeName().data(), ""};
            where.field = std::string(f.component->TypeName());
            JsonFieldReader reader(
                *f.fields, [this, &f](std::string_view id) { return Resolve(id, f.prefix); }, where,
                out_.issues);
            reader.SetTemplateCheck(
                [this](std::string_view name) { return engine_.templates().Has(name); });
            reader.SetLayerLookup([this](std::string_view name) {
                return LayerNames::Game(engine_).NameToLayer(name);
            });
            f.component->Fields(reader);
            reader.Finish();
        }
        // Collected before options_.parent is applied, since afterwards these objects would no
        // longer be parentless. An object whose parent was unknown or refused ends up here too.
        for (GameObject* o : all_)
            if (!o->transform().parent()) out_.roots.push_back(o);
        for (GameObject* r : out_.roots) {
            if (options_.parent) r->transform().SetParent(options_.parent, false);
            // These are world values, so they are set after the new parent, whose own pose would
            // otherwise shift them.
            if (options_.position) r->transform().SetPosition(*options_.position);
            if (options_.rotation) r->transform().SetRotation(*options_.rotation);
        }
        // The flag is cleared on the whole build first, so no activation below meets an object
        // that is still marked as building.
        for (GameObject* o : all_)
            ObjectBuilderAccess::SetBuilding(*o, false);
        if (options_.activate)
            for (GameObject* r : out_.roots)
                if (r->alive()) engine_.Activate(*r);
    }

private:
    // A component whose fields wait for Finish, because a reference in them may name an object
    // further down the list.
    struct PendingFields {
        Component* component;
        const json* fields;
        std::string objectId;
        std::string prefix;  // "<copy id>/" inside a template copy: its ids are relative
    };

    void Issue(const std::string& object, const std::string& field, const std::string& message) {
        out_.issues.push_back({std::string(file_), object, field, message});
    }

    /// Once per build: the objects stop at the cap, naming the templates that were being copied.
    /// "A > B > C": the templates being copied, outermost first, and `next`.
    std::string Chain(const std::string& next = {}) const {
        std::string chain;
        for (const std::string& t : templateChain_)
            chain += (chain.empty() ? "" : " > ") + t;
        if (!next.empty()) chain += (chain.empty() ? "" : " > ") + next;
        return chain;
    }

    // The chain is taken at the first overflow, while the copies are still open; it gets shorter
    // as they return. The id reported is that of the first entry left out.
    void TooMany(const std::string& id) {
        if (tooMany_) return;
        tooMany_ = true;
        std::string chain = Chain();
        Issue(id, chain.empty() ? "" : "template",
              fmt::format("more than {} objects{}; the rest are left out", options_.maxObjects,
                          chain.empty() ? "" : " (copying the templates " + chain + ")"));
    }

    // Ids of the copy itself win over ids of the file. With prefix "rig/arm/", "gun" is tried as
    // "rig/arm/gun" and then as plain "gun"; "rig/gun" is not tried.
    GameObject* Resolve(std::string_view id, const std::string& prefix) {
        if (!prefix.empty())
            if (auto it = out_.byId.find(prefix + std::string(id)); it != out_.byId.end())
                return it->second;
        return Resolve(id);
    }

    // The build's own ids come before the external resolver. Null means that nobody knows the id.
    GameObject* Resolve(std::string_view id) {
        if (auto it = out_.byId.find(std::string(id)); it != out_.byId.end()) return it->second;
        return options_.externalResolver ? options_.externalResolver(id) : nullptr;
    }

    void ApplyHeader(GameObject& obj, const json& e, const std::string& id) {
        // "template" is absent because entries with that key go to CreateFromTemplate instead. An
        // unknown key is reported but does not stop the object.
        static const std::set<std::string> known = {"id",     "name",      "tag",      "layer",
                                                    "active", "position",  "rotation", "scale",
                                                    "parent", "components"};
        for (auto it = e.begin(); it != e.end(); ++it)
            if (!known.contains(it.key())) Issue(id, it.key(), "unknown field");
        if (e.contains("tag")) {
            if (e["tag"].is_string())
                obj.SetTag(e["tag"].get<std::string>());
            else
                Issue(id, "tag", "expected a string");
        }
        if (e.contains("layer")) {
            // A layer comes as a name or as a number from 0 to 31. NameToLayer gives a negative
            // number for an unknown name; in that case, as with a bad number, the object keeps the
            // layer it had.
            int layer = 0;
            if (e["layer"].is_string()) {
                // A layer by name, as the game's layer table gives them.
                const std::string name = e["layer"].get<std::string>();
                layer = LayerNames::Game(engine_).NameToLayer(name);
                if (layer >= 0)
                    obj.SetLayer(layer);
                else
                    Issue(id, "layer", fmt::format("unknown layer '{}'", name));
            } else if (std::string problem = CheckContentValue(e["layer"], layer, 0, 31);
                       problem.empty()) {
                obj.SetLayer(layer);
            } else {
                Issue(id, "layer", problem);
            }
        }
        if (e.contains("active")) {
            if (e["active"].is_boolean())
                obj.SetActive(e["active"].get<bool>());
            else
                Issue(id, "active", "expected true or false");
        }
        ReadPose(obj, e, id);
    }

    // Starts from the object's current local pose, so a key that is left out writes back what was
    // there. This lets CreateFromTemplate apply a copy's pose over the template's: a copy that
    // gives only "position" keeps the template root's rotation and scale.
    void ReadPose(GameObject& obj, const json& e, const std::string& id) {
        std::vector<ContentIssue> issues;
        // The reader gets an object with just the pose keys, so the entry's other keys do not
        // reach it.
        json pose = json::object();
        for (const char* key : {"position", "rotation", "scale"})
            if (e.contains(key)) pose[key] = e[key];
        struct Pose {
            Vec3 position;
            Quat rotation;
            Vec3 scale = Vec3::One();
            void Fields(FieldVisitor& v) {
                v("position", position);
                v("rotation", rotation);
                v("scale", scale);
            }
        } p{obj.transform().localPosition(), obj.transform().localRotation(),
            obj.transform().localScale()};
        JsonFieldReader reader(pose, {}, {std::string(file_), id, "", ""}, out_.issues);
        p.Fields(reader);
        obj.transform().SetLocalPosition(p.position);
        obj.transform().SetLocalRotation(p.rotation);
        obj.transform().SetLocalScale(p.scale);
    }

    // A bad shape, an unknown type or a type without a create function is refused before anything
    // is added. Later problems are reported, but the component stays.
    void AddComponent(GameObject& obj, const json& c, const std::string& id,
                      const std::string& prefix) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            Issue(id, "components", "a component entry needs a \"type\"");
            return;
        }
        std::string typeName = c["type"].get<std::string>();
        const ComponentType* type = engine_.registry().Find(typeName);
        if (!type) {
            Issue(id, typeName, fmt::format("unknown component type '{}'", typeName));
            return;
        }
        if (!type->create) {
            Issue(id, typeName, "component type cannot be created from a file");
            return;
        }
        for (auto it = c.begin(); it != c.end(); ++it)
            if (it.key() != "type" && it.key() != "fields" && it.key() != "enabled")
                Issue(id, typeName + "." + it.key(), "unknown field");
        Component& comp = obj.AddComponent(*type);
        if (c.contains("enabled")) {
            if (c["enabled"].is_boolean())
                comp.SetEnabled(c["enabled"].get<bool>());
            else
                Issue(id, typeName + ".enabled", "expected true or false");
        }
        if (c.contains("fields")) {
            if (c["fields"].is_object())
                pendingFields_.push_back({&comp, &c["fields"], id, prefix});
            else
                Issue(id, typeName + ".fields", "expected {...}");
        }
    }

    // Builds the template's list under this entry's id, then lays the entry's own settings over
    // the copy's root. A failure returns before anything is made.
    void CreateFromTemplate(const json& e, const std::string& fullId, const std::string& parentId,
                            int depth) {
        if (!e["template"].is_string()) {
            Issue(fullId, "template", "expected a template name");
            return;
        }
        // The object cap alone would not end this recursion: a template holding nothing but a copy
        // of itself makes no objects and so never reaches the cap.
        if (depth > 8) {
            // Once per build: a template that copies itself would say it at every copy.
            if (!tooDeep_)
                Issue(fullId, "template",
                      fmt::format("templates nest more than 8 deep (copying the templates {})",
                                  Chain(e["template"].get<std::string>())));
            tooDeep_ = true;
            return;
        }
        std::string name = e["template"].get<std::string>();
        const json* objects = nullptr;
        try {
            objects = &engine_.templates().Get(name);
        } catch (const ContentError& err) {
            Issue(fullId, "template", fmt::format("unknown template '{}' ({})", name, err.what()));
            return;
        }
        // Entries of built_ from here on belong to this copy, nested copies included.
        size_t first = built_.size();
        templateChain_.push_back(name);
        // Part "gun" of copy "rig" gets the full id "rig/gun". The name is on the chain only while
        // its list is being built, so messages show the copies that are open.
        Create(*objects, fullId + "/", depth + 1);
        templateChain_.pop_back();
        // The template's root takes the entry's id, name, parent and pose.
        for (size_t i = first; i < built_.size(); ++i) {
            Built& b = built_[i];
            // The first object without a parent counts as the root, and the search ends there.
            if (!b.parentId.empty()) continue;
            // The root is now found under two ids, such as "rig" and "rig/body". The entry's
            // parentId already carries the prefix of the list around it.
            out_.byId[fullId] = b.object;
            b.parentId = parentId;
            ContentNode entry(e, std::string(file_), out_.issues, fullId);
            std::string text;
            bool active = true;
            if (entry.String("name", text)) b.object->SetName(text);
            if (entry.Bool("active", active)) b.object->SetActive(active);
            if (entry.String("tag", text)) b.object->SetTag(text);
            ReadPose(*b.object, e, fullId);
            break;
        }
        for (auto it = e.begin(); it != e.end(); ++it) {
            // Shorter than the list in ApplyHeader: "layer" and "components" come from the
            // template and are reported here if the entry gives them.
            static const std::set<std::string> known = {"id",       "template", "name",
                                                        "tag",      "active",   "parent",
                                                        "position", "rotation", "scale"};
            if (!known.contains(it.key()))
                Issue(fullId, it.key(), "unknown field for a template copy");
        }
    }

    Engine& engine_;
    std::string_view file_;
    const BuildOptions& options_;
    BuildResult& out_;
    // In creation order, template parts included; its size is what the object cap is compared
    // with.
    std::vector<GameObject*> all_;
    std::vector<Built> built_;
    std::vector<PendingFields> pendingFields_;
    std::vector<std::string> templateChain_;  // the templates being copied, outermost first
    bool tooMany_ = false;
    bool tooDeep_ = false;
};

}  // namespace

BuildResult BuildObjects(Engine& engine, const json& objects, std::string_view file,
                         const BuildOptions& options) {
    BuildResult out;
    Builder builder(engine, file, options, out);
    builder.Create(objects, "", 0);
    builder.Finish();
    return out;
}

// The root's own parent is left out, so a rebuild of the result treats it as a root.
json DumpHierarchy(GameObject& root) {
    json objects = json::array();
    // Depth first, parents before children, in a loop with its own stack (any depth).
    std::vector<std::pair<GameObject*, std::string>> stack{{&root, std::string()}};
    while (!stack.empty()) {
        auto [object, parent] = std::move(stack.back());
        stack.pop_back();
        GameObject& o = *object;
        json e;
        // The id has the "#<instanceId>" form that references in the written fields use, so they
        // resolve within the rebuilt list.
        std::string id = fmt::format("#{}", o.instanceId());
        e["id"] = id;
        e["name"] = o.name();
        e["tag"] = o.tag();
        e["layer"] = o.layer();
        e["active"] = o.activeSelf();
        Vec3 p = o.transform().localPosition();
        Quat q = o.transform().localRotation();
        Vec3 s = o.transform().localScale();
        e["position"] = {p.x, p.y, p.z};
        // Four numbers, the quaternion itself rather than Euler degrees.
        e["rotation"] = {q.x, q.y, q.z, q.w};
        e["scale"] = {s.x, s.y, s.z};
        if (!parent.empty()) e["parent"] = parent;
        json comps = json::array();
        for (auto& c : o.components()) {
            if (!c->alive()) continue;
            JsonFieldWriter writer;
            c->Fields(writer);
            json ce{{"type", std::string(c->TypeName())}, {"fields", writer.Result()}};
            if (!c->enabled()) ce["enabled"] = false;
            comps.push_back(std::move(ce));
        }
        e["components"] = std::move(comps);
        objects.push_back(std::move(e));
        const auto& children = o.transform().children();
        // Pushed last to first, so the first child is popped next: for children A and B the output
        // is A, all below A, then B. Testing before the decrement keeps the unsigned index from
        // wrapping when there are no children.
        for (size_t i = children.size(); i-- > 0;)
            stack.emplace_back(&children[i]->gameObject(), id);
    }
    return objects;
}

}  // namespace platform
