// perk_offers.h: which missions offer perk bullets, and how (content/rewards/perk_offers.json).
//
// File format:
//
//   {"offers": [{"level": 4, "offer": "free"}],
//    "rewarded": {"from": 6, "every": 2}}
//
// A level listed in "offers" gets its own offer ("free", "rewarded" or "none"); any other level
// is offered the rewarded perks from "from" on, every "every" levels (6, 8, 10, ...), and nothing
// below. One reader serves the runtime and `sniper content check`; every problem names the file
// and the field. A file that cannot be read offers no perks at all (the mission goes on).
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/content_error.h"
#include "platform/engine/engine_module.h"

namespace game::rewards {

/// What a mission's start offers.
enum class PerkOffer { None, Free, Rewarded };

struct PerkOffers {
    /// Levels with an offer of their own.
    std::map<int, PerkOffer> levels;
    /// The first level of the rewarded run (0: no rewarded run) and its step.
    int rewardedFrom = 0;
    int rewardedEvery = 1;

    /// The offer at the start of level `level` (the stored "SS_MN").
    PerkOffer OfferFor(int level) const;
};

/// The shipped file under `contentDir`.
std::filesystem::path PerkOffersPath(const std::filesystem::path& contentDir);

/// Reads a perk-offer file; every problem goes to `issues` (nullopt when it is unusable).
std::optional<PerkOffers> ReadPerkOffers(const std::filesystem::path& file,
                                         std::vector<platform::ContentIssue>& issues);
/// ReadPerkOffers on a parsed document of file `file`.
std::optional<PerkOffers> ParsePerkOffers(const nlohmann::json& doc, const std::string& file,
                                          std::vector<platform::ContentIssue>& issues);

/// The run's perk offers, read once on first use.
class PerkOfferTable : public platform::EngineModule {
public:
    explicit PerkOfferTable(platform::Engine& engine) : EngineModule(engine) {}
    static PerkOfferTable& Of(platform::Engine& engine);

    /// The offers; with a broken file (its problems logged once) no level offers anything.
    const PerkOffers& Get();

private:
    std::optional<PerkOffers> offers_;
};

}  // namespace game::rewards
