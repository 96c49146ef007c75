// animation_library.h: the engine module that loads animation clips and animator controllers
// from content/ on first use and keeps them for the run.
//
// Problems are ContentIssues naming the file and the field ("layers[0].transitions[2].to"); the
// strict calls throw them as ContentError, the lenient ones log them once and give nullptr, so a
// broken asset silences one animation instead of stopping the frame.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/animation/animation_clip.h"
#include "platform/animation/animator_controller.h"
#include "platform/engine/content_error.h"
#include "platform/engine/engine_module.h"

namespace platform {

/// Parses a clip; issues go to `issues` (the result is usable whenever `issues` stays empty).
AnimationClipData ParseAnimationClip(const nlohmann::json& j, const std::string& file,
                                     std::vector<ContentIssue>& issues);
AnimatorControllerData ParseAnimatorController(const nlohmann::json& j, const std::string& file,
                                               std::vector<ContentIssue>& issues);

class AnimationLibrary : public EngineModule {
public:
    explicit AnimationLibrary(Engine& engine) : EngineModule(engine) {}

    /// content/animations/<name>.json; throws ContentError.
    const AnimationClipData& Clip(std::string_view name);
    /// content/animators/<name>.json; throws ContentError.
    const AnimatorControllerData& Controller(std::string_view name);
    /// Like Clip/Controller, but logs the problem once and gives nullptr.
    const AnimationClipData* FindClip(std::string_view name);
    const AnimatorControllerData* FindController(std::string_view name);

    /// Counts the clips and controllers defined in code: a holder of a record it was given asks
    /// again when this changes.
    uint64_t generation() const { return generation_; }

    /// Adds or replaces a clip made in code.
    void DefineClip(AnimationClipData clip);
    void DefineController(AnimatorControllerData controller);

    std::filesystem::path ClipPath(std::string_view name) const;
    std::filesystem::path ControllerPath(std::string_view name) const;

private:
    template <class T>
    struct Entry {
        std::unique_ptr<T> value;
        std::unique_ptr<ContentError> error;
    };
    std::map<std::string, Entry<AnimationClipData>, std::less<>> clips_;
    std::map<std::string, Entry<AnimatorControllerData>, std::less<>> controllers_;
    uint64_t generation_ = 0;
};

}  // namespace platform
