// loadout_types.h: the loadout's enumerations and item records: outfits, guns and bullets of the
// shop, the suits of the simple look switcher, the try-and-unlock data per gun and bullet, and the
// mission-start try packs.
//
// An item's index is its position in its catalogue; the same index addresses the shop's buttons,
// the stored state keys ("D_GunBtns_3"), the trial keys, the daily and chest rewards and the scope
// sprites. The records are plain values; content/catalogues/ holds the one table the main menu
// and the mission both read (loadout_catalogue.h).
#pragma once

#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/engine/fields.h"
#include "platform/engine/game_object.h"
#include "platform/render_model/material.h"
#include "platform/ui/sprite.h"

namespace game::menus {

enum class LoadOutState { Locked = 0, Unlocked = 1 };

/// How a locked item is obtained.
enum class BtnType { CoinPurchase = 0, DailyRewardPurchase = 1 };

/// A material the loadout puts on renderers (content/materials/).
using LoadoutMaterial = platform::Material;

struct OutfitPreset {
    std::string name;
    int ID = 0;
    /// Coins.
    int Price = 0;
    LoadoutMaterial OutfitMat;
    // The face accessories worn with the outfit.
    bool GasMask = false;
    bool FaceMask = false;
    bool Glasses = false;
    bool MaskSquare = false;
    bool MaskCircle = false;
    bool MaskTriangle = false;
    bool JokerMask = false;
    bool LipsMask = false;
    bool SkullMask = false;
    bool SmileSkullMask = false;

    void Fields(platform::FieldVisitor& v);
};

struct GunPresets {
    std::string name;
    int ID = 0;
    /// Coins.
    int Price = 0;
    LoadoutMaterial GunMat;
    /// Index into the shop's GunParticleEffects; outside that list no effect shows.
    int VFXEffectId = -1;
    /// The gun's shot; "GunFire" plays it once the gun is shown.
    platform::AudioClip WeaponSound;

    void Fields(platform::FieldVisitor& v);
};

struct BulletPresets {
    std::string name;
    int ID = 0;
    /// Coins.
    int Price = 0;
    LoadoutMaterial BulletMat;

    void Fields(platform::FieldVisitor& v);
};

/// A look of the simple switcher LoadOutForPlayer: helmet, suit material and armour pieces.
struct SuitsPresets {
    std::string name;
    int ID = 0;
    platform::Ref<platform::GameObject> Helmet;
    LoadoutMaterial SuitMat;
    std::vector<platform::Ref<platform::GameObject>> Extras;

    void Fields(platform::FieldVisitor& v);
};

/// How a gun or bullet can be had without coins.
struct ItemData {
    /// Prefix of the stored key that counts the videos still needed ("GunVideos_" + index).
    std::string Name;
    /// One video lends the item for the next mission.
    bool isTryWeapon = false;
    /// VideoCOunt videos unlock the item for good.
    bool UnlockyVideo = false;
    int VideoCOunt = 0;

    void Fields(platform::FieldVisitor& v);
};

/// One mission-start try pack: a gun and a bullet lent together.
struct PackData {
    std::string Name;
    /// Catalogue indices.
    int GunID = 0;
    int BulletID = 0;
    LoadoutMaterial GunMat;
    LoadoutMaterial BulletMat;
    /// The pack's effect object, shown with the pack.
    platform::Ref<platform::GameObject> Gunparticles;

    void Fields(platform::FieldVisitor& v);
};

/// `id` is a valid index of a list of `size` items.
inline bool IsItemIndex(int id, size_t size) {
    return id >= 0 && static_cast<size_t>(id) < size;
}

/// `id` plus `step`, wrapped by one step: at or past the end gives 0, below 0 the last index.
/// A step that overshoots by more than one still lands on 0 (or the last).
inline int WrapStep(int id, int step, int size) {
    const long long n = static_cast<long long>(id) + step;
    if (n >= size) return 0;
    if (n < 0) return size - 1;
    return static_cast<int>(n);
}

}  // namespace game::menus
