// haptics.h: the haptics module: plays vibration patterns and records each with its time, for
// the window to show and tests to read.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string_view>

#include "platform/engine/engine_module.h"

namespace platform {

enum class HapticType {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
};
inline constexpr int kHapticTypeCount = 9;

std::string_view HapticName(HapticType type);

struct HapticEvent {
    HapticType type;
    /// Unscaled seconds since the engine started.
    double time = 0;
    int64_t frame = 0;
};

class Haptics final : public EngineModule {
public:
    explicit Haptics(Engine& engine) : EngineModule(engine) {}

    /// Recent events kept in `recent()`; counts cover the whole run.
    static constexpr size_t kKeep = 256;

    void Play(HapticType type);
    void SoftImpact() { Play(HapticType::SoftImpact); }
    void MediumImpact() { Play(HapticType::MediumImpact); }
    void Selection() { Play(HapticType::Selection); }
    void Warning() { Play(HapticType::Warning); }

    /// The last kKeep events, oldest first.
    const std::deque<HapticEvent>& recent() const { return recent_; }
    int count(HapticType type) const { return counts_[static_cast<size_t>(type)]; }
    int total() const { return total_; }
    void Clear();

    /// Called on every event (the window's display).
    std::function<void(const HapticEvent&)> onPlay;

private:
    std::deque<HapticEvent> recent_;
    std::array<int, kHapticTypeCount> counts_{};
    int total_ = 0;
};

}  // namespace platform
