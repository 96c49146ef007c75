#include "platform/haptics/haptics.h"

#include "platform/engine/engine.h"

namespace platform {

std::string_view HapticName(HapticType type) {
    static constexpr std::string_view kNames[kHapticTypeCount] = {
        "Selection",    "Success",     "Warning",     "Failure",    "LightImpact",
        "MediumImpact", "HeavyImpact", "RigidImpact", "SoftImpact",
    };
    auto i = static_cast<size_t>(type);
    return i < kHapticTypeCount ? kNames[i] : "?";
}

void Haptics::Play(HapticType type) {
    HapticEvent e{type, engine().time().unscaledTime(), engine().time().frameCount()};
    recent_.push_back(e);
    if (recent_.size() > kKeep) recent_.pop_front();
    ++counts_[static_cast<size_t>(type)];
    ++total_;
    if (onPlay) onPlay(e);
}

void Haptics::Clear() {
    recent_.clear();
    counts_.fill(0);
    total_ = 0;
}

}  // namespace platform
