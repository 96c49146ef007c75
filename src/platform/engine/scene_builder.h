// scene_builder.h: turns the "objects" list of a scene or template file into live objects.
//
// Object entry: {"id": "rig", "name": "Player", "tag": "Player", "layer": "Player" (a name from
//   physics/layers.json, or the number 0..31), "active": true,
//   "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//   "parent": "<id>", "components": [{"type": "GameManager", "fields": {...}}]}
// or a template copy: {"id": "rig", "template": "PlayerRig", "parent": ..., "position": ...};
// the template's own ids are reachable as "rig/<id>".
// Field values: numbers, booleans, strings, [x, y, z] vectors, [r, g, b, a] colours, lists, records
// as objects, references {"ref": "<id>"} (object) or {"ref": "<id>", "component": "Type"},
// templates {"template": "<name>"} and layer masks {"layers": ["Enemy", "Environment"]}.
// Building happens in passes (create, parent, fields, activate), so references may point forward
// and every Awake sees its fields set.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/content_reader.h"
#include "platform/engine/game_object.h"

namespace platform {

class Engine;
struct CompiledObjects;

struct BuildOptions {
    SceneHandle scene;
    /// Roots of the built hierarchy are placed under this transform.
    Transform* parent = nullptr;
    /// World pose given to every root before activation.
    std::optional<Vec3> position;
    std::optional<Quat> rotation;
    /// Run Awake/OnEnable after building (off for content checks).
    bool activate = true;
    /// Most objects the build makes, template copies included (content files); a copy of live
    /// objects takes them all.
    size_t maxObjects = kContentMaxObjects;
    /// Resolves ids that are not in the file ("#<instanceId>" for live objects when copying).
    std::function<GameObject*(std::string_view id)> externalResolver;
};

struct BuildResult {
    std::vector<GameObject*> roots;
    std::unordered_map<std::string, GameObject*> byId;
    std::vector<ContentIssue> issues;
};

/// Builds `objects` (a JSON array) from `file`; problems are collected, never thrown, and the
/// faulty object, component or field is skipped.
BuildResult BuildObjects(Engine& engine, const nlohmann::json& objects, std::string_view file,
                         const BuildOptions& options);
/// The same from a compiled list (compiled_objects.h): the same objects and problems.
BuildResult BuildCompiledObjects(Engine& engine, const CompiledObjects& objects,
                                 std::string_view file, const BuildOptions& options);

/// Serialises a live hierarchy to the "objects" format, with references as "#<instanceId>".
nlohmann::json DumpHierarchy(GameObject& root);

}  // namespace platform
