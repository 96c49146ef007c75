// multiplier_zones.h: the victory multiplier's zones, read from its sweep clip: every event of
// the clip calling "MultiplierEvent" is a zone, its int the zone's value (a whole multiple from
// 1 to 100), in clip order. One reader for the runtime and `sniper content check`; problems name
// the clip file and the event.
#pragma once

#include <string>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/engine/content_error.h"

namespace game::rewards {

inline constexpr int kMaxZoneValue = 100;

/// The zone values of `clip` (file `file`); a clip without zones or a value out of range goes
/// to `issues`, and the values out of range are left out.
std::vector<int> ReadMultiplierZones(const platform::AnimationClipData& clip,
                                     const std::string& file,
                                     std::vector<platform::ContentIssue>& issues);

}  // namespace game::rewards
