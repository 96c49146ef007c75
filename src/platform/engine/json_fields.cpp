/*
 * Turns JSON into component fields in two stages: the reader decodes each visited field into a
 * FieldOp, and FieldOpApplier carries that op out on the live field or reports its issue. While a
 * program is being recorded, the ops are also kept in visit order, so FieldProgramReader can apply
 * them later without the JSON, provided the visits ask for the same kinds and names. Both readers
 * need Finish after the last visit: it reports unknown top-level fields and, on replay, tells
 * whether the program matched. JsonFieldWriter goes the other way and builds JSON on a stack of
 * open lists and records.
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

// ---- applying a step ------------------------------------------------------------------------

namespace detail {

// Starts from a copy of `where`, so the context given once to the reader goes with the issue and
// just the path and message are new.
void FieldOpApplier::Issue(const std::string& path, const std::string& message) {
    ContentIssue i = where;
    i.field = path;
    i.message = message;
    issues->push_back(std::move(i));
}

namespace {
// True when the op holds a decoded value to assign. An issue is reported here and other forms are
// passed over silently; in both cases the field keeps the value it had.
template <class T>
bool Settles(FieldOpApplier& a, const FieldOp& op) {
    if (op.form == FieldOp::Form::Issue) a.Issue(op.path, op.text);
    return op.form == FieldOp::Form::Value;
}
}  // namespace

void FieldOpApplier::Apply(const FieldOp& op, bool& v) {
    // Bools share the `whole` slot with ints; Put stores true as 1.
    if (Settles<bool>(*this, op)) v = op.whole != 0;
}
void FieldOpApplier::Apply(const FieldOp& op, int& v) {
    if (Settles<int>(*this, op)) v = static_cast<int>(op.whole);
}
void FieldOpApplier::Apply(const FieldOp& op, float& v) {
    if (Settles<float>(*this, op)) v = op.floats[0];
}
void FieldOpApplier::Apply(const FieldOp& op, double& v) {
    if (Settles<double>(*this, op)) v = op.number;
}
void FieldOpApplier::Apply(const FieldOp& op, std::string& v) {
    if (Settles<std::string>(*this, op)) v = op.text;
}
void FieldOpApplier::Apply(const FieldOp& op, Vec2& v) {
    if (Settles<Vec2>(*this, op)) v = {op.floats[0], op.floats[1]};
}
void FieldOpApplier::Apply(const FieldOp& op, Vec3& v) {
    if (Settles<Vec3>(*this, op)) v = {op.floats[0], op.floats[1], op.floats[2]};
}
void FieldOpApplier::Apply(const FieldOp& op, Quat& v) {
    if (Settles<Quat>(*this, op)) v = Quat{op.floats[0], op.floats[1], op.floats[2], op.floats[3]};
}
void FieldOpApplier::Apply(const FieldOp& op, Color& v) {
    if (Settles<Color>(*this, op)) v = {op.floats[0], op.floats[1], op.floats[2], op.floats[3]};
}

// The id is looked up when the op is applied, not when it is decoded, so one recorded program can
// point at different objects in each replay. Without a resolver, every id counts as unknown.
GameObject* FieldOpApplier::Target(const FieldOp& op) {
    GameObject* target = resolve ? resolve(op.text) : nullptr;
    if (!target) Issue(op.path, fmt::format("reference to unknown object '{}'", op.text));
    return target;
}

// Only an explicit null clears the reference. An id that does not resolve is reported and the old
// target stays.
void FieldOpApplier::Apply(const FieldOp& op, Ref<GameObject>& v) {
    switch (op.form) {
        case FieldOp::Form::Null:
            v.reset();
            return;
        case FieldOp::Form::Issue:
            Issue(op.path, op.text);
            return;
        case FieldOp::Form::Ref:
            if (GameObject* target = Target(op)) v = RefTo(*target);
            return;
        default:
            return;
    }
}

// A reference can pick its component by position, by type name, or as the first one that fits the
// field's type. When none fits, the slot keeps its old target and the issue names the object and
// the wanted type.
void FieldOpApplier::Apply(const FieldOp& op, ComponentSlot& slot) {
    switch (op.form) {
        case FieldOp::Form::Null:
            slot.Set(nullptr);
            return;
        case FieldOp::Form::Issue:
            Issue(op.path, op.text);
            return;
        case FieldOp::Form::Ref:
        case FieldOp::Form::RefIndex:
        case FieldOp::Form::RefComponent:
            break;
        default:
            return;
    }
    GameObject* target = Target(op);
    if (!target) return;
    if (op.form == FieldOp::Form::RefIndex) {
        // The range test comes first, so index 2 on an object with two components never reads the
        // list. Set then refuses a component of the wrong type, and both failures share one
        // message.
        if (op.index < target->components().size() &&
            slot.Set(target->components()[op.index].get()))
            return;
        Issue(op.path, fmt::format("object '{}' has no {} at index {}", target->name(),
                                   slot.TypeName(), op.index));
        return;
    }
    if (op.form == FieldOp::Form::RefComponent) {
        // A component with the right name that the slot refuses does not end the search; later
        // ones of that name are still tried.
        for (auto& c : target->components())
            if (c->TypeName() == op.type && slot.Set(c.get())) return;
        Issue(op.path, fmt::format("object '{}' has no component {} usable as {}", target->name(),
                                   op.type, slot.TypeName()));
        return;
    }
    if (!slot.SetFromObject(*target))
        Issue(op.path, fmt::format("object '{}' has no {}", target->name(), slot.TypeName()));
}

void FieldOpApplier::Apply(const FieldOp& op, TemplateRef& v) {
    switch (op.form) {
        case FieldOp::Form::Null:
            v.name.clear();
            return;
        case FieldOp::Form::Issue:
            Issue(op.path, op.text);
            return;
        case FieldOp::Form::Name:
            // An empty name clears the field just as null does, without asking templateCheck.
            if (op.text.empty()) {
                v.name.clear();
                return;
            }
            // With no check installed, names are taken as they are. A refused name leaves the old
            // one in place.
            if (templateCheck && !templateCheck(op.text)) {
                Issue(op.path, fmt::format("unknown template '{}'", op.text));
                return;
            }
            v.name = op.text;
            return;
        default:
            return;
    }
}

void FieldOpApplier::Apply(const FieldOp& op, LayerMask& v) {
    switch (op.form) {
        case FieldOp::Form::Value:
            v.value = static_cast<int>(op.whole);
            return;
        case FieldOp::Form::Issue:
            Issue(op.path, op.text);
            return;
        case FieldOp::Form::Layers:
            break;
        default:
            return;
    }
    // The bits are gathered aside and assigned only if each entry was good, so one bad name leaves
    // the old mask whole. Layers 0 and 3 give 1 + 8 = 9; an empty list gives 0.
    uint32_t bits = 0;
    bool ok = true;
    for (const FieldOp::LayerItem& item : op.layers) {
        // For an entry that was not a string, the reader stored the entry's path in `text`, so it
        // serves as the issue's path.
        if (!item.isName) {
            Issue(item.text, "expected a string");
            ok = false;
            continue;
        }
        // Without a lookup each name becomes -1 and is reported. The range test also keeps the
        // shift below within 32 bits.
        int layer = layerLookup ? layerLookup(item.text) : -1;
        if (layer < 0 || layer > 31) {
            // The position in the list is recovered from the element's address, which works
            // because `item` refers into op.layers and is not a copy.
            Issue(fmt::format("{}.layers[{}]", op.path, &item - op.layers.data()),
                  fmt::format("unknown layer '{}'", item.text));
            ok = false;
            continue;
        }
        bits |= 1u << layer;
    }
    if (ok) v.value = static_cast<int>(bits);
}

// Decides whether a list or record is entered. On false the caller must skip both the contents and
// the matching End call, as FieldVisitor's operator() does.
bool FieldOpApplier::Open(const FieldOp& op) {
    if (op.form == FieldOp::Form::Issue) Issue(op.path, op.text);
    return op.form == FieldOp::Form::Value;
}

void FieldOpApplier::Unused(const std::vector<std::string>& paths) {
    for (const std::string& path : paths)
        Issue(path, "unknown field");
}

}  // namespace detail

// ---- reading JSON --------------------------------------------------------------------------

JsonFieldReader::JsonFieldReader(const json& fields, IdResolver resolve, ContentIssue where,
                                 std::vector<ContentIssue>& issues) {
    apply_.resolve = std::move(resolve);
    apply_.where = std::move(where);
    // Issues are appended to the caller's list, which must outlive the reader.
    apply_.issues = &issues;
    // The root path is read back from apply_.where because `where` has been moved from. The frame
    // points at `fields`, so that JSON must stay alive and unchanged while the reader is used.
    stack_.push_back({&fields, false, 0, {}, apply_.where.field});
}

// Finds the JSON for one visit and fills in the op's kind and path, plus its name when recording.
// In a list the name is ignored and elements are handed out in order; in a record the name is the
// key. Null means there is nothing to read, which is not reported as an issue.
const json* JsonFieldReader::Take(FieldOp& op, FieldOp::Kind kind, std::string_view name) {
    op.kind = kind;
    if (program_) op.name = std::string(name);
    Frame& f = stack_.back();
    if (f.list) {
        // The third element of a list at `Items` gets the path `Items[2]`.
        op.path = fmt::format("{}[{}]", f.path, f.next);
        if (f.next >= f.node->size()) return nullptr;
        return &(*f.node)[f.next++];
    }
    op.path = f.path.empty() ? std::string(name) : f.path + "." + std::string(name);
    if (!f.node->is_object()) return nullptr;
    auto it = f.node->find(name);
    if (it == f.node->end()) return nullptr;
    // Marked before the value is checked, so a field of the wrong type gets its own issue and is
    // not also reported as unknown.
    f.used.emplace(name);
    return &*it;
}

// Moves the op away when recording, so callers must read what they need from it first.
void JsonFieldReader::Keep(FieldOp& op) {
    if (program_) program_->ops.push_back(std::move(op));
}

// Applies before keeping, since Keep may empty the op. An op is kept even when the field was
// absent, because a replay expects one for each visit.
template <class T>
void JsonFieldReader::Done(FieldOp& op, T& v) {
    apply_.Apply(op, v);
    Keep(op);
}

// Full paths of the keys that no visit asked for. Lists are skipped, since their entries have no
// keys.
std::vector<std::string> JsonFieldReader::Unused(const Frame& f) const {
    std::vector<std::string> out;
    if (f.list || !f.node->is_object()) return out;
    for (auto it = f.node->begin(); it != f.node->end(); ++it)
        if (!f.used.contains(it.key()))
            out.push_back(f.path.empty() ? it.key() : f.path + "." + it.key());
    return out;
}

// Covers the root frame alone; nested records are handled by EndRecord. The frame is not popped,
// so a second call would report the same fields again.
void JsonFieldReader::Finish() {
    if (stack_.empty()) return;
    std::vector<std::string> unused = Unused(stack_.front());
    apply_.Unused(unused);
    if (program_) program_->unused = std::move(unused);
}

namespace {

// The message travels in `text`, the slot a string value also uses; the form tells the two apart.
void Fail(FieldOp& op, std::string problem) {
    op.form = FieldOp::Form::Issue;
    op.text = std::move(problem);
}

/// The decoded value of a checked scalar, in the op's slot for its kind.
void Put(FieldOp& op, bool v) {
    op.whole = v;
}
void Put(FieldOp& op, int v) {
    op.whole = v;
}
void Put(FieldOp& op, float v) {
    op.floats[0] = v;
}
void Put(FieldOp& op, double v) {
    op.number = v;
}
void Put(FieldOp& op, std::string v) {
    op.text = std::move(v);
}

/// A list of `minSize` to `maxSize` numbers that each fit a float.
bool NumberArray(const json& j, size_t minSize, size_t maxSize) {
    // Callers rely on this check before they read elements with get<float>, which throws on a
    // string, for example.
    if (!j.is_array() || j.size() < minSize || j.size() > maxSize) return false;
    float unused = 0;
    for (auto& e : j)
        if (!CheckContentValue(e, unused).empty()) return false;
    return true;
}

// Slots past the end of the list get `last`: the colour [1, 0, 0] is stored as 1, 0, 0, 1, so
// alpha defaults to full. For vectors the extra slots are filled but not read.
void PutFloats(FieldOp& op, const json& j, float last = 1.f) {
    for (size_t i = 0; i < 4; ++i)
        op.floats[i] = i < j.size() ? j[i].get<float>() : last;
    op.form = FieldOp::Form::Value;
}

// The order x, y, z, w must match the one in which Apply rebuilds the quaternion.
void PutQuat(FieldOp& op, Quat q) {
    op.floats[0] = q.x;
    op.floats[1] = q.y;
    op.floats[2] = q.z;
    op.floats[3] = q.w;
    op.form = FieldOp::Form::Value;
}

/// A reference {"ref": "<id>"}: its id in `op.text`, or the problem.
bool RefId(FieldOp& op, const json& j) {
    if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string()) {
        Fail(op, "expected null or a reference {\"ref\": \"<id>\"}");
        return false;
    }
    op.text = j["ref"].get<std::string>();
    // The plain form is the starting point; ComponentRef narrows it when the reference also gives
    // an index or a component name.
    op.form = FieldOp::Form::Ref;
    return true;
}

}  // namespace

// Decodes into a local, so a failed check does not touch the live field. T selects both the check
// and the Put overload, and so the slot that Apply reads back.
template <class T>
void JsonFieldReader::Scalar(FieldOp::Kind kind, std::string_view name, T& v) {
    FieldOp op;
    if (const json* j = Take(op, kind, name)) {
        T value{};
        if (std::string problem = CheckContentValue(*j, value); !problem.empty()) {
            Fail(op, std::move(problem));
        } else {
            Put(op, std::move(value));
            op.form = FieldOp::Form::Value;
        }
    }
    Done(op, v);
}

void JsonFieldReader::Value(std::string_view name, bool& v) {
    Scalar(FieldOp::Kind::Bool, name, v);
}
void JsonFieldReader::Value(std::string_view name, int& v) {
    Scalar(FieldOp::Kind::Int, name, v);
}
void JsonFieldReader::Value(std::string_view name, float& v) {
    Scalar(FieldOp::Kind::Float, name, v);
}
void JsonFieldReader::Value(std::string_view name, double& v) {
    Scalar(FieldOp::Kind::Double, name, v);
}
void JsonFieldReader::Value(std::string_view name, std::string& v) {
    Scalar(FieldOp::Kind::String, name, v);
}

void JsonFieldReader::Value(std::string_view name, Vec2& v) {
    FieldOp op;
    if (const json* j = Take(op, FieldOp::Kind::Vec2, name)) {
        if (NumberArray(*j, 2, 2))
            PutFloats(op, *j);
        else
            Fail(op, "expected [x, y]");
    }
    Done(op, v);
}

void JsonFieldReader::Value(std::string_view name, Vec3& v) {
    FieldOp op;
    if (const json* j = Take(op, FieldOp::Kind::Vec3, name)) {
        if (NumberArray(*j, 3, 3))
            PutFloats(op, *j);
        else
            Fail(op, "expected [x, y, z]");
    }
    Done(op, v);
}

// The length picks the meaning: three numbers are Euler degrees, four are a quaternion, scaled to
// unit length so that [0, 0, 0, 2] becomes [0, 0, 0, 1]. The op holds the finished quaternion in
// both cases, so a replay converts nothing.
void JsonFieldReader::Value(std::string_view name, Quat& v) {
    FieldOp op;
    if (const json* j = Take(op, FieldOp::Kind::Quat, name)) {
        if (NumberArray(*j, 3, 3))
            PutQuat(op,
                    Quat::Euler((*j)[0].get<float>(), (*j)[1].get<float>(), (*j)[2].get<float>()));
        else if (NumberArray(*j, 4, 4))
            PutQuat(op, Quat{(*j)[0].get<float>(), (*j)[1].get<float>(), (*j)[2].get<float>(),
                             (*j)[3].get<float>()}
                            .Normalized());
        else
            Fail(op, "expected Euler degrees [x, y, z] or a quaternion [x, y, z, w]");
    }
    Done(op, v);
}

void JsonFieldReader::Value(std::string_view name, Color& v) {
    FieldOp op;
    if (const json* j = Take(op, FieldOp::Kind::Color, name)) {
        if (NumberArray(*j, 3, 4))
            PutFloats(op, *j);
        else
            Fail(op, "expected a colour [r, g, b] or [r, g, b, a]");
    }
    Done(op, v);
}

void JsonFieldReader::Object(std::string_view name, Ref<GameObject>& v) {
    FieldOp op;
    if (const json* j = Take(op, FieldOp::Kind::Object, name)) {
        if (j->is_null())
            op.form = FieldOp::Form::Null;
        else
            RefId(op, *j);
    }
    Done(op, v);
}

void JsonFieldReader::ComponentRef(std::string_view name, ComponentSlot& slot) {
    FieldOp op;
    if (const json* j = Take(op, FieldOp::Kind::ComponentRef, name)) {
        if (j->is_null()) {
            op.form = FieldOp::Form::Null;
        } else if (RefId(op, *j)) {
            // An index wins over a component name when both are given. If neither is present with
            // the right type, the form stays Ref and the first fitting component is used. A
            // negative index wraps to a huge size_t and then fails the range test in Apply.
            if (j->contains("index") && (*j)["index"].is_number_integer()) {
                op.form = FieldOp::Form::RefIndex;
                op.index = (*j)["index"].get<size_t>();
            } else if (j->contains("component") && (*j)["component"].is_string()) {
                op.form = FieldOp::Form::RefComponent;
                op.type = (*j)["component"].get<std::string>();
            }
        }
    }
    Done(op, slot);
}

void JsonFieldReader::Template(std::string_view name, TemplateRef& v) {
    FieldOp op;
    if (const json* j = Take(op, FieldOp::Kind::Template, name)) {
        if (j->is_null()) {
            // The size test refuses extra keys here, because keys inside this object are not
            // tracked and Unused would not report them.
            op.form = FieldOp::Form::Null;
        } else if (!j->is_object() || j->size() != 1 || !j->contains("template") ||
                   !(*j)["template"].is_string()) {
            Fail(op, "expected null or a template {\"template\": \"<name>\"}");
        } else {
            op.form = FieldOp::Form::Name;
            op.text = (*j)["template"].get<std::string>();
        }
    }
    Done(op, v);
}

void JsonFieldReader::Mask(std::string_view name, LayerMask& v) {
    FieldOp op;
    if (const json* j = Take(op, FieldOp::Kind::Mask, name)) {
        if (j->is_object() && j->size() == 1 && j->contains("value")) {
            int bits = 0;
            if (std::string problem = CheckContentValue((*j)["value"], bits); !problem.empty()) {
                Fail(op, std::move(problem));
                // Lengthened so that the issue points at the number inside the mask. Replay
                // matches ops by kind and name, so the changed path does not disturb it.
                op.path += ".value";
            } else {
                op.form = FieldOp::Form::Value;
                op.whole = bits;
            }
        } else if (!j->is_object() || j->size() != 1 || !j->contains("layers") ||
                   !(*j)["layers"].is_array()) {
            Fail(op,
                 "expected a layer mask {\"layers\": [\"<name>\", ...]} or {\"value\": <bits>}");
        } else {
            // Names stay as text until the op is applied, so the bits come from the lookup of
            // whichever reader applies it.
            op.form = FieldOp::Form::Layers;
            const json& names = (*j)["layers"];
            for (size_t i = 0; i < names.size(); ++i) {
                // A bad entry is stored with its path and the loop goes on, which lets Apply
                // report each bad entry in one pass.
                if (names[i].is_string())
                    op.layers.push_back({true, names[i].get<std::string>()});
                else
                    op.layers.push_back({false, fmt::format("{}.layers[{}]", op.path, i)});
            }
        }
    }
    Done(op, v);
}

bool JsonFieldReader::BeginList(std::string_view name, size_t& size) {
    FieldOp op;
    const json* j = Take(op, FieldOp::Kind::BeginList, name);
    if (j) {
        if (!j->is_array()) {
            Fail(op, "expected a list");
        } else {
            op.form = FieldOp::Form::Value;
            op.index = j->size();
            // The frame goes with the Value form: Open then returns true, and the caller's EndList
            // pops it. Take has to run before this push because it reads the parent's frame from
            // the top of the stack.
            stack_.push_back({j, true, 0, {}, op.path});
        }
    }
    bool open = apply_.Open(op);
    // Read before Keep, which may move the op. The caller resizes its vector to this count.
    if (open) size = op.index;
    Keep(op);
    return open;
}

// Lists report no unknown fields, so the op carries just its kind; a replay uses it to confirm
// that it left the list at the same place.
void JsonFieldReader::EndList() {
    stack_.pop_back();
    FieldOp op;
    op.kind = FieldOp::Kind::EndList;
    Keep(op);
}

bool JsonFieldReader::BeginRecord(std::string_view name) {
    FieldOp op;
    const json* j = Take(op, FieldOp::Kind::BeginRecord, name);
    if (j) {
        if (!j->is_object()) {
            Fail(op, "expected a record {...}");
        } else {
            op.form = FieldOp::Form::Value;
            stack_.push_back({j, false, 0, {}, op.path});
        }
    }
    bool open = apply_.Open(op);
    Keep(op);
    return open;
}

void JsonFieldReader::EndRecord() {
    FieldOp op;
    op.kind = FieldOp::Kind::EndRecord;
    // Collected before the pop because it needs the frame. The paths are stored in the op too, so
    // a replay reports the same unknown fields at the same point.
    op.unused = Unused(stack_.back());
    stack_.pop_back();
    apply_.Unused(op.unused);
    Keep(op);
}

// ---- replaying a program ---------------------------------------------------------------------

FieldProgramReader::FieldProgramReader(const FieldProgram& program, IdResolver resolve,
                                       ContentIssue where, std::vector<ContentIssue>& issues)
    : program_(program) {
    apply_.resolve = std::move(resolve);
    apply_.where = std::move(where);
    apply_.issues = &issues;
}

// Hands out the next op if its kind and name fit the visit. The first mismatch is final: if Int
// `a` was recorded and Int `b` is asked for, this and all later visits do nothing, since the
// remaining ops can no longer be paired with fields.
const FieldOp* FieldProgramReader::Next(FieldOp::Kind kind, std::string_view name) {
    if (diverged_) return nullptr;
    if (next_ < program_.ops.size()) {
        const FieldOp& op = program_.ops[next_];
        if (op.kind == kind && op.name == name) {
            ++next_;
            return &op;
        }
    }
    diverged_ = true;
    return nullptr;
}

// False means the visits parted from the program or ops were left over. Fields visited before the
// split have already been written and their issues reported, so a caller cannot treat the
// component as untouched.
bool FieldProgramReader::Finish() {
    if (diverged_ || next_ != program_.ops.size()) return false;
    apply_.Unused(program_.unused);
    return true;
}

// This and the overloads below differ just in the kind they ask for. After a mismatch they leave
// the field as it is.
void FieldProgramReader::Value(std::string_view name, bool& v) {
    if (const FieldOp* op = Next(FieldOp::Kind::Bool, name)) apply_.Apply(*op, v);
}
void FieldProgramReader::Value(std::string_view name, int& v) {
    if (const FieldOp* op = Next(FieldOp::Kind::Int, name)) apply_.Apply(*op, v);
}
void FieldProgramReader::Value(std::string_view name, float& v) {
    if (const FieldOp* op = Next(FieldOp::Kind::Float, name)) apply_.Apply(*op, v);
}
void FieldProgramReader::Value(std::string_view name, double& v) {
    if (const FieldOp* op = Next(FieldOp::Kind::Double, name)) apply_.Apply(*op, v);
}
void FieldProgramReader::Value(std::string_view name, std::string& v) {
    if (const FieldOp* op = Next(FieldOp::Kind::String, name)) apply_.Apply(*op, v);
}
void FieldProgramReader::Value(std::string_view name, Vec2& v) {
    if (const FieldOp* op = Next(FieldOp::Kind::Vec2, name)) apply_.Apply(*op, v);
}
void FieldProgramReader::Value(std::string_view name, Vec3& v) {
    if (const FieldOp* op = Next(FieldOp::Kind::Vec3, name)) apply_.Apply(*op, v);
}
void FieldProgramReader::Value(std::string_view name, Quat& v) {
    if (const FieldOp* op = Next(FieldOp::Kind::Quat, name)) apply_.Apply(*op, v);
}
void FieldProgramReader::Value(std::string_view name, Color& v) {
    if (const FieldOp* op = Next(FieldOp::Kind::Color, name)) apply_.Apply(*op, v);
}
void FieldProgramReader::Object(std::string_view name, Ref<GameObject>& v) {
    if (const FieldOp* op = Next(FieldOp::Kind::Object, name)) apply_.Apply(*op, v);
}
void FieldProgramReader::ComponentRef(std::string_view name, ComponentSlot& slot) {
    if (const FieldOp* op = Next(FieldOp::Kind::ComponentRef, name)) apply_.Apply(*op, slot);
}
void FieldProgramReader::Template(std::string_view name, TemplateRef& v) {
    if (const FieldOp* op = Next(FieldOp::Kind::Template, name)) apply_.Apply(*op, v);
}
void FieldProgramReader::Mask(std::string_view name, LayerMask& v) {
    if (const FieldOp* op = Next(FieldOp::Kind::Mask, name)) apply_.Apply(*op, v);
}
// Open gives the same answer for the stored op as it did during recording, so a list that was
// skipped then is skipped now, and no element or end op is expected for it.
bool FieldProgramReader::BeginList(std::string_view name, size_t& size) {
    const FieldOp* op = Next(FieldOp::Kind::BeginList, name);
    if (!op || !apply_.Open(*op)) return false;
    size = op->index;
    return true;
}
void FieldProgramReader::EndList() {
    // Taken to move past the end op; a list visited with a different number of elements shows up
    // here or at an element as a mismatch.
    Next(FieldOp::Kind::EndList, {});
}
bool FieldProgramReader::BeginRecord(std::string_view name) {
    const FieldOp* op = Next(FieldOp::Kind::BeginRecord, name);
    return op && apply_.Open(*op);
}
void FieldProgramReader::EndRecord() {
    if (const FieldOp* op = Next(FieldOp::Kind::EndRecord, {})) apply_.Unused(op->unused);
}

// ---- writer ----------------------------------------------------------------------------------

JsonFieldWriter::JsonFieldWriter() : root_(json::object()) {}

// Writes into the innermost open container, or the root when none is open. A list ignores the
// name; in a record the name is the key, and a repeated one replaces the earlier value.
void JsonFieldWriter::Put(std::string_view name, json value) {
    json& target = stack_.empty() ? root_ : stack_.back();
    if (target.is_array())
        target.push_back(std::move(value));
    else
        target[std::string(name)] = std::move(value);
}

// A target with instance id 42 is written as {"ref": "#42"}. Instance ids are unique within a run,
// so the text identifies an object for that run.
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
    // Counts positions in the same full component list that the RefIndex form uses, so with two
    // components of one type the right one is found again.
    size_t index = 0;
    for (; index < o.components().size(); ++index)
        if (o.components()[index].get() == c) break;
    Put(name, json{{"ref", fmt::format("#{}", o.instanceId())}, {"index", index}});
}

void JsonFieldWriter::Template(std::string_view name, TemplateRef& v) {
    // An empty name is written as null, which the reader turns back into an empty name.
    Put(name, v.empty() ? json(nullptr) : json{{"template", v.name}});
}

void JsonFieldWriter::Mask(std::string_view name, LayerMask& v) {
    // Raw bits can be read back without a layer lookup.
    Put(name, json{{"value", v.value}});
}

// The list is built on the stack and joins its parent in EndList, so its name waits in names_; the
// two stacks must grow and shrink together. The size is left alone, which makes the caller's
// resize keep the field as it is.
bool JsonFieldWriter::BeginList(std::string_view name, size_t&) {
    names_.emplace_back(name);
    stack_.push_back(json::array());
    return true;
}

void JsonFieldWriter::EndList() {
    json done = std::move(stack_.back());
    // Popped before Put, which writes to the top of the stack: by then that must be the parent,
    // not the finished container.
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
    // The steps are the same for a record, because Put looks at the parent's type and not at that
    // of the value being closed.
    EndList();
}

}  // namespace platform
