// compiled_objects.h: the "objects" list of a scene or template file, decoded once per process.
//
// Design: building objects from a file is mostly reading it: finding keys, checking kinds,
// decoding numbers and vectors, reading each component's fields. CompiledObjects holds all of
// that as one reading found it, with every problem that depends on the file alone, so a build
// only creates objects and applies values. What depends on the build (the component registry,
// layer names, templates, ids and references, the object cap) is left to the builder, which
// reports its problems in the same order as a reading of the JSON. A component's fields are
// recorded as a FieldProgram (field_program.h) by the first build that reads them, since only a
// component's Fields() knows what it visits; later builds replay it. A compiled list is
// immutable but for those programs, which are published once each under a lock and never
// changed after; so one compiled list serves every engine and thread, like the shared JSON
// (shared_content.h) it is made from.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/field_program.h"

namespace platform {

/// How an optional key of an entry was given.
enum class EntryForm : uint8_t { Absent, Value, Bad };

struct CompiledComponent {
    /// Not an object with a string "type".
    bool badEntry = false;
    std::string typeName;
    /// Keys other than "type", "fields" and "enabled".
    std::vector<std::string> unknownKeys;
    EntryForm enabledForm = EntryForm::Absent;
    bool enabled = true;
    /// Value: `fields` is the object of field values.
    EntryForm fieldsForm = EntryForm::Absent;
    const nlohmann::json* fields = nullptr;
    /// The fields as the first build read them; null until then.
    mutable std::atomic<const FieldProgram*> program{nullptr};
};

struct CompiledEntry {
    /// Not an object: "an object entry must be {...}".
    bool notObject = false;
    /// "objects[i]", the id of an entry without one.
    std::string fallbackId;
    /// The entry's id ("id" when a string, else the fallback).
    std::string id;
    EntryForm parentForm = EntryForm::Absent;
    std::string parent;

    /// A template copy: "template" given.
    bool isTemplate = false;
    EntryForm templateForm = EntryForm::Absent;
    std::string templateName;

    /// A plain object's name (the id when absent or bad) and its problem.
    std::string name;
    std::string nameProblem;
    /// A plain object's keys that are no header field, in file order.
    std::vector<std::string> unknownKeys;
    EntryForm tagForm = EntryForm::Absent;
    std::string tag;
    /// The layer: a name (`layerName`), a number (`layer`), or a problem (`layerProblem`).
    enum class Layer : uint8_t { Absent, Name, Number, Bad } layerForm = Layer::Absent;
    std::string layerName;
    int layer = 0;
    std::string layerProblem;
    EntryForm activeForm = EntryForm::Absent;
    bool active = true;
    EntryForm componentsForm = EntryForm::Absent;
    std::vector<CompiledComponent> components;

    /// A template copy's name, active flag and tag (Bad: the problem in the string).
    EntryForm copyNameForm = EntryForm::Absent;
    std::string copyName;
    EntryForm copyActiveForm = EntryForm::Absent;
    bool copyActive = true;
    EntryForm copyTagForm = EntryForm::Absent;
    std::string copyTag;
    /// A template copy's keys that a copy does not take.
    std::vector<std::string> copyUnknownKeys;

    /// "position", "rotation" and "scale" as a field program over {position, rotation, scale}.
    FieldProgram pose;
};

struct CompiledObjects {
    /// False when "objects" is no list.
    bool isList = true;
    std::vector<CompiledEntry> entries;
    /// The document the entries point into.
    std::shared_ptr<const nlohmann::json> document;
    /// Whether builds record the components' field programs (files read again and again).
    bool recordPrograms = false;

    /// Publishes `program` for `component` unless one is there; the one in force after.
    const FieldProgram* Publish(const CompiledComponent& component,
                                std::unique_ptr<FieldProgram> program) const;

private:
    mutable std::mutex mutex_;
    mutable std::vector<std::unique_ptr<FieldProgram>> programs_;
};

/// Compiles `objects` (an "objects" list inside `document`, which the result keeps alive; a
/// null `document` means the caller keeps `objects` alive while the result is used).
std::shared_ptr<const CompiledObjects> CompileObjects(
    const nlohmann::json& objects, std::shared_ptr<const nlohmann::json> document,
    bool recordPrograms);

/// The compiled "objects" list of a shared document (shared_content.h), compiled once per
/// document and process; its builds record and replay field programs.
std::shared_ptr<const CompiledObjects> SharedCompiledObjects(
    const std::shared_ptr<const nlohmann::json>& document);

/// The fields every object's pose reads.
struct PoseFields {
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::One();
    void Fields(FieldVisitor& v) {
        v("position", position);
        v("rotation", rotation);
        v("scale", scale);
    }
};

}  // namespace platform
