// loadout_catalogue.h: the one table of outfits, guns, bullets and try packs that the main menu's
// shop and the mission's loadout both read (content/catalogues/<name>.json).
//
// File format (every item's index is its position in its list):
//
//   {"outfits": [{"name": "Recruit", "Price": 0, "OutfitMat": "outfit_recruit",
//                 "accessories": ["Glasses"], "IsIAP": "CoinPurchase"}, ...],
//    "guns":    [{"name": "Scout", "Price": 0, "GunMat": "gun_scout", "VFXEffectId": 0,
//                 "WeaponSound": "gun_fire", "ScopeSprite": "scope_scout",
//                 "IsIAP": "CoinPurchase",
//                 "video": {"Name": "GunVideos_", "isTryWeapon": false,
//                           "UnlockyVideo": true, "VideoCOunt": 3}}, ...],
//    "bullets": [{"name": "FMJ", "Price": 0, "BulletMat": "bullet_fmj", "video": {...}}, ...],
//    "tryPacks": [{"Name": "Desert Pack", "GunID": 3, "BulletID": 2}, ...]}
//
// "ID" defaults to the item's index; "video" may be left out (neither try nor unlock); "IsIAP"
// defaults to CoinPurchase. A try pack takes the materials of its gun and bullet. One reader
// serves the runtime and `sniper content check`; every problem names the file and the field.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/menus/loadout_types.h"
#include "platform/engine/content_error.h"
#include "platform/engine/engine_module.h"
#include "platform/ui/sprite.h"

namespace platform {
class Engine;
}

namespace game::menus {

/// The ten accessory flags of an outfit, by name, in record order.
inline constexpr std::string_view kOutfitAccessories[] = {
    "GasMask",      "FaceMask",  "Glasses",  "MaskSquare", "MaskCircle",
    "MaskTriangle", "JokerMask", "LipsMask", "SkullMask",  "SmileSkullMask"};

struct LoadoutCatalogue {
    std::vector<OutfitPreset> outfits;
    std::vector<GunPresets> guns;
    std::vector<BulletPresets> bullets;
    /// How each item's shop button obtains it, indexed like the catalogues.
    std::vector<BtnType> outfitButtons, gunButtons, bulletButtons;
    /// The try-and-unlock data of each gun and bullet, indexed like the catalogues.
    std::vector<ItemData> gunVideos, bulletVideos;
    /// The scope overlay of each gun.
    std::vector<platform::Sprite> scopeSprites;
    /// The mission-start try packs (their effect objects are scene content).
    std::vector<PackData> tryPacks;
};

/// The catalogue file named `name` in `contentDir`.
std::filesystem::path CataloguePath(const std::filesystem::path& contentDir, std::string_view name);

/// Reads a catalogue file; every problem goes to `issues` (nullopt when the file is unusable).
std::optional<LoadoutCatalogue> ReadLoadoutCatalogue(const std::filesystem::path& file,
                                                     std::vector<platform::ContentIssue>& issues);

/// The run's catalogues, each read once on first use.
class LoadoutCatalogues : public platform::EngineModule {
public:
    explicit LoadoutCatalogues(platform::Engine& engine) : EngineModule(engine) {}
    static LoadoutCatalogues& Of(platform::Engine& engine);

    /// The catalogue `name`; nullptr (after logging every problem once) when it cannot be read.
    const LoadoutCatalogue* Get(std::string_view name);

private:
    std::map<std::string, std::unique_ptr<LoadoutCatalogue>, std::less<>> loaded_;
};

}  // namespace game::menus
