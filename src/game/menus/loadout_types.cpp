/*
 * Names each record's members to a platform::FieldVisitor, one call per member, so that code
 * holding a visitor can go through a record without knowing its layout.
 */
#include "game/menus/loadout_types.h"

namespace game::menus {

void OutfitPreset::Fields(platform::FieldVisitor& v) {
    v("name", name);
    v("ID", ID);
    v("Price", Price);
    v("OutfitMat", OutfitMat);
    // From here on the ten names match kOutfitAccessories in spelling and order; a new accessory
    // has to go into both.
    v("GasMask", GasMask);
    v("FaceMask", FaceMask);
    v("Glasses", Glasses);
    v("MaskSquare", MaskSquare);
    v("MaskCircle", MaskCircle);
    v("MaskTriangle", MaskTriangle);
    v("JokerMask", JokerMask);
    v("LipsMask", LipsMask);
    v("SkullMask", SkullMask);
    v("SmileSkullMask", SmileSkullMask);
}

void GunPresets::Fields(platform::FieldVisitor& v) {
    v("name", name);
    v("ID", ID);
    v("Price", Price);
    v("GunMat", GunMat);
    v("VFXEffectId", VFXEffectId);
    v("WeaponSound", WeaponSound);
}

void BulletPresets::Fields(platform::FieldVisitor& v) {
    v("name", name);
    v("ID", ID);
    v("Price", Price);
    v("BulletMat", BulletMat);
}

void SuitsPresets::Fields(platform::FieldVisitor& v) {
    v("name", name);
    v("ID", ID);
    v("Helmet", Helmet);
    v("SuitMat", SuitMat);
    v("Extras", Extras);
}

void ItemData::Fields(platform::FieldVisitor& v) {
    v("Name", Name);
    v("isTryWeapon", isTryWeapon);
    v("UnlockyVideo", UnlockyVideo);
    // The odd capitals belong to the name: the catalogue's "video" objects spell this key the same
    // way.
    v("VideoCOunt", VideoCOunt);
}

void PackData::Fields(platform::FieldVisitor& v) {
    v("Name", Name);
    v("GunID", GunID);
    v("BulletID", BulletID);
    v("GunMat", GunMat);
    v("BulletMat", BulletMat);
    v("Gunparticles", Gunparticles);
}

}  // namespace game::menus
