/*
 * Records each played haptic in a bounded history and in running counts, then passes it to the
 * onPlay callback.
 */
#include "platform/haptics/haptics.h"

#include "platform/core/enum_names.h"
#include "platform/engine/engine.h"

namespace platform {

namespace {

// A new type needs a row here and a higher kHapticTypeCount, because counts_ is indexed by the
// enum value.
constexpr EnumNames<HapticType, 9> kHapticNames = {{
    {HapticType::Selection, "Selection"},
    {HapticType::Success, "Success"},
    {HapticType::Warning, "Warning"},
    {HapticType::Failure, "Failure"},
    {HapticType::LightImpact, "LightImpact"},
    {HapticType::MediumImpact, "MediumImpact"},
    {HapticType::HeavyImpact, "HeavyImpact"},
    {HapticType::RigidImpact, "RigidImpact"},
    {HapticType::SoftImpact, "SoftImpact"},
}};

}  // namespace

std::string_view HapticName(HapticType type) {
    return NameIn(kHapticNames, type);
}

void Haptics::Play(HapticType type) {
    HapticEvent e{type, engine().time().unscaledTime(), engine().time().frameCount()};
    recent_.push_back(e);
    // One event is added per call, so dropping one is enough to stay at kKeep.
    if (recent_.size() > kKeep) recent_.pop_front();
    ++counts_[static_cast<size_t>(type)];
    ++total_;
    // Called last, so the callback finds the event already in recent() and the counts.
    if (onPlay) onPlay(e);
}

// onPlay stays set.
void Haptics::Clear() {
    recent_.clear();
    counts_.fill(0);
    total_ = 0;
}

}  // namespace platform
