/*
 * Carries component fields between JSON and typed variables through one visitor interface, with a
 * reader and a writer that take the same calls. The reader keeps a stack of frames, one for the
 * root and one for each open list or record, and fetches each named value through Take, which also
 * builds the path used in error messages. Bad values become entries in the caller's issue list,
 * and reading goes on. The writer mirrors this with a stack of unfinished containers, each stored
 * in its parent when it closes. In both, a Begin call that returned true needs its matching End
 * call.
 */
#include "platform/engine/json_fields.h"

#include <fmt/format.h>

#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/content_reader.h"
#include "platform/engine/game_object.h"
#include "platform/physics/layer_mask.h"

namespace platform {

using nlohmann::json;

// Keeps a pointer to `fields` and a reference to `issues`, so both must outlive the reader.
JsonFieldReader::JsonFieldReader(const json& fields, IdResolver resolve, ContentIssue where,
                                 std::vector<ContentIssue>& issues)
    : resolve_(std::move(resolve)), where_(std::move(where)), issues_(issues) {
    // The root path is read from the member, since the parameter `where` has already been moved
    // from.
    stack_.push_back({&fields, false, 0, {}, where_.field});
}

// Starts from a copy of where_, so each issue keeps the reader's context and differs only in path
// and message.
void JsonFieldReader::Issue(const std::string& path, const std::string& message) {
    ContentIssue i = where_;
    i.field = path;
    i.message = message;
    issues_.push_back(std::move(i));
}

// Returns the JSON for the next field, or nullptr when there is none, which callers take as "keep
// the present value" without an issue. `path` is set either way. In a list the name is ignored and
// elements come in order: the third call on a three-element list at "waves" gives "waves[2]" and a
// fourth gives nullptr. In a record at "box", the name "size" gives "box.size".
const json* JsonFieldReader::Take(std::string_view name, std::string& path) {
    Frame& f = stack_.back();
    if (f.list) {
        path = fmt::format("{}[{}]", f.path, f.next);
        if (f.next >= f.node->size()) return nullptr;
        return &(*f.node)[f.next++];
    }
    path = f.path.empty() ? std::string(name) : f.path + "." + std::string(name);
    if (!f.node->is_object()) return nullptr;
    auto it = f.node->find(std::string(name));
    if (it == f.node->end()) return nullptr;
    // Marked as used before the value is checked, so a field of the wrong type is not reported as
    // unknown as well.
    f.used.emplace(name);
    return &*it;
}

void JsonFieldReader::ReportUnused(Frame& f) {
    // A list has no keys to compare, and a root that is not an object has no fields.
    if (f.list || !f.node->is_object()) return;
    for (auto it = f.node->begin(); it != f.node->end(); ++it)
        if (!f.used.contains(it.key()))
            Issue(f.path.empty() ? it.key() : f.path + "." + it.key(), "unknown field");
}

void JsonFieldReader::Finish() {
    // Covers the root frame alone; nested records are checked in EndRecord, while their frame
    // still exists.
    if (!stack_.empty()) ReportUnused(stack_.front());
}

void JsonFieldReader::Check(const std::string& path, const std::string& problem) {
    // CheckContentValue hands back an empty string for an accepted value.
    if (!problem.empty()) Issue(path, problem);
}

void JsonFieldReader::Value(std::string_view name, bool& v) {
    std::string path;
    if (const json* j = Take(name, path)) Check(path, CheckContentValue(*j, v));
}

void JsonFieldReader::Value(std::string_view name, int& v) {
    std::string path;
    if (const json* j = Take(name, path)) Check(path, CheckContentValue(*j, v));
}

void JsonFieldReader::Value(std::string_view name, float& v) {
    std::string path;
    if (const json* j = Take(name, path)) Check(path, CheckContentValue(*j, v));
}

void JsonFieldReader::Value(std::string_view name, double& v) {
    std::string path;
    if (const json* j = Take(name, path)) Check(path, CheckContentValue(*j, v));
}

void JsonFieldReader::Value(std::string_view name, std::string& v) {
    std::string path;
    if (const json* j = Take(name, path)) Check(path, CheckContentValue(*j, v));
}

/// A list of `minSize` to `maxSize` numbers that each fit a float.
static bool NumberArray(const json& j, size_t minSize, size_t maxSize) {
    // Callers test the whole array before reading from it, so a vector is set completely or not at
    // all: [1, "a"] is refused without touching x, and get<float> runs on checked numbers only.
    if (!j.is_array() || j.size() < minSize || j.size() > maxSize) return false;
    float unused = 0;
    for (auto& e : j)
        if (!CheckContentValue(e, unused).empty()) return false;
    return true;
}

void JsonFieldReader::Value(std::string_view name, Vec2& v) {
    std::string path;
    if (const json* j = Take(name, path)) {
        if (NumberArray(*j, 2, 2))
            v = {(*j)[0].get<float>(), (*j)[1].get<float>()};
        else
            Issue(path, "expected [x, y]");
    }
}

void JsonFieldReader::Value(std::string_view name, Vec3& v) {
    std::string path;
    if (const json* j = Take(name, path)) {
        if (NumberArray(*j, 3, 3))
            v = {(*j)[0].get<float>(), (*j)[1].get<float>(), (*j)[2].get<float>()};
        else
            Issue(path, "expected [x, y, z]");
    }
}

void JsonFieldReader::Value(std::string_view name, Quat& v) {
    std::string path;
    if (const json* j = Take(name, path)) {
        // The length picks the meaning: three numbers are Euler angles, four are x, y, z, w. The
        // four are normalised, so [0, 0, 0, 2] becomes [0, 0, 0, 1].
        if (NumberArray(*j, 3, 3))
            v = Quat::Euler((*j)[0].get<float>(), (*j)[1].get<float>(), (*j)[2].get<float>());
        else if (NumberArray(*j, 4, 4))
            v = Quat{(*j)[0].get<float>(), (*j)[1].get<float>(), (*j)[2].get<float>(),
                     (*j)[3].get<float>()}
                    .Normalized();
        else
            Issue(path, "expected Euler degrees [x, y, z] or a quaternion [x, y, z, w]");
    }
}

void JsonFieldReader::Value(std::string_view name, Color& v) {
    std::string path;
    if (const json* j = Take(name, path)) {
        // Alpha is optional and defaults to 1, so [1, 0, 0] reads as [1, 0, 0, 1].
        if (NumberArray(*j, 3, 4))
            v = {(*j)[0].get<float>(), (*j)[1].get<float>(), (*j)[2].get<float>(),
                 j->size() == 4 ? (*j)[3].get<float>() : 1.f};
        else
            Issue(path, "expected a colour [r, g, b] or [r, g, b, a]");
    }
}

// Reports an issue and returns nullptr when the shape is wrong or the id resolves to nothing;
// without a resolver every id is unknown. Extra keys are let through, because ComponentRef reads
// "index" and "component" from the same node.
GameObject* JsonFieldReader::ResolveRef(const json& j, const std::string& path) {
    if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string()) {
        Issue(path, "expected null or a reference {\"ref\": \"<id>\"}");
        return nullptr;
    }
    std::string id = j["ref"].get<std::string>();
    GameObject* target = resolve_ ? resolve_(id) : nullptr;
    if (!target) Issue(path, fmt::format("reference to unknown object '{}'", id));
    return target;
}

void JsonFieldReader::Object(std::string_view name, Ref<GameObject>& v) {
    std::string path;
    const json* j = Take(name, path);
    if (!j) return;
    // An explicit null clears the reference, whereas a missing key or a failed lookup leaves it
    // untouched.
    if (j->is_null()) {
        v.reset();
        return;
    }
    if (GameObject* target = ResolveRef(*j, path)) v = RefTo(*target);
}

// Finds the object first, then picks its component by "index", else by "component" type name, else
// by letting the slot search the object. The first key present with the right JSON type decides: a
// failed index is reported and does not fall back to the name.
void JsonFieldReader::ComponentRef(std::string_view name, ComponentSlot& slot) {
    std::string path;
    const json* j = Take(name, path);
    if (!j) return;
    if (j->is_null()) {
        slot.Set(nullptr);
        return;
    }
    GameObject* target = ResolveRef(*j, path);
    if (!target) return;
    if (j->contains("index") && (*j)["index"].is_number_integer()) {
        // A negative index converts to a huge size_t and so fails the bound check below.
        size_t index = (*j)["index"].get<size_t>();
        if (index < target->components().size() && slot.Set(target->components()[index].get()))
            return;
        Issue(path, fmt::format("object '{}' has no {} at index {}", target->name(),
                                slot.TypeName(), index));
        return;
    }
    if (j->contains("component") && (*j)["component"].is_string()) {
        std::string type = (*j)["component"].get<std::string>();
        // An object may hold several components of one type name; the search goes on past any that
        // the slot refuses.
        for (auto& c : target->components())
            if (c->TypeName() == type && slot.Set(c.get())) return;
        Issue(path, fmt::format("object '{}' has no component {} usable as {}", target->name(),
                                type, slot.TypeName()));
        return;
    }
    if (!slot.SetFromObject(*target))
        Issue(path, fmt::format("object '{}' has no {}", target->name(), slot.TypeName()));
}

void JsonFieldReader::Template(std::string_view name, TemplateRef& v) {
    std::string path;
    const json* j = Take(name, path);
    if (!j) return;
    if (j->is_null()) {
        v.name.clear();
        return;
    }
    if (!j->is_object() || j->size() != 1 || !j->contains("template") ||
        !(*j)["template"].is_string()) {
        Issue(path, "expected null or a template {\"template\": \"<name>\"}");
        return;
    }
    std::string templateName = (*j)["template"].get<std::string>();
    // An empty name means no template, so it is settled before the check, which would otherwise be
    // asked about "".
    if (templateName.empty()) {
        v.name.clear();
        return;
    }
    if (templateCheck_ && !templateCheck_(templateName)) {
        Issue(path, fmt::format("unknown template '{}'", templateName));
        return;
    }
    v.name = std::move(templateName);
}

// Accepts raw bits or a list of layer names. The size tests make the two forms exclusive, so an
// object with both keys is refused.
void JsonFieldReader::Mask(std::string_view name, LayerMask& v) {
    std::string path;
    const json* j = Take(name, path);
    if (!j) return;
    if (j->is_object() && j->size() == 1 && j->contains("value")) {
        int bits = 0;
        if (std::string problem = CheckContentValue((*j)["value"], bits); !problem.empty())
            Issue(path + ".value", problem);
        else
            v.value = bits;
        return;
    }
    if (!j->is_object() || j->size() != 1 || !j->contains("layers") || !(*j)["layers"].is_array()) {
        Issue(path, "expected a layer mask {\"layers\": [\"<name>\", ...]} or {\"value\": <bits>}");
        return;
    }
    // Built unsigned so that layer 31 can be shifted into the top bit. Layers 0 and 3 give 1 | 8 =
    // 9, a repeated name changes nothing, and an empty list gives 0.
    uint32_t bits = 0;
    bool ok = true;
    const json& names = (*j)["layers"];
    for (size_t i = 0; i < names.size(); ++i) {
        std::string at = fmt::format("{}.layers[{}]", path, i);
        if (!names[i].is_string()) {
            Issue(at, "expected a string");
            ok = false;
            continue;
        }
        const std::string layerName = names[i].get<std::string>();
        // Without a lookup the result is -1, which the range check below reports as an unknown
        // layer.
        int layer = layerLookup_ ? layerLookup_(layerName) : -1;
        if (layer < 0 || layer > 31) {
            Issue(at, fmt::format("unknown layer '{}'", layerName));
            ok = false;
            continue;
        }
        bits |= 1u << layer;
    }
    // One bad name leaves the old mask in place, yet the loop has run to the end so that each bad
    // name is reported.
    if (ok) v.value = static_cast<int>(bits);
}

// On false, neither `size` nor the stack has changed, so calling EndList then would pop the
// enclosing frame. On true, Take serves the elements in order until EndList.
bool JsonFieldReader::BeginList(std::string_view name, size_t& size) {
    std::string path;
    const json* j = Take(name, path);
    if (!j) return false;
    if (!j->is_array()) {
        Issue(path, "expected a list");
        return false;
    }
    size = j->size();
    stack_.push_back({j, true, 0, {}, path});
    return true;
}

void JsonFieldReader::EndList() {
    stack_.pop_back();
}

bool JsonFieldReader::BeginRecord(std::string_view name) {
    std::string path;
    const json* j = Take(name, path);
    if (!j) return false;
    if (!j->is_object()) {
        Issue(path, "expected a record {...}");
        return false;
    }
    stack_.push_back({j, false, 0, {}, path});
    return true;
}

void JsonFieldReader::EndRecord() {
    // Must come before the pop, which discards the set of used keys.
    ReportUnused(stack_.back());
    stack_.pop_back();
}

// ---- writer ----------------------------------------------------------------------------------

JsonFieldWriter::JsonFieldWriter() : root_(json::object()) {}

// Adds to the innermost open container, or to the root when none is open. Array elements drop
// their name, matching how the reader takes them by position.
void JsonFieldWriter::Put(std::string_view name, json value) {
    json& target = stack_.empty() ? root_ : stack_.back();
    if (target.is_array())
        target.push_back(std::move(value));
    else
        target[std::string(name)] = std::move(value);
}

void JsonFieldWriter::Object(std::string_view name, Ref<GameObject>& v) {
    GameObject* o = v.get();
    Put(name, o ? json{{"ref", fmt::format("#{}", o->instanceId())}} : json(nullptr));
}

void JsonFieldWriter::ComponentRef(std::string_view name, ComponentSlot& slot) {
    Component* c = slot.Get();
    if (!c) {
        Put(name, nullptr);
        return;
    }
    GameObject& o = c->gameObject();
    // Components are matched by address, so two of the same type on one object still get different
    // indexes.
    size_t index = 0;
    for (; index < o.components().size(); ++index)
        if (o.components()[index].get() == c) break;
    Put(name, json{{"ref", fmt::format("#{}", o.instanceId())}, {"index", index}});
}

void JsonFieldWriter::Template(std::string_view name, TemplateRef& v) {
    Put(name, v.empty() ? json(nullptr) : json{{"template", v.name}});
}

void JsonFieldWriter::Mask(std::string_view name, LayerMask& v) {
    // The raw-bits form can be read back without a layer lookup.
    Put(name, json{{"value", v.value}});
}

// names_ and stack_ grow and shrink together: the name waits here until EndList knows the finished
// value. The size is not needed, as elements are appended one by one.
bool JsonFieldWriter::BeginList(std::string_view name, size_t&) {
    names_.emplace_back(name);
    stack_.push_back(json::array());
    return true;
}

void JsonFieldWriter::EndList() {
    json done = std::move(stack_.back());
    // Both stacks are popped before Put, so that the finished value goes into its parent and not
    // into itself.
    stack_.pop_back();
    std::string name = std::move(names_.back());
    names_.pop_back();
    Put(name, std::move(done));
}

bool JsonFieldWriter::BeginRecord(std::string_view name) {
    names_.emplace_back(name);
    stack_.push_back(json::object());
    return true;
}

void JsonFieldWriter::EndRecord() {
    // Closing works the same for both kinds, since the container on the stack already is an array
    // or an object.
    EndList();
}

}  // namespace platform
