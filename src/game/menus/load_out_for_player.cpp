/*
 * Puts a chosen suit, gun or bullet look on the model by swapping materials and, for suits,
 * toggling armour and helmet objects. The stepping methods work out a wrapped index from the
 * current id and pass it to the matching change method. That method ignores an index outside its
 * list, records a valid one as current and dresses the parts, so the next step starts from what
 * was last applied.
 */
#include "game/menus/load_out_for_player.h"

#include "game/menus/loadout_dressing.h"

namespace game::menus {

namespace {
void SetAll(const std::vector<platform::Ref<platform::GameObject>>& objects, bool active) {
    // Null entries are skipped, so an empty slot does not stop the rest of the list.
    for (auto& object : objects)
        if (auto* o = object.get()) o->SetActive(active);
}
}  // namespace

void LoadOutForPlayer::Fields(platform::FieldVisitor& v) {
    v("SuitParts", SuitParts);
    v("ExtraParts", ExtraParts);
    v("AllHelmets", AllHelmets);
    v("GunParts", GunParts);
    v("BulletParts", BulletParts);
    v("AllSuits", AllSuits);
    v("AllGuns", AllGuns);
    v("AllBullets", AllBullets);
    v("Suitid", Suitid);
    v("Gunid", Gunid);
    v("Bulletid", Bulletid);
}

const platform::MethodTable& LoadOutForPlayer::Methods() const {
    using T = LoadOutForPlayer;
    static const platform::MethodTable table{{
        platform::Method<&T::GotoSuit>("GotoSuit"),
        platform::Method<&T::GotoGun>("GotoGun"),
        platform::Method<&T::GotoBullet>("GotoBullet"),
        platform::Method<&T::ChangeSuit>("ChangeSuit"),
        platform::Method<&T::ChangeGun>("ChangeGun"),
        platform::Method<&T::ChangeBullet>("ChangeBullet"),
        platform::Method<&T::TurnoffArmor>("TurnoffArmor"),
        platform::Method<&T::TurnoffHelmets>("TurnoffHelmets"),
    }};
    return table;
}

void LoadOutForPlayer::GotoSuit(int Val) {
    // An empty list has no index to wrap to, so the step is dropped before WrapStep sees a size of
    // zero.
    if (!AllSuits.empty()) ChangeSuit(WrapStep(Suitid, Val, static_cast<int>(AllSuits.size())));
}

void LoadOutForPlayer::GotoGun(int Val) {
    if (!AllGuns.empty()) ChangeGun(WrapStep(Gunid, Val, static_cast<int>(AllGuns.size())));
}

void LoadOutForPlayer::GotoBullet(int Val) {
    if (!AllBullets.empty())
        ChangeBullet(WrapStep(Bulletid, Val, static_cast<int>(AllBullets.size())));
}

void LoadOutForPlayer::ChangeSuit(int id) {
    // Returning before Suitid is written keeps the id and the visible suit in step.
    if (!IsItemIndex(id, AllSuits.size())) return;
    Suitid = id;
    const SuitsPresets& suit = AllSuits[static_cast<size_t>(id)];
    // The old pieces go off before the new ones come on. In the other order, this suit's own
    // extras would be hidden again when they are also listed in ExtraParts.
    TurnoffArmor();
    TurnoffHelmets();
    SetAll(suit.Extras, true);
    if (auto* helmet = suit.Helmet.get()) helmet->SetActive(true);
    DressParts(SuitParts, suit.SuitMat, RendererKind::Skinned);
}

void LoadOutForPlayer::ChangeGun(int id) {
    if (!IsItemIndex(id, AllGuns.size())) return;
    Gunid = id;
    DressParts(GunParts, AllGuns[static_cast<size_t>(id)].GunMat, RendererKind::Mesh);
}

void LoadOutForPlayer::ChangeBullet(int id) {
    if (!IsItemIndex(id, AllBullets.size())) return;
    Bulletid = id;
    DressParts(BulletParts, AllBullets[static_cast<size_t>(id)].BulletMat, RendererKind::Mesh);
}

void LoadOutForPlayer::TurnoffArmor() {
    SetAll(ExtraParts, false);
}

void LoadOutForPlayer::TurnoffHelmets() {
    SetAll(AllHelmets, false);
}

}  // namespace game::menus
