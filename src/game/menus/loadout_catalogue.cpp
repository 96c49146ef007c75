/*
 * Turns a catalogue JSON file into item lists, with button types, videos and scope sprites in
 * parallel lists, plus the try packs, and caches the outcome under the catalogue's name. A lookup
 * checks the name, reads the file and keeps the table only if no issue was recorded; otherwise the
 * issues are logged and null is cached. Reading goes on past a bad record, so one load can report
 * several problems. Guns and bullets must be read before the try packs, whose index ranges and
 * materials come from them.
 */
#include "game/menus/loadout_catalogue.h"

#include <fmt/format.h>

#include "platform/engine/content_reader.h"
#include "platform/engine/engine.h"

namespace game::menus {

namespace {

using platform::ContentNode;
namespace words = platform::content_words;

// Bounds explicit IDs as well as prices, and fits in a 32-bit int.
constexpr int kMaxPrice = 1'000'000'000;
constexpr int kMaxVideos = 1000;

BtnType ButtonType(const ContentNode& record) {
    // This is the value returned whenever Enum leaves the variable unwritten.
    BtnType type = BtnType::CoinPurchase;
    record.Enum(
        "IsIAP", type,
        {platform::ContentName<BtnType>{"CoinPurchase", BtnType::CoinPurchase},
         platform::ContentName<BtnType>{"DailyRewardPurchase", BtnType::DailyRewardPurchase}});
    return type;
}

ItemData Videos(const ContentNode& record) {
    ItemData out;
    auto video = record.ChildObject("video");
    // A record without a video still yields a default entry, which keeps the video list as long as
    // its item list.
    if (!video) return out;
    if (!video->Object({"Name", "isTryWeapon", "UnlockyVideo", "VideoCOunt"})) return out;
    video->Bool("isTryWeapon", out.isTryWeapon);
    video->Bool("UnlockyVideo", out.UnlockyVideo);
    // UnlockyVideo is read first because it sets the rules for the other fields. When true, the
    // name must be present and not empty and the count must lie in 1 to 1000; when false, both may
    // be left out and a count of 0 is accepted.
    if (out.UnlockyVideo) video->Require({"Name", "VideoCOunt"});
    video->String("Name", out.Name, /*allowEmpty=*/!out.UnlockyVideo);
    video->Int("VideoCOunt", out.VideoCOunt, out.UnlockyVideo ? 1 : 0, kMaxVideos);
    return out;
}

void Accessories(const ContentNode& record, OutfitPreset& o) {
    // The order must match kOutfitAccessories, because a name's position there picks the pointer
    // here: a name found at position 2 sets Glasses. The assertion below compares only the
    // lengths, so a reordering of either list compiles unnoticed.
    bool* flags[] = {&o.GasMask,      &o.FaceMask,  &o.Glasses,  &o.MaskSquare, &o.MaskCircle,
                     &o.MaskTriangle, &o.JokerMask, &o.LipsMask, &o.SkullMask,  &o.SmileSkullMask};
    static_assert(std::size(flags) == std::size(kOutfitAccessories));
    for (const ContentNode& item : record.List("accessories")) {
        int k = -1;
        item.AsEnum(
            k,
            [](const std::string& name, int& out) {
                for (size_t i = 0; i < std::size(kOutfitAccessories); ++i)
                    if (name == kOutfitAccessories[i]) {
                        out = static_cast<int>(i);
                        return true;
                    }
                return false;
            },
            "the ten face accessories (GasMask, FaceMask, Glasses, ...)");
        // An unknown name leaves k at -1 and sets no flag; a repeated name just sets the same flag
        // again.
        if (k >= 0) *flags[k] = true;
    }
}

/// The records of the list `key`: reports a missing or empty list.
std::vector<ContentNode> Records(const ContentNode& root, std::string_view key) {
    std::vector<ContentNode> items = root.List(key);
    // Only a key that is present and holds an array gets this message. A missing key is left to
    // the Require call in ReadCatalogue.
    if (root.Has(key) && items.empty() && root.Child(key)->value().is_array())
        root.Issue(key, std::string(words::kNotEmpty));
    return items;
}

LoadoutCatalogue ReadCatalogue(const ContentNode& root) {
    LoadoutCatalogue c;
    if (!root.Object({"outfits", "guns", "bullets", "tryPacks"})) return c;
    root.Require({"outfits", "guns", "bullets", "tryPacks"});
    for (const ContentNode& record : Records(root, "outfits")) {
        OutfitPreset o;
        // The size is taken before the push, so the ID starts as the record's position: 2 for the
        // third outfit. An explicit ID may differ from that position.
        o.ID = static_cast<int>(c.outfits.size());
        if (record.Object({"name", "ID", "Price", "OutfitMat", "accessories", "IsIAP"})) {
            record.Require({"name", "Price", "OutfitMat"});
            record.String("name", o.name, false);
            record.Int("ID", o.ID, 0, kMaxPrice);
            record.Int("Price", o.Price, 0, kMaxPrice);
            record.String("OutfitMat", o.OutfitMat.assetName, false);
            Accessories(record, o);
        }
        // The pushes stand outside the check, so a malformed record still takes its slot and later
        // records keep their indices.
        c.outfitButtons.push_back(ButtonType(record));
        c.outfits.push_back(std::move(o));
    }
    for (const ContentNode& record : Records(root, "guns")) {
        GunPresets g;
        g.ID = static_cast<int>(c.guns.size());
        platform::Sprite scope;
        if (record.Object({"name", "ID", "Price", "GunMat", "VFXEffectId", "WeaponSound",
                           "ScopeSprite", "IsIAP", "video"})) {
            record.Require({"name", "Price", "GunMat", "WeaponSound", "ScopeSprite"});
            record.String("name", g.name, false);
            record.Int("ID", g.ID, 0, kMaxPrice);
            record.Int("Price", g.Price, 0, kMaxPrice);
            record.String("GunMat", g.GunMat.assetName, false);
            record.Int("VFXEffectId", g.VFXEffectId, -1, 1000);
            record.String("WeaponSound", g.WeaponSound.assetName, false);
            record.String("ScopeSprite", scope.assetName, false);
        }
        // All four gun lists grow by one per record; a push skipped in one of them would pair
        // later guns with the wrong button, video or scope.
        c.gunButtons.push_back(ButtonType(record));
        c.gunVideos.push_back(Videos(record));
        c.scopeSprites.push_back(std::move(scope));
        c.guns.push_back(std::move(g));
    }
    for (const ContentNode& record : Records(root, "bullets")) {
        BulletPresets b;
        b.ID = static_cast<int>(c.bullets.size());
        if (record.Object({"name", "ID", "Price", "BulletMat", "IsIAP", "video"})) {
            record.Require({"name", "Price", "BulletMat"});
            record.String("name", b.name, false);
            record.Int("ID", b.ID, 0, kMaxPrice);
            record.Int("Price", b.Price, 0, kMaxPrice);
            record.String("BulletMat", b.BulletMat.assetName, false);
        }
        c.bulletButtons.push_back(ButtonType(record));
        c.bulletVideos.push_back(Videos(record));
        c.bullets.push_back(std::move(b));
    }
    // Read without Records, so an empty array is accepted here, unlike for the three item lists,
    // though the key itself is still required.
    for (const ContentNode& record : root.List("tryPacks")) {
        PackData p;
        if (record.Object({"Name", "GunID", "BulletID"})) {
            record.Require({"Name", "GunID", "BulletID"});
            record.String("Name", p.Name, false);
            // A pack names items of this catalogue: its indices go to the store as trials.
            record.Int("GunID", p.GunID, 0, static_cast<int>(c.guns.size()) - 1);
            // With 5 bullets the upper bound is 4; with none it is -1, below the lower bound of 0,
            // so no index can fit.
            record.Int("BulletID", p.BulletID, 0, static_cast<int>(c.bullets.size()) - 1);
        }
        // The index is tested again because reading continues after a failed field, and indexing
        // the list with a bad value would be undefined behaviour.
        if (IsItemIndex(p.GunID, c.guns.size())) p.GunMat = c.guns[p.GunID].GunMat;
        if (IsItemIndex(p.BulletID, c.bullets.size()))
            p.BulletMat = c.bullets[p.BulletID].BulletMat;
        c.tryPacks.push_back(std::move(p));
    }
    return c;
}

}  // namespace

// The name "winter" gives catalogues/winter.json under the content folder. The name is joined as
// it stands, so the caller has to check it first, as Get does.
std::filesystem::path CataloguePath(const std::filesystem::path& contentDir,
                                    std::string_view name) {
    return contentDir / "catalogues" / (std::string(name) + ".json");
}

std::optional<LoadoutCatalogue> ReadLoadoutCatalogue(const std::filesystem::path& file,
                                                     std::vector<platform::ContentIssue>& issues) {
    auto doc = platform::ReadJsonFile(file, issues);
    if (!doc) return std::nullopt;
    ContentNode root(*doc, file.string(), issues);
    // A returned catalogue may still be incomplete, since field problems go only into the issues
    // list; callers must check that list too.
    return ReadCatalogue(root);
}

LoadoutCatalogues& LoadoutCatalogues::Of(platform::Engine& engine) {
    return engine.Module<LoadoutCatalogues>();
}

const LoadoutCatalogue* LoadoutCatalogues::Get(std::string_view name) {
    auto it = loaded_.find(name);
    // A cached null is returned as well, so a catalogue that failed is not read or logged again.
    if (it != loaded_.end()) return it->second.get();
    std::vector<platform::ContentIssue> issues;
    // Names are content ids, never paths: a name that could leave the folder is refused.
    std::unique_ptr<LoadoutCatalogue> table;
    if (name.empty() || name.find_first_of("/\\") != std::string_view::npos || name == "." ||
        name == "..") {
        issues.push_back({std::string(name), "", "", "is not a catalogue name"});
    } else if (auto read =
                   ReadLoadoutCatalogue(CataloguePath(engine().config().contentDir, name), issues);
               read && issues.empty()) {
        // Reached only when the file was read with no issue at all, so one bad field rejects the
        // whole table and callers do not get a partly filled one.
        table = std::make_unique<LoadoutCatalogue>(std::move(*read));
    }
    for (auto& issue : issues)
        engine().log().Error(issue.ToString());
    // The pointer is taken before the move empties the local owner. Moving the unique_ptr does not
    // move the catalogue itself, so the address stays valid in the cache.
    const LoadoutCatalogue* result = table.get();
    loaded_.emplace(std::string(name), std::move(table));
    return result;
}

}  // namespace game::menus
