// field_program.h: a component's fields decoded once from a content file, applied to any number
// of components.
//
// Design: a component's Fields() visits its fields by name and kind; JsonFieldReader answers each
// visit from the JSON (finding the key, checking the kind and range, decoding numbers). A
// FieldProgram is the list of those answers as one reading gave them, in visit order: a decoded
// value, "absent", a list size, or a problem that depends on the file alone. What depends on the
// build (references, template names, layer names) stays symbolic and is resolved when applied, so
// a program serves every engine and every copy of a template, and is immutable once made.
// FieldProgramReader replays it: each visit must meet the step recorded for it (same kind, same
// name), else the replay stops and says so, and the caller reads the JSON instead; a component
// whose visits depend on anything but the file thus still reads exactly as from the JSON. Both
// readers apply a step through the same code, so their results and problems are the same.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <functional>

#include "platform/engine/content_error.h"
#include "platform/engine/fields.h"

namespace platform {

/// Resolves a reference id to an object, or nullptr.
using IdResolver = std::function<GameObject*(std::string_view id)>;
/// True when a template of this name exists.
using TemplateCheck = std::function<bool(std::string_view name)>;
/// The physics layer with this name, or -1.
using LayerLookup = std::function<int(std::string_view name)>;

/// One visit's answer.
struct FieldOp {
    enum class Kind : uint8_t {
        Bool,
        Int,
        Float,
        Double,
        String,
        Vec2,
        Vec3,
        Quat,
        Color,
        Object,
        ComponentRef,
        Template,
        Mask,
        BeginList,
        EndList,
        BeginRecord,
        EndRecord,
    };
    enum class Form : uint8_t {
        Absent,        // no such key: nothing changes
        Value,         // a decoded value (values, list size, record opened, mask bits)
        Issue,         // a problem of the file: `path`, `text`
        Null,          // null: a reference or template cleared
        Ref,           // a reference to the object `text` (first component of the slot's type)
        RefIndex,      // ... its component at `index`
        RefComponent,  // ... its component of type `type`
        Name,          // a template name `text` (empty clears)
        Layers,        // a mask by layer names
    };
    /// A layer-mask item: a name, or the problem of an item that is not a string.
    struct LayerItem {
        bool isName = false;
        std::string text;  // the name, or the item's path
    };

    Kind kind = Kind::Bool;
    Form form = Form::Absent;
    /// The name visited (checked when replayed).
    std::string name;
    /// The field's path in problems.
    std::string path;
    /// String value, reference id, template name or problem text.
    std::string text;
    std::string type;
    double number = 0;
    int64_t whole = 0;
    size_t index = 0;
    float floats[4] = {0, 0, 0, 0};
    std::vector<LayerItem> layers;
    /// Fields no visit consumed (EndRecord, and the program's end): path, "unknown field".
    std::vector<std::string> unused;
};

/// The answers of one reading of one component's fields.
struct FieldProgram {
    /// The component type whose Fields() the program follows.
    std::string typeName;
    std::vector<FieldOp> ops;
    /// Unknown top-level fields, reported at the end.
    std::vector<std::string> unused;
};

namespace detail {

/// Carries out one step on a field: the part both readers share.
struct FieldOpApplier {
    IdResolver resolve;
    TemplateCheck templateCheck;
    LayerLookup layerLookup;
    ContentIssue where;
    std::vector<ContentIssue>* issues = nullptr;

    void Issue(const std::string& path, const std::string& message);
    void Apply(const FieldOp& op, bool& v);
    void Apply(const FieldOp& op, int& v);
    void Apply(const FieldOp& op, float& v);
    void Apply(const FieldOp& op, double& v);
    void Apply(const FieldOp& op, std::string& v);
    void Apply(const FieldOp& op, Vec2& v);
    void Apply(const FieldOp& op, Vec3& v);
    void Apply(const FieldOp& op, Quat& v);
    void Apply(const FieldOp& op, Color& v);
    void Apply(const FieldOp& op, Ref<GameObject>& v);
    void Apply(const FieldOp& op, ComponentSlot& slot);
    void Apply(const FieldOp& op, TemplateRef& v);
    void Apply(const FieldOp& op, LayerMask& v);
    /// A list or record: true when it opens.
    bool Open(const FieldOp& op);
    void Unused(const std::vector<std::string>& paths);

private:
    /// The object a reference step names, or nullptr (reported).
    GameObject* Target(const FieldOp& op);
};

}  // namespace detail

/// Applies a program's steps; Ok() tells whether every visit met its step.
class FieldProgramReader final : public FieldVisitor {
public:
    FieldProgramReader(const FieldProgram& program, IdResolver resolve, ContentIssue where,
                       std::vector<ContentIssue>& issues);
    void SetTemplateCheck(TemplateCheck check) { apply_.templateCheck = std::move(check); }
    void SetLayerLookup(LayerLookup lookup) { apply_.layerLookup = std::move(lookup); }
    /// Reports the unknown top-level fields; false when the visits did not follow the program
    /// (then nothing of the replay should be kept but what a JSON reading redoes).
    bool Finish();

    void Value(std::string_view name, bool& v) override;
    void Value(std::string_view name, int& v) override;
    void Value(std::string_view name, float& v) override;
    void Value(std::string_view name, double& v) override;
    void Value(std::string_view name, std::string& v) override;
    void Value(std::string_view name, Vec2& v) override;
    void Value(std::string_view name, Vec3& v) override;
    void Value(std::string_view name, Quat& v) override;
    void Value(std::string_view name, Color& v) override;
    void Object(std::string_view name, Ref<GameObject>& v) override;
    void ComponentRef(std::string_view name, ComponentSlot& slot) override;
    void Template(std::string_view name, TemplateRef& v) override;
    void Mask(std::string_view name, LayerMask& v) override;
    bool BeginList(std::string_view name, size_t& size) override;
    void EndList() override;
    bool BeginRecord(std::string_view name) override;
    void EndRecord() override;

private:
    const FieldOp* Next(FieldOp::Kind kind, std::string_view name);

    const FieldProgram& program_;
    size_t next_ = 0;
    bool diverged_ = false;
    detail::FieldOpApplier apply_;
};

}  // namespace platform
