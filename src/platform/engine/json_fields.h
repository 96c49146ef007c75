// json_fields.h: the FieldVisitors that read component fields from JSON and write them back.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/content_error.h"
#include "platform/engine/field_program.h"
#include "platform/engine/fields.h"

namespace platform {

/// Sets fields from a JSON object; reports unknown, mistyped and dangling fields as issues and
/// leaves those fields at their defaults.
class JsonFieldReader final : public FieldVisitor {
public:
    JsonFieldReader(const nlohmann::json& fields, IdResolver resolve, ContentIssue where,
                    std::vector<ContentIssue>& issues);
    /// Reports every key that no field consumed. Call after visiting.
    void Finish();
    /// Template fields naming a template that `check` denies are reported (unchecked without).
    void SetTemplateCheck(TemplateCheck check) { apply_.templateCheck = std::move(check); }
    /// Resolves layer names in masks (without it, every name is unknown).
    void SetLayerLookup(LayerLookup lookup) { apply_.layerLookup = std::move(lookup); }
    /// Also writes every answer to `program` (which must outlive the reading), for replays.
    void Record(FieldProgram* program) { program_ = program; }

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
    struct Frame {
        const nlohmann::json* node;
        bool list;
        size_t next = 0;
        std::set<std::string, std::less<>> used;
        std::string path;
    };
    /// The step for a visit: its key found (or not), `op.path` set; nullptr when absent.
    const nlohmann::json* Take(FieldOp& op, FieldOp::Kind kind, std::string_view name);
    template <class T>
    void Scalar(FieldOp::Kind kind, std::string_view name, T& v);
    /// Applies `op` to `v` and keeps it when recording.
    template <class T>
    void Done(FieldOp& op, T& v);
    void Keep(FieldOp& op);
    std::vector<std::string> Unused(const Frame& f) const;

    detail::FieldOpApplier apply_;
    std::vector<Frame> stack_;
    FieldProgram* program_ = nullptr;
};

/// Writes fields to JSON; references become {"ref": "#<instanceId>"} with "index" of the
/// component on its object, templates {"template": "<name>"}.
class JsonFieldWriter final : public FieldVisitor {
public:
    JsonFieldWriter();
    nlohmann::json Result() { return std::move(root_); }

    void Value(std::string_view name, bool& v) override { Put(name, v); }
    void Value(std::string_view name, int& v) override { Put(name, v); }
    void Value(std::string_view name, float& v) override { Put(name, v); }
    void Value(std::string_view name, double& v) override { Put(name, v); }
    void Value(std::string_view name, std::string& v) override { Put(name, v); }
    void Value(std::string_view name, Vec2& v) override {
        Put(name, nlohmann::json::array({v.x, v.y}));
    }
    void Value(std::string_view name, Vec3& v) override {
        Put(name, nlohmann::json::array({v.x, v.y, v.z}));
    }
    void Value(std::string_view name, Quat& v) override {
        Put(name, nlohmann::json::array({v.x, v.y, v.z, v.w}));
    }
    void Value(std::string_view name, Color& v) override {
        Put(name, nlohmann::json::array({v.r, v.g, v.b, v.a}));
    }
    void Object(std::string_view name, Ref<GameObject>& v) override;
    void ComponentRef(std::string_view name, ComponentSlot& slot) override;
    void Template(std::string_view name, TemplateRef& v) override;
    void Mask(std::string_view name, LayerMask& v) override;
    bool BeginList(std::string_view name, size_t& size) override;
    void EndList() override;
    bool BeginRecord(std::string_view name) override;
    void EndRecord() override;

private:
    void Put(std::string_view name, nlohmann::json value);
    nlohmann::json root_;
    std::vector<nlohmann::json> stack_;
    std::vector<std::string> names_;
};

}  // namespace platform
