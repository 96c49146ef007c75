/*
 * Resolves a dotted path against a component's Fields() list and reads or writes the one number it
 * names. Both entry points give the component a visitor holding the split path. The visitor enters
 * a record only when its name is the next path part, then touches the first field that matches
 * what is left. From then on found_ blocks further matches, and it tells the caller whether there
 * was a hit. The path parts are views, so the path's text must stay alive for the whole call.
 */
#include "platform/animation/float_field.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/component.h"

namespace platform {
namespace {

// The result has at least one part: an empty path gives one empty part, and a trailing dot gives
// an empty last part.
std::vector<std::string_view> Split(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        size_t dot = path.find('.', start);
        // On the last part dot is npos; npos - start is still at least the remaining length, and
        // substr cuts the count to the end of the text.
        parts.push_back(path.substr(start, dot - start));
        if (dot == std::string_view::npos) return parts;
        start = dot + 1;
    }
}

// Walks the field list to the one field at `path`; reads it into `value` or writes `value`.
class FloatFieldAccess final : public FieldVisitor {
public:
    FloatFieldAccess(std::string_view path, bool write, float value)
        : parts_(Split(path)), write_(write), value_(value) {}
    bool found() const { return found_; }
    float value() const { return value_; }

    void Value(std::string_view name, bool& v) override {
        if (Leaf(name)) Access(v);
    }
    void Value(std::string_view name, int& v) override {
        if (Leaf(name)) Access(v);
    }
    void Value(std::string_view name, float& v) override {
        if (Leaf(name)) Access(v);
    }
    void Value(std::string_view name, double& v) override {
        if (Leaf(name)) Access(v);
    }
    void Value(std::string_view, std::string&) override {}
    void Value(std::string_view name, Vec2& v) override {
        if (!Branch(name)) return;
        // Branch() has made sure that depth_ + 1 is the last index. An unknown letter such as "w"
        // matches no line below and leaves found_ false.
        std::string_view c = parts_[depth_ + 1];
        if (c == "x") Access(v.x);
        if (c == "y") Access(v.y);
    }
    void Value(std::string_view name, Vec3& v) override {
        if (!Branch(name)) return;
        std::string_view c = parts_[depth_ + 1];
        if (c == "x") Access(v.x);
        if (c == "y") Access(v.y);
        if (c == "z") Access(v.z);
    }
    void Value(std::string_view, Quat&) override {}
    void Value(std::string_view name, Color& v) override {
        if (!Branch(name)) return;
        std::string_view c = parts_[depth_ + 1];
        if (c == "r") Access(v.r);
        if (c == "g") Access(v.g);
        if (c == "b") Access(v.b);
        if (c == "a") Access(v.a);
    }
    void Object(std::string_view, Ref<GameObject>&) override {}
    void ComponentRef(std::string_view, ComponentSlot&) override {}
    // Lists are refused, so no path can reach an element of one.
    bool BeginList(std::string_view, size_t&) override { return false; }
    void EndList() override {}
    // Only the record on the path is entered, so the depth is also the open-record count.
    bool BeginRecord(std::string_view name) override {
        // A record that is the path's last part is refused, as it is no number itself. For
        // "shape.radius" at depth 0, 0 + 1 < 2 and "shape" matches, so depth_ becomes 1 and Leaf()
        // then looks for "radius".
        if (found_ || depth_ + 1 >= parts_.size() || name != parts_[depth_]) return false;
        ++depth_;
        return true;
    }
    void EndRecord() override { --depth_; }

private:
    // The field is the path's last part at the current record level.
    bool Leaf(std::string_view name) const {
        return !found_ && depth_ + 1 == parts_.size() && name == parts_[depth_];
    }
    // The field is the path's last-but-one part: a vector or colour whose component is last.
    bool Branch(std::string_view name) const {
        return !found_ && depth_ + 2 == parts_.size() && name == parts_[depth_];
    }
    void Access(float& v) {
        found_ = true;
        if (write_)
            v = value_;
        else
            value_ = v;
    }
    void Access(double& v) {
        found_ = true;
        if (write_)
            v = value_;
        else
            value_ = static_cast<float>(v);
    }
    void Access(int& v) {
        found_ = true;
        // lround takes halves away from zero, so 2.5 gives 3 and -2.5 gives -3; a bare cast would
        // cut 2.9 to 2.
        if (write_)
            v = static_cast<int>(std::lround(value_));
        else
            value_ = static_cast<float>(v);
    }
    void Access(bool& v) {
        found_ = true;
        if (write_)
            v = value_ > 0.5f;
        else
            value_ = v ? 1.f : 0.f;
    }

    std::vector<std::string_view> parts_;
    bool write_;
    float value_;
    bool found_ = false;
    size_t depth_ = 0;  // records entered along the path
};

}  // namespace

bool SetFloatField(Component& component, std::string_view fieldPath, float value) {
    FloatFieldAccess access(fieldPath, true, value);
    component.Fields(access);
    return access.found();
}

std::optional<float> GetFloatField(Component& component, std::string_view fieldPath) {
    // The 0 only fills the constructor's argument; it is not returned, because found() is checked
    // first.
    FloatFieldAccess access(fieldPath, false, 0);
    component.Fields(access);
    if (!access.found()) return std::nullopt;
    return access.value();
}

}  // namespace platform
