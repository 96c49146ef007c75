/*
 * Reads the perk-offer file and answers which offer a level gets. The parser reports each problem
 * it meets and withholds the result if there was one, so OfferFor does not work on half-valid data
 * from a file. PerkOfferTable keeps the outcome for the run, with an empty set of offers standing
 * in for a failed read.
 */
#include "game/rewards/perk_offers.h"

#include "platform/core/log.h"
#include "platform/engine/content_reader.h"
#include "platform/engine/engine.h"

namespace game::rewards {

PerkOffer PerkOffers::OfferFor(int level) const {
    // A level's own entry wins over the rewarded run, even when it says "none"; that is how a
    // single level is taken out of the run.
    if (auto it = levels.find(level); it != levels.end()) return it->second;
    // With from 6 and every 2, level 10 gives (10 - 6) % 2 = 0 and is rewarded, while level 9
    // gives 1 and gets nothing. The step must not be 0, which the parser's minimum of 1 ensures.
    if (rewardedFrom > 0 && level >= rewardedFrom && (level - rewardedFrom) % rewardedEvery == 0)
        return PerkOffer::Rewarded;
    return PerkOffer::None;
}

std::filesystem::path PerkOffersPath(const std::filesystem::path& contentDir) {
    return contentDir / "rewards" / "perk_offers.json";
}

std::optional<PerkOffers> ReadPerkOffers(const std::filesystem::path& file,
                                         std::vector<platform::ContentIssue>& issues) {
    auto doc = platform::ReadJsonFile(file, issues);
    if (!doc) return std::nullopt;
    return ParsePerkOffers(*doc, file.string(), issues);
}

std::optional<PerkOffers> ParsePerkOffers(const nlohmann::json& doc, const std::string& file,
                                          std::vector<platform::ContentIssue>& issues) {
    // The caller's list may already hold problems from other files, so success is judged by growth
    // and not by emptiness.
    const size_t before = issues.size();
    platform::ContentNode root(doc, file, issues);
    if (!root.Object({"offers", "rewarded"})) return std::nullopt;
    PerkOffers offers;
    for (const platform::ContentNode& entry : root.List("offers")) {
        // A bad entry is skipped rather than ending the parse, so one pass can report the problems
        // of later entries too.
        if (!entry.Object({"level", "offer"}) || !entry.Require({"level", "offer"})) continue;
        int level = 0;
        PerkOffer offer = PerkOffer::None;
        if (!entry.Int("level", level, 1, 100000)) continue;
        if (!entry.Enum("offer", offer,
                        {{"none", PerkOffer::None},
                         {"free", PerkOffer::Free},
                         {"rewarded", PerkOffer::Rewarded}}))
            continue;
        if (!offers.levels.emplace(level, offer).second)
            entry.Issue("level", "level " + std::to_string(level) + " is listed twice");
    }
    if (auto rewarded = root.ChildObject("rewarded")) {
        if (rewarded->Object({"from", "every"}) && rewarded->Require({"from", "every"})) {
            rewarded->Int("from", offers.rewardedFrom, 1, 100000);
            rewarded->Int("every", offers.rewardedEvery, 1, 1000);
        }
    }
    if (issues.size() != before) return std::nullopt;
    return offers;
}

PerkOfferTable& PerkOfferTable::Of(platform::Engine& engine) {
    return engine.Module<PerkOfferTable>();
}

const PerkOffers& PerkOfferTable::Get() {
    if (offers_) return *offers_;
    std::vector<platform::ContentIssue> issues;
    auto read = ReadPerkOffers(PerkOffersPath(engine().config().contentDir), issues);
    for (auto& issue : issues)
        engine().log().Error(issue.ToString());
    // Storing empty offers after a failed read also marks the file as read, so later calls neither
    // retry it nor log its problems again.
    offers_ = read ? std::move(*read) : PerkOffers{};
    return *offers_;
}

}  // namespace game::rewards
