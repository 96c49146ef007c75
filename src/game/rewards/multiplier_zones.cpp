/*
 * Walks a clip's events in order and collects the zone values, reporting a bad one and going on
 * with the rest.
 */
#include "game/rewards/multiplier_zones.h"

#include <fmt/format.h>

namespace game::rewards {

std::vector<int> ReadMultiplierZones(const platform::AnimationClipData& clip,
                                     const std::string& file,
                                     std::vector<platform::ContentIssue>& issues) {
    std::vector<int> zones;
    bool any = false;
    for (size_t i = 0; i < clip.events.size(); ++i) {
        const platform::AnimationEvent& event = clip.events[i];
        if (event.function != "MultiplierEvent") continue;
        // Set before the range check, so a clip whose one zone is 0 gets the range problem but not
        // the message about missing events.
        any = true;
        if (event.intParameter < 1 || event.intParameter > kMaxZoneValue) {
            // The index counts all the clip's events, not just the zones.
            issues.push_back({file, "", fmt::format("events[{}].int", i),
                              fmt::format("expected a whole number from 1 to {}", kMaxZoneValue)});
            continue;
        }
        zones.push_back(event.intParameter);
    }
    if (!any)
        issues.push_back({file, "", "events", "a multiplier sweep needs MultiplierEvent events"});
    return zones;
}

}  // namespace game::rewards
