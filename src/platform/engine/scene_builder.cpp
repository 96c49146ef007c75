/*
 * Builds live objects from a compiled object list, and writes a live hierarchy back out as JSON. A
 * Builder serves one build: Create walks the entries in order, makes the objects with their
 * headers and components, and re-enters itself through CreateFromTemplate for template copies.
 * Parents, component fields, roots and activation wait for Finish, because an entry may name an
 * object that comes later in the list. The two halves share byId, built_ and pendingFields_, so
 * Create has to be over before Finish starts. Problems are added to the result's issue list and
 * the build goes on with what is left.
 */
#include "platform/engine/scene_builder.h"

#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "platform/engine/compiled_objects.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/json_fields.h"
#include "platform/engine/template_library.h"
#include "platform/physics/layer_mask.h"

namespace platform {

using nlohmann::json;

// The builder's way to GameObject's building_ flag: set as soon as an object is made, and cleared
// on all of them before the first one is activated.
struct ObjectBuilderAccess {
    static void SetBuilding(GameObject& o, bool building) { o.building_ = building; }
};

namespace {

// A made object with its ids in full form, prefix included. An empty parentId means no parent was
// given, and CreateFromTemplate relies on that to find the root of a copy.
struct Built {
    GameObject* object;
    std::string id;
    std::string parentId;
};

class Builder {
public:
    Builder(Engine& engine, std::string_view file, const BuildOptions& options, BuildResult& out)
        : engine_(engine), file_(file), options_(options), out_(out) {}

    // Makes the objects of one list; prefix is empty for the file's own list and "<copy id>/"
    // inside a template copy. The prefix keeps copies apart: "body" in copies "a" and "b" becomes
    // "a/body" and "b/body". depth is 0 for the file's list and grows by one with each template
    // entered.
    void Create(const CompiledObjects& objects, const std::string& prefix, int depth) {
        if (!objects.isList) {
            Issue("", "", "\"objects\" must be a list");
            return;
        }
        for (const CompiledEntry& e : objects.entries) {
            if (e.notObject) {
                Issue(prefix + e.fallbackId, "", "an object entry must be {...}");
                continue;
            }
            // Parents get the same prefix as ids, so an entry inside a copy can only be parented
            // within that copy. The name is not looked up until Finish.
            std::string fullId = prefix + e.id;
            std::string parentId;
            if (e.parentForm == EntryForm::Value)
                parentId = prefix + e.parent;
            else if (e.parentForm == EntryForm::Bad)
                Issue(fullId, "parent", "expected the id of another object");
            // Tested before anything is made, so the first holder of an id keeps it and the second
            // entry leaves no object behind.
            if (out_.byId.contains(fullId)) {
                Issue(fullId, "id", "the same id is used twice");
                continue;
            }
            // With maxObjects at 3, the fourth entry finds three objects in all_ and stops here.
            // tooMany_ also stops the outer lists: when a copy hits the cap, the list that asked
            // for it returns at its next usable entry.
            if (tooMany_ || all_.size() >= options_.maxObjects) {
                TooMany(fullId);
                return;
            }
            if (e.isTemplate) {
                CreateFromTemplate(e, fullId, parentId, depth);
                continue;
            }
            if (!e.nameProblem.empty()) Issue(fullId, "name", e.nameProblem);
            GameObject& obj = engine_.NewObject(e.name, options_.scene);
            ObjectBuilderAccess::SetBuilding(obj, true);
            all_.push_back(&obj);
            out_.byId[fullId] = &obj;
            built_.push_back({&obj, fullId, parentId});
            ApplyHeader(obj, e, fullId);
            if (e.componentsForm == EntryForm::Bad) {
                Issue(fullId, "components", "expected a list");
            } else {
                for (const CompiledComponent& c : e.components)
                    AddComponent(obj, c, objects, fullId, prefix);
            }
        }
    }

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
            // The parent is read back to learn whether the link was taken; a link that would close
            // a loop shows up as a different parent.
            if (b.object->transform().parent() != &parent)
                Issue(b.id, "parent",
                      fmt::format("'{}' is this object or below it: the parents would make a loop",
                                  b.parentId));
        }
        // Fields, once every object exists.
        for (auto& f : pendingFields_)
            ReadFields(f);
        // Roots can only be told once the parent pass is over. They come out in creation order,
        // and one build may have several.
        for (GameObject* o : all_)
            if (!o->transform().parent()) out_.roots.push_back(o);
        for (GameObject* r : out_.roots) {
            // The outer parent comes first and the world pose after it, so the pose holds wherever
            // that parent stands. Each root gets the same position and rotation.
            if (options_.parent) r->transform().SetParent(options_.parent, false);
            if (options_.position) r->transform().SetPosition(*options_.position);
            if (options_.rotation) r->transform().SetRotation(*options_.rotation);
        }
        // Cleared on the whole set before any activation, so code run by the first root does not
        // meet other objects still marked as building.
        for (GameObject* o : all_)
            ObjectBuilderAccess::SetBuilding(*o, false);
        if (options_.activate)
            for (GameObject* r : out_.roots)
                if (r->alive()) engine_.Activate(*r);
    }

private:
    // A component whose fields are read in Finish. entry and owner point into the compiled list,
    // so that list, and the compiled form of each copied template, must stay in place until Finish
    // is done.
    struct PendingFields {
        Component* component;
        const CompiledComponent* entry;
        const CompiledObjects* owner;
        std::string objectId;
        std::string prefix;  // "<copy id>/" inside a template copy: its ids are relative
    };

    // Gives both kinds of reader the same template and layer lookups, so a replayed program and
    // the JSON are checked against the same names.
    template <class Reader>
    void Prepare(Reader& reader) {
        reader.SetTemplateCheck(
            [this](std::string_view name) { return engine_.templates().Has(name); });
        reader.SetLayerLookup(
            [this](std::string_view name) { return LayerNames::Game(engine_).NameToLayer(name); });
    }

    /// Replays the fields' program when there is one and the component follows it; else reads
    /// the JSON (recording the program when the file is shared).
    void ReadFields(PendingFields& f) {
        const std::string_view typeName = f.component->TypeName();
        ContentIssue where{std::string(file_), f.objectId, std::string(typeName), ""};
        auto resolve = [this, &f](std::string_view id) { return Resolve(id, f.prefix); };
        // The acquire load lets a pointer stored with release on another thread be followed: the
        // program's contents written before that store are visible here.
        const FieldProgram* program = f.entry->program.load(std::memory_order_acquire);
        if (program && program->typeName == typeName) {
            // The replay's problems are held back in a list of their own. They are kept only if
            // the replay fits to the end; otherwise the JSON read below reports afresh and nothing
            // is said twice.
            std::vector<ContentIssue> issues;
            FieldProgramReader reader(*program, resolve, where, issues);
            Prepare(reader);
            f.component->Fields(reader);
            if (reader.Finish()) {
                out_.issues.insert(out_.issues.end(), std::make_move_iterator(issues.begin()),
                                   std::make_move_iterator(issues.end()));
                return;
            }
            // The visits went another way than recorded: what the replay set, the JSON sets again.
        }
        JsonFieldReader reader(*f.entry->fields, resolve, where, out_.issues);
        Prepare(reader);
        std::unique_ptr<FieldProgram> recording;
        // Recorded only when there is no program yet. One that exists but did not fit is left in
        // place, and the JSON is read each time instead.
        if (f.owner->recordPrograms && !program) {
            recording = std::make_unique<FieldProgram>();
            recording->typeName = std::string(typeName);
            reader.Record(recording.get());
        }
        f.component->Fields(reader);
        reader.Finish();
        // Published after the last field has been read, so no other reader of the entry gets a
        // half-recorded program.
        if (recording) f.owner->Publish(*f.entry, std::move(recording));
    }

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

    void TooMany(const std::string& id) {
        if (tooMany_) return;
        tooMany_ = true;
        // An empty chain means the cap was hit in the file's own list; then the issue names no
        // field and the message leaves out the templates.
        std::string chain = Chain();
        Issue(id, chain.empty() ? "" : "template",
              fmt::format("more than {} objects{}; the rest are left out", options_.maxObjects,
                          chain.empty() ? "" : " (copying the templates " + chain + ")"));
    }

    // Looks inside the copy first, then takes the id as a full one, then asks the external
    // resolver. With prefix "rig/", the id "hand" is tried as "rig/hand" and then as "hand". In a
    // nested copy with prefix "rig/arm/", the level between, "rig/hand", is not tried.
    GameObject* Resolve(std::string_view id, const std::string& prefix) {
        if (!prefix.empty())
            if (auto it = out_.byId.find(prefix + std::string(id)); it != out_.byId.end())
                return it->second;
        return Resolve(id);
    }

    GameObject* Resolve(std::string_view id) {
        if (auto it = out_.byId.find(std::string(id)); it != out_.byId.end()) return it->second;
        return options_.externalResolver ? options_.externalResolver(id) : nullptr;
    }

    // Sets what the entry says about the object itself. A value in the wrong form is reported and
    // the object keeps what it had.
    void ApplyHeader(GameObject& obj, const CompiledEntry& e, const std::string& id) {
        for (const std::string& key : e.unknownKeys)
            Issue(id, key, "unknown field");
        if (e.tagForm == EntryForm::Value)
            obj.SetTag(e.tag);
        else if (e.tagForm == EntryForm::Bad)
            Issue(id, "tag", "expected a string");
        switch (e.layerForm) {
            case CompiledEntry::Layer::Name: {
                // A layer by name, as the game's layer table gives them.
                int layer = LayerNames::Game(engine_).NameToLayer(e.layerName);
                // A negative number is the lookup's answer for an unknown name; the object's layer
                // is then left alone.
                if (layer >= 0)
                    obj.SetLayer(layer);
                else
                    Issue(id, "layer", fmt::format("unknown layer '{}'", e.layerName));
                break;
            }
            case CompiledEntry::Layer::Number:
                obj.SetLayer(e.layer);
                break;
            case CompiledEntry::Layer::Bad:
                Issue(id, "layer", e.layerProblem);
                break;
            case CompiledEntry::Layer::Absent:
                break;
        }
        if (e.activeForm == EntryForm::Value)
            obj.SetActive(e.active);
        else if (e.activeForm == EntryForm::Bad)
            Issue(id, "active", "expected true or false");
        ReadPose(obj, e, id);
    }

    void ReadPose(GameObject& obj, const CompiledEntry& e, const std::string& id) {
        // Starts from the object's present pose, so a part the reader does not write goes back
        // unchanged. This matters for a template copy, where the present pose is the one the
        // template gave its root.
        PoseFields p{obj.transform().localPosition(), obj.transform().localRotation(),
                     obj.transform().localScale()};
        FieldProgramReader reader(e.pose, {}, {std::string(file_), id, "", ""}, out_.issues);
        p.Fields(reader);
        reader.Finish();
        obj.transform().SetLocalPosition(p.position);
        obj.transform().SetLocalRotation(p.rotation);
        obj.transform().SetLocalScale(p.scale);
    }

    // Adds one component, but only queues its fields. An entry without a usable type is reported
    // and skipped, while bad "enabled" or "fields" values still leave the component on the object.
    void AddComponent(GameObject& obj, const CompiledComponent& c, const CompiledObjects& owner,
                      const std::string& id, const std::string& prefix) {
        if (c.badEntry) {
            Issue(id, "components", "a component entry needs a \"type\"");
            return;
        }
        const std::string& typeName = c.typeName;
        const ComponentType* type = engine_.registry().Find(typeName);
        if (!type) {
            Issue(id, typeName, fmt::format("unknown component type '{}'", typeName));
            return;
        }
        if (!type->create) {
            Issue(id, typeName, "component type cannot be created from a file");
            return;
        }
        for (const std::string& key : c.unknownKeys)
            Issue(id, typeName + "." + key, "unknown field");
        Component& comp = obj.AddComponent(*type);
        if (c.enabledForm == EntryForm::Value)
            comp.SetEnabled(c.enabled);
        else if (c.enabledForm == EntryForm::Bad)
            Issue(id, typeName + ".enabled", "expected true or false");
        // Put off because a field may refer to an object further down the list. The prefix goes
        // along so that Resolve can read the ids as the template wrote them.
        if (c.fieldsForm == EntryForm::Value)
            pendingFields_.push_back({&comp, &c, &owner, id, prefix});
        else if (c.fieldsForm == EntryForm::Bad)
            Issue(id, typeName + ".fields", "expected {...}");
    }

    // Builds a template's list under the entry's id, then hands the entry's own settings to the
    // copy's root. For entry "rig" with parent "world" and a template of "body" and "hand" below
    // it, the objects are "rig/body" and "rig/hand"; "rig" then also names the body, whose parent
    // becomes "world".
    void CreateFromTemplate(const CompiledEntry& e, const std::string& fullId,
                            const std::string& parentId, int depth) {
        if (e.templateForm != EntryForm::Value) {
            Issue(fullId, "template", "expected a template name");
            return;
        }
        // Ends the recursion of a template that copies itself, directly or through others.
        if (depth > 8) {
            // Once per build: a template that copies itself would say it at every copy.
            if (!tooDeep_)
                Issue(fullId, "template",
                      fmt::format("templates nest more than 8 deep (copying the templates {})",
                                  Chain(e.templateName)));
            tooDeep_ = true;
            return;
        }
        const std::string& name = e.templateName;
        const CompiledObjects* objects = nullptr;
        try {
            objects = &engine_.templates().Compiled(name);
        } catch (const ContentError& err) {
            Issue(fullId, "template", fmt::format("unknown template '{}' ({})", name, err.what()));
            return;
        }
        // An index and not a pointer, because built_ grows during the nested Create. Everything
        // from here to the end belongs to this copy, inner copies included.
        size_t first = built_.size();
        templateChain_.push_back(name);
        Create(*objects, fullId + "/", depth + 1);
        templateChain_.pop_back();
        // The template's root takes the entry's id, name, parent and pose.
        for (size_t i = first; i < built_.size(); ++i) {
            Built& b = built_[i];
            // The first object without a parent is taken as the root and the loop ends there. If
            // the entry has no parent either, parentId stays empty, and an enclosing copy can
            // claim the same object in turn. A copy that made no objects leaves fullId out of
            // byId.
            if (!b.parentId.empty()) continue;
            out_.byId[fullId] = b.object;
            b.parentId = parentId;
            if (e.copyNameForm == EntryForm::Value)
                b.object->SetName(e.copyName);
            else if (e.copyNameForm == EntryForm::Bad)
                Issue(fullId, "name", "expected a string");
            if (e.copyActiveForm == EntryForm::Value)
                b.object->SetActive(e.copyActive);
            else if (e.copyActiveForm == EntryForm::Bad)
                Issue(fullId, "active", "expected true or false");
            if (e.copyTagForm == EntryForm::Value)
                b.object->SetTag(e.copyTag);
            else if (e.copyTagForm == EntryForm::Bad)
                Issue(fullId, "tag", "expected a string");
            // Runs after the template's own pose was applied, so the entry's values win.
            ReadPose(*b.object, e, fullId);
            break;
        }
        for (const std::string& key : e.copyUnknownKeys)
            Issue(fullId, key, "unknown field for a template copy");
    }

    Engine& engine_;
    // A view, and options_ and out_ are references: the caller's file name, options and result
    // must outlive the builder.
    std::string_view file_;
    const BuildOptions& options_;
    BuildResult& out_;
    // In creation order, which sets the order of the roots; its size is what the cap counts.
    std::vector<GameObject*> all_;
    std::vector<Built> built_;
    std::vector<PendingFields> pendingFields_;
    std::vector<std::string> templateChain_;  // the templates being copied, outermost first
    bool tooMany_ = false;
    bool tooDeep_ = false;
};

}  // namespace

BuildResult BuildCompiledObjects(Engine& engine, const CompiledObjects& objects,
                                 std::string_view file, const BuildOptions& options) {
    BuildResult out;
    Builder builder(engine, file, options, out);
    builder.Create(objects, "", 0);
    // Runs even when Create stopped early, so the objects already made still get parents, fields
    // and activation.
    builder.Finish();
    return out;
}

BuildResult BuildObjects(Engine& engine, const json& objects, std::string_view file,
                         const BuildOptions& options) {
    // The compiled list is a temporary that lives until the whole return expression is done, which
    // covers the pointers the builder keeps into it. No programs are recorded, as the list is used
    // once.
    return BuildCompiledObjects(engine, *CompileObjects(objects, nullptr, /*recordPrograms=*/false),
                                file, options);
}

// Writes the root and everything below it as one flat list, linked by "parent" ids. The root
// itself gets no "parent", even if it has one in the scene.
json DumpHierarchy(GameObject& root) {
    json objects = json::array();
    // Depth first, parents before children, in a loop with its own stack (any depth).
    std::vector<std::pair<GameObject*, std::string>> stack{{&root, std::string()}};
    while (!stack.empty()) {
        auto [object, parent] = std::move(stack.back());
        stack.pop_back();
        GameObject& o = *object;
        json e;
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
        // Written as the four quaternion parts, not as angles.
        e["rotation"] = {q.x, q.y, q.z, q.w};
        e["scale"] = {s.x, s.y, s.z};
        if (!parent.empty()) e["parent"] = parent;
        json comps = json::array();
        for (auto& c : o.components()) {
            // A component already destroyed but still in the list is left out.
            if (!c->alive()) continue;
            JsonFieldWriter writer;
            c->Fields(writer);
            json ce{{"type", std::string(c->TypeName())}, {"fields", writer.Result()}};
            // Written only when false, so an entry without the key stands for an enabled
            // component.
            if (!c->enabled()) ce["enabled"] = false;
            comps.push_back(std::move(ce));
        }
        e["components"] = std::move(comps);
        objects.push_back(std::move(e));
        const auto& children = o.transform().children();
        // Pushed last to first, because the stack hands back the newest: children a, b, c go in as
        // c, b, a, and a comes out next, followed by its own children before b.
        for (size_t i = children.size(); i-- > 0;)
            stack.emplace_back(&children[i]->gameObject(), id);
    }
    return objects;
}

}  // namespace platform
