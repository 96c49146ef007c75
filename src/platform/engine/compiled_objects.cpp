/*
 * Turns an "objects" JSON array into CompiledEntry and CompiledComponent records, and keeps the
 * results for shared documents in a process-wide table. SharedCompiledObjects looks a document up
 * there and on a miss runs CompileObjects, which goes down through CompileEntry to CompilePose and
 * CompileComponent. Malformed input does not stop the pass: it is stored as a form, flag or
 * problem string beside the value. Two locks are involved, one in the table for lookups and
 * insertions and one in each compiled list for publishing field programs.
 */
#include "platform/engine/compiled_objects.h"

#include <map>
#include <set>

#include <fmt/format.h>

#include "platform/engine/content_reader.h"
#include "platform/engine/json_fields.h"

namespace platform {

using nlohmann::json;

// The first program published for a component wins. A later caller's program is destroyed on
// return, and that caller must go on with the returned pointer instead of its own.
const FieldProgram* CompiledObjects::Publish(const CompiledComponent& component,
                                             std::unique_ptr<FieldProgram> program) const {
    std::lock_guard lock(mutex_);
    if (const FieldProgram* there = component.program.load(std::memory_order_acquire)) return there;
    // Taken before the move empties `program`. The address stays valid when `programs_` grows,
    // because the vector holds owning pointers rather than the programs themselves.
    const FieldProgram* mine = program.get();
    programs_.push_back(std::move(program));
    // Stored last and with release order, so a thread that loads the pointer with acquire, even
    // without the lock, sees a fully built program.
    component.program.store(mine, std::memory_order_release);
    return mine;
}

namespace {

// `out` is written only for Value, so on Absent or Bad the caller's default stands.
EntryForm StringForm(const json& e, const char* key, std::string& out) {
    auto it = e.find(key);
    if (it == e.end()) return EntryForm::Absent;
    if (!it->is_string()) return EntryForm::Bad;
    out = it->get<std::string>();
    return EntryForm::Value;
}

EntryForm BoolForm(const json& e, const char* key, bool& out) {
    auto it = e.find(key);
    if (it == e.end()) return EntryForm::Absent;
    if (!it->is_boolean()) return EntryForm::Bad;
    out = it->get<bool>();
    return EntryForm::Value;
}

// Runs the pose through the same reader that component fields use, with recording switched on
// before the fields are visited, so `program` receives what was read.
void CompilePose(const json& e, FieldProgram& program) {
    json pose = json::object();
    for (const char* key : {"position", "rotation", "scale"})
        if (auto it = e.find(key); it != e.end()) pose[key] = *it;
    std::vector<ContentIssue> scratch;  // the builds report them
    PoseFields fields;
    JsonFieldReader reader(pose, {}, {}, scratch);
    reader.Record(&program);
    fields.Fields(reader);
}

void CompileComponent(const json& c, CompiledComponent& out) {
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
        out.badEntry = true;
        return;
    }
    out.typeName = c["type"].get<std::string>();
    for (auto it = c.begin(); it != c.end(); ++it)
        if (it.key() != "type" && it.key() != "fields" && it.key() != "enabled")
            out.unknownKeys.push_back(it.key());
    out.enabledForm = BoolForm(c, "enabled", out.enabled);
    if (auto it = c.find("fields"); it != c.end()) {
        out.fieldsForm = it->is_object() ? EntryForm::Value : EntryForm::Bad;
        // Points into the JSON rather than copying it, so it is valid only while the document
        // lives.
        if (it->is_object()) out.fields = &*it;
    }
}

void CompileEntry(const json& e, size_t index, CompiledEntry& out) {
    out.fallbackId = fmt::format("objects[{}]", index);
    if (!e.is_object()) {
        out.notObject = true;
        return;
    }
    // With index 2, an entry whose "id" is missing or is the number 7 gets the id "objects[2]".
    out.id = e.contains("id") && e["id"].is_string() ? e["id"].get<std::string>() : out.fallbackId;
    // A null "parent" counts as absent, not as Bad.
    if (auto it = e.find("parent"); it != e.end() && !it->is_null()) {
        out.parentForm = it->is_string() ? EntryForm::Value : EntryForm::Bad;
        if (it->is_string()) out.parent = it->get<std::string>();
    }
    CompilePose(e, out.pose);
    // The key's presence alone decides: "template": 5 still makes a copy, with templateForm Bad.
    // The early return below means a "layer" or "components" key on a copy is listed as unknown
    // and never decoded.
    if (e.contains("template")) {
        out.isTemplate = true;
        out.templateForm = StringForm(e, "template", out.templateName);
        out.copyNameForm = StringForm(e, "name", out.copyName);
        out.copyActiveForm = BoolForm(e, "active", out.copyActive);
        out.copyTagForm = StringForm(e, "tag", out.copyTag);
        static const std::set<std::string> known = {
            "id", "template", "name", "tag", "active", "parent", "position", "rotation", "scale"};
        for (auto it = e.begin(); it != e.end(); ++it)
            if (!known.contains(it.key())) out.copyUnknownKeys.push_back(it.key());
        return;
    }
    // Set before "name" is looked at, so an entry without one is called by its id.
    out.name = out.id;
    if (auto it = e.find("name"); it != e.end()) out.nameProblem = CheckContentValue(*it, out.name);
    static const std::set<std::string> known = {"id",     "name",      "tag",      "layer",
                                                "active", "position",  "rotation", "scale",
                                                "parent", "components"};
    for (auto it = e.begin(); it != e.end(); ++it)
        if (!known.contains(it.key())) out.unknownKeys.push_back(it.key());
    out.tagForm = StringForm(e, "tag", out.tag);
    // A string is kept as a name for the builder to resolve. Other kinds are checked as a number
    // with bounds 0 and 31, where an empty problem string means accepted.
    if (auto it = e.find("layer"); it != e.end()) {
        if (it->is_string()) {
            out.layerForm = CompiledEntry::Layer::Name;
            out.layerName = it->get<std::string>();
        } else if (std::string problem = CheckContentValue(*it, out.layer, 0, 31);
                   problem.empty()) {
            out.layerForm = CompiledEntry::Layer::Number;
        } else {
            out.layerForm = CompiledEntry::Layer::Bad;
            out.layerProblem = std::move(problem);
        }
    }
    out.activeForm = BoolForm(e, "active", out.active);
    if (auto it = e.find("components"); it != e.end()) {
        if (!it->is_array()) {
            out.componentsForm = EntryForm::Bad;
        } else {
            out.componentsForm = EntryForm::Value;
            // Sized in one step because CompiledComponent holds an atomic and can be neither
            // copied nor moved, which rules out push_back and resize.
            out.components = std::vector<CompiledComponent>(it->size());
            for (size_t i = 0; i < it->size(); ++i)
                CompileComponent((*it)[i], out.components[i]);
        }
    }
}

}  // namespace

std::shared_ptr<const CompiledObjects> CompileObjects(const json& objects,
                                                      std::shared_ptr<const json> document,
                                                      bool recordPrograms) {
    auto out = std::make_shared<CompiledObjects>();
    out->document = std::move(document);
    out->recordPrograms = recordPrograms;
    out->isList = objects.is_array();
    if (!out->isList) return out;
    // Malformed entries keep their slot, so entries[i] always matches objects[i].
    out->entries = std::vector<CompiledEntry>(objects.size());
    for (size_t i = 0; i < objects.size(); ++i)
        CompileEntry(objects[i], i, out->entries[i]);
    return out;
}

namespace {

struct CompiledTable {
    std::mutex mutex;
    /// By document; the compiled list keeps its document alive, so an address is never reused
    /// while its entry is here.
    std::map<const json*, std::shared_ptr<const CompiledObjects>> byDocument;
};

CompiledTable& Compiled() {
    // Built on the first call, which the language makes safe between threads, and shared by the
    // whole process.
    static CompiledTable table;
    return table;
}

// As many as the shared documents (shared_content.cpp), and a little more for edited files.
constexpr size_t kMaxCompiled = 1024;

}  // namespace

std::shared_ptr<const CompiledObjects> SharedCompiledObjects(
    const std::shared_ptr<const json>& document) {
    CompiledTable& table = Compiled();
    {
        std::lock_guard lock(table.mutex);
        if (auto it = table.byDocument.find(document.get()); it != table.byDocument.end())
            return it->second;
    }
    // Compiled with the lock released, so a long list does not hold up lookups of other documents.
    // The price is that two threads may compile the same one, hence the second lookup below.
    std::shared_ptr<const CompiledObjects> compiled =
        CompileObjects((*document)["objects"], document, /*recordPrograms=*/true);
    std::lock_guard lock(table.mutex);
    if (auto it = table.byDocument.find(document.get()); it != table.byDocument.end())
        return it->second;  // another thread compiled it meanwhile
    // Dropping the table only releases its own references: a build still holding a list keeps it
    // and its document. A document asked for again is compiled afresh and its field programs are
    // recorded anew.
    if (table.byDocument.size() >= kMaxCompiled) table.byDocument.clear();
    table.byDocument.emplace(document.get(), compiled);
    return compiled;
}

}  // namespace platform
