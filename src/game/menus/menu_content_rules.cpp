/*
 * Checks that the loadout catalogues and the scenes using them agree, and returns every
 * disagreement as a content issue. Catalogue files are examined first, each on its own; then each
 * scene in the build list that mentions a watched component is built without activation, inspected
 * object by object and destroyed again. Scene checks compare component lists, buttons and indices
 * with the catalogue a component names, or with the component's own lists when it names none. One
 * object carries the issue list, the catalogue cache and the current scene's path and ids through
 * the whole run.
 */
#include "game/menus/menu_content_rules.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "game/menus/item_btn_data.h"
#include "game/menus/load_out_for_human_player.h"
#include "game/menus/loadout_catalogue.h"
#include "game/menus/try_weapon_and_bullet_script.h"
#include "game/menus/unlock_and_try_script.h"
#include "platform/engine/content_reader.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_builder.h"
#include "platform/engine/scene_manager.h"
#include "platform/render_model/material_library.h"
#include "platform/ui/button.h"
#include "platform/ui/persistent_call.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"

namespace game::menus {

namespace {

namespace fs = std::filesystem;
using platform::ContentIssue;

/// Component types whose scenes these rules read; other scenes are not built again.
constexpr std::string_view kWatchedTypes[] = {"\"Button\"",
                                              "\"Slider\"",
                                              "\"Toggle\"",
                                              "\"LoadOutForHumanPlayer\"",
                                              "\"UnlockAndTryScript\"",
                                              "\"TryWeaponAndBulletScript\""};

// Holds the state of one checking run. The scene checks depend on file_ and ids_, which CheckScene
// fills before it calls them, so they cannot be used on their own.
class MenuRules {
public:
    explicit MenuRules(platform::Engine& engine) : engine_(engine) {}

    // Good for one call: the collected list is moved out at the end. Catalogue problems come
    // before scene problems in the result, and scenes outside the build entries are not looked at.
    std::vector<ContentIssue> Run() {
        CheckCatalogueFiles();
        for (const auto& entry : engine_.scenes().buildEntries())
            CheckScene(engine_.scenes().ScenePath(entry));
        // A member is not moved implicitly on return, so without std::move the whole list would be
        // copied.
        return std::move(issues_);
    }

private:
    void Issue(std::string file, std::string object, std::string field, std::string message) {
        issues_.push_back(
            {std::move(file), std::move(object), std::move(field), std::move(message)});
    }

    // ---- the catalogue ------------------------------------------------------------------------

    const LoadoutCatalogue* Catalogue(const std::string& name) {
        // A cached null also counts as found, so a catalogue that failed once is not read again
        // for every component that names it.
        auto it = catalogues_.find(name);
        if (it != catalogues_.end()) return it->second.get();
        std::vector<ContentIssue> ignored;  // the file's own problems are listed once, below
        auto read = ReadLoadoutCatalogue(CataloguePath(engine_.config().contentDir, name), ignored);
        // Stricter than CheckCatalogueFiles: a table that was read but raised any issue is treated
        // as unreadable here, so scenes are not compared with half-valid data.
        auto table = read && ignored.empty() ? std::make_unique<LoadoutCatalogue>(std::move(*read))
                                             : nullptr;
        const LoadoutCatalogue* result = table.get();
        // The map owns the table through a unique_ptr, so the returned pointer stays valid while
        // later catalogues are added, until this object is destroyed.
        catalogues_.emplace(name, std::move(table));
        return result;
    }

    // Goes through every JSON file in the folder, whether or not a scene names it. A table that
    // came back along with issues still gets the content checks, so one run lists as much as
    // possible.
    void CheckCatalogueFiles() {
        const fs::path folder = engine_.config().contentDir / "catalogues";
        std::error_code ec;
        // The error_code overload reports failure as false instead of throwing; content without a
        // catalogues folder simply yields no issues here.
        if (!fs::is_directory(folder, ec)) return;
        for (const fs::path& file : platform::JsonFilesIn(folder)) {
            std::vector<ContentIssue> found;
            auto table = ReadLoadoutCatalogue(file, found);
            for (auto& i : found)
                issues_.push_back(std::move(i));
            if (table) CheckCatalogue(*table, file.filename().string());
        }
    }

    // Prices must start at 0 and rise strictly. For prices 0, 500, 500 the third item is reported,
    // because 500 is not above 500. An empty list passes, since both the loop and the look at
    // buttons[0] are guarded.
    template <class Item>
    void CheckPrices(const std::vector<Item>& items, const std::vector<BtnType>& buttons,
                     const std::string& file, std::string_view list) {
        for (size_t i = 0; i < items.size(); ++i) {
            const std::string field = fmt::format("{}[{}].Price", list, i);
            if (i == 0 && items[0].Price != 0)
                Issue(file, "", field, "item 0 is owned from the first start and must be free");
            if (i > 0 && items[i].Price <= items[i - 1].Price)
                Issue(file, "", field,
                      fmt::format("{} does not rise above the item before ({})", items[i].Price,
                                  items[i - 1].Price));
        }
        if (!buttons.empty() && buttons[0] != BtnType::CoinPurchase)
            Issue(file, "", fmt::format("{}[0].IsIAP", list),
                  "item 0 is owned from the first start and must be a coin item");
    }

    // Only the first record is restricted; later items may offer a try, an unlock, both or
    // neither.
    void CheckVideos(const std::vector<ItemData>& videos, const std::string& file,
                     std::string_view list) {
        if (!videos.empty() && (videos[0].isTryWeapon || videos[0].UnlockyVideo))
            Issue(file, "", fmt::format("{}[0].video", list),
                  "item 0 is owned from the first start; it has nothing to try or unlock");
    }

    void CheckCatalogue(const LoadoutCatalogue& c, const std::string& file) {
        CheckPrices(c.outfits, c.outfitButtons, file, "outfits");
        CheckPrices(c.guns, c.gunButtons, file, "guns");
        CheckPrices(c.bullets, c.bulletButtons, file, "bullets");
        CheckVideos(c.gunVideos, file, "guns");
        CheckVideos(c.bulletVideos, file, "bullets");
        // Asking for the material library as a module gives the same lookup for all three lists;
        // an item with no material name is accepted, and only a name the library lacks is
        // reported.
        auto& materials = engine_.Module<platform::MaterialLibrary>();
        auto material = [&](const LoadoutMaterial& m, std::string_view list, size_t i,
                            std::string_view field) {
            if (!m.empty() && !materials.Contains(m.assetName))
                Issue(file, "", fmt::format("{}[{}].{}", list, i, field),
                      fmt::format("no material '{}' in materials/", m.assetName));
        };
        for (size_t i = 0; i < c.outfits.size(); ++i)
            material(c.outfits[i].OutfitMat, "outfits", i, "OutfitMat");
        for (size_t i = 0; i < c.guns.size(); ++i)
            material(c.guns[i].GunMat, "guns", i, "GunMat");
        for (size_t i = 0; i < c.bullets.size(); ++i)
            material(c.bullets[i].BulletMat, "bullets", i, "BulletMat");
        std::error_code ec;
        for (size_t i = 0; i < c.guns.size(); ++i) {
            const std::string& clip = c.guns[i].WeaponSound.assetName;
            // WeaponSound holds the bare name: "gun_fire" is looked up as audio/gun_fire.wav. An
            // empty name means no sound and passes; a file system error makes exists return false,
            // so it is reported as a missing sound.
            if (!clip.empty() &&
                !fs::exists(engine_.config().contentDir / "audio" / (clip + ".wav"), ec))
                Issue(file, "", fmt::format("guns[{}].WeaponSound", i),
                      fmt::format("no sound '{}' in audio/", clip));
        }
    }

    // ---- the scenes ---------------------------------------------------------------------------

    void CheckScene(const fs::path& path) {
        nlohmann::json doc;
        try {
            doc = platform::ReadJsonFile(path);
        } catch (const platform::ContentError&) {
            return;  // the scene check lists it
        }
        if (!doc.is_object() || !doc.contains("objects")) return;
        const std::string text = doc.dump();
        // A cheap text search decides whether building the scene is worth it. The watched names
        // include their quotes, so "LevelButton" does not count as "Button". A match in some
        // unrelated string only costs an unneeded build.
        if (std::none_of(std::begin(kWatchedTypes), std::end(kWatchedTypes),
                         [&](std::string_view t) { return text.find(t) != std::string::npos; }))
            return;
        platform::BuildOptions options;
        // The objects go into the active scene but are not activated, as the checks only read
        // their fields.
        options.scene = engine_.activeScene();
        options.activate = false;
        platform::BuildResult built =
            platform::BuildObjects(engine_, doc["objects"], path.string(), options);
        // Must be set before any CheckObject call, since issues take their file and object id from
        // here. Clearing ids_ drops the previous scene's pointers, whose addresses new objects
        // could reuse.
        file_ = path.string();
        ids_.clear();
        for (auto& [id, object] : built.byId)
            ids_[object] = id;
        // A second loop, because a check can report on another object, such as a shop's button,
        // and needs that object's id to be in the map already.
        for (auto& [id, object] : built.byId)
            CheckObject(*object);
        // From here on the pointers in ids_ must not be used; the next scene clears them.
        for (platform::GameObject* root : built.roots)
            engine_.Destroy(*root);
        engine_.Tick(0);
    }

    // Prefers the id from the scene data, which points to one object, and falls back to the
    // object's name when the map does not hold it.
    std::string IdOf(const platform::GameObject& object) const {
        auto it = ids_.find(&object);
        return it == ids_.end() ? object.name() : it->second;
    }

    // Problem returns an empty string for a call in order; other text becomes the issue message.
    // The index in the field, as in Button.onClick[1], tells which call of the event is meant.
    void CheckCalls(const platform::Component& owner, std::string_view event,
                    const std::vector<platform::PersistentCall>& calls) {
        for (size_t i = 0; i < calls.size(); ++i) {
            std::string problem = calls[i].Problem();
            if (!problem.empty())
                Issue(file_, IdOf(owner.gameObject()),
                      fmt::format("{}.{}[{}]", owner.TypeName(), event, i), problem);
        }
    }

    // Tests every component against each watched type, so an object carrying both a Button and a
    // shop gets both checks.
    void CheckObject(platform::GameObject& object) {
        for (const auto& c : object.components()) {
            if (auto* b = dynamic_cast<platform::Button*>(c.get()))
                CheckCalls(*b, "onClick", b->onClick.persistentCalls());
            if (auto* s = dynamic_cast<platform::Slider*>(c.get()))
                CheckCalls(*s, "onValueChanged", s->onValueChanged.persistentCalls());
            if (auto* t = dynamic_cast<platform::Toggle*>(c.get()))
                CheckCalls(*t, "onValueChanged", t->onValueChanged.persistentCalls());
            if (auto* shop = dynamic_cast<LoadOutForHumanPlayer*>(c.get())) CheckShop(*shop);
            if (auto* unlock = dynamic_cast<UnlockAndTryScript*>(c.get())) CheckUnlock(*unlock);
            if (auto* pack = dynamic_cast<TryWeaponAndBulletScript*>(c.get())) CheckPacks(*pack);
        }
    }

    /// The catalogue a component names, with a problem when it cannot be read.
    const LoadoutCatalogue* NamedCatalogue(const platform::Component& owner,
                                           const std::string& name) {
        // Null has two meanings: no catalogue named, which is allowed and silent, or one that
        // could not be read, which is reported. Callers tell them apart by testing whether the
        // name is empty.
        if (name.empty()) return nullptr;
        const LoadoutCatalogue* table = Catalogue(name);
        if (!table)
            Issue(file_, IdOf(owner.gameObject()), fmt::format("{}.Catalogue", owner.TypeName()),
                  fmt::format("no readable catalogue '{}' in catalogues/", name));
        return table;
    }

    // Requires button i to stand for item i. `kinds` is null when the shop has no catalogue, and
    // the IsIAP comparison is then left out. `change` is the shop method the buttons must call.
    template <class Btn>
    void CheckButtons(const LoadOutForHumanPlayer& shop,
                      const std::vector<platform::Ref<Btn>>& buttons, size_t items,
                      const std::vector<BtnType>* kinds, std::string_view list,
                      std::string_view change) {
        const std::string id = IdOf(shop.gameObject());
        const std::string field = fmt::format("LoadOutForHumanPlayer.{}", list);
        if (buttons.size() != items)
            Issue(
                file_, id, field,
                fmt::format("{} buttons for {} items: one button per item", buttons.size(), items));
        // Runs over the buttons, not the items, so surplus buttons are checked too; that is why
        // the index is tested against the size of `kinds` before use.
        for (size_t i = 0; i < buttons.size(); ++i) {
            const Btn* button = buttons[i].get();
            if (!button) {
                Issue(file_, id, fmt::format("{}[{}]", field, i), "missing button");
                continue;
            }
            if (kinds && i < kinds->size() && button->IsIAP != (*kinds)[i])
                Issue(file_, IdOf(button->gameObject()),
                      fmt::format("{}.IsIAP", button->TypeName()),
                      fmt::format("differs from item {} of the catalogue", i));
            // The `template` keyword is required because the button's type depends on Btn.
            const platform::Button* click =
                button->gameObject().template GetComponent<platform::Button>();
            // One matching call is enough, and other calls on the button are allowed. Target,
            // method and argument must all fit: entry 2 of AllGunBtns needs ChangeGun with
            // argument 2 on this very shop, not on another one in the scene.
            bool shows = false;
            if (click)
                for (auto& call : click->onClick.persistentCalls())
                    shows = shows || (call.target.get() == &shop && call.method == change &&
                                      call.intArgument == static_cast<int>(i));
            if (!shows)
                Issue(file_, IdOf(button->gameObject()), "Button.onClick",
                      fmt::format("the button of item {} does not call {}({})", i, change, i));
        }
    }

    void CheckShop(LoadOutForHumanPlayer& shop) {
        const std::string id = IdOf(shop.gameObject());
        const LoadoutCatalogue* table = NamedCatalogue(shop, shop.Catalogue);
        // The unreadable catalogue is already reported; going on would compare the buttons with
        // the wrong lists and add misleading issues.
        if (!shop.Catalogue.empty() && !table) return;
        const size_t outfits = table ? table->outfits.size() : shop.AllOutfits.size();
        const size_t guns = table ? table->guns.size() : shop.AllGuns.size();
        const size_t bullets = table ? table->bullets.size() : shop.AllBullets.size();
        // The shop's own sprites take precedence, and the catalogue's count is used only when the
        // shop has none.
        const size_t scopes = shop.ScopeSprites.empty() && table ? table->scopeSprites.size()
                                                                 : shop.ScopeSprites.size();
        // A shop outside a mission with neither sprites nor a catalogue is let off; otherwise
        // there must be one scope sprite per gun.
        if (shop.IsGame || !shop.ScopeSprites.empty() || table) {
            if (scopes != guns)
                Issue(file_, id, "LoadOutForHumanPlayer.ScopeSprites",
                      fmt::format("{} scope sprites for {} guns", scopes, guns));
        }
        // The button and effect checks below apply only when IsGame is off.
        if (shop.IsGame) return;
        CheckButtons(shop, shop.AllOutfitBtns, outfits, table ? &table->outfitButtons : nullptr,
                     "AllOutfitBtns", "ChangeOutfit");
        CheckButtons(shop, shop.AllGunBtns, guns, table ? &table->gunButtons : nullptr,
                     "AllGunBtns", "ChangeGun");
        CheckButtons(shop, shop.AllBulletBtns, bullets, table ? &table->bulletButtons : nullptr,
                     "AllBulletBtns", "ChangeBullet");
        const std::vector<GunPresets>& list = table ? table->guns : shop.AllGuns;
        for (size_t i = 0; i < list.size(); ++i) {
            const int effect = list[i].VFXEffectId;
            // Accepts -1 for no effect and any index of the list: with 4 effects, -1 to 3 pass,
            // while -2 and 4 are reported. The size is cast to int because comparing -1 with an
            // unsigned size would turn it into a huge number and report it.
            if (effect < -1 || effect >= static_cast<int>(shop.GunParticleEffects.size()))
                Issue(file_, id, "LoadOutForHumanPlayer.GunParticleEffects",
                      fmt::format("gun {} shows effect {}, which is not one of the {} effects", i,
                                  effect, shop.GunParticleEffects.size()));
        }
    }

    // Compares the video records with the guns and bullets of the linked shop, since both are
    // addressed by the same index, then checks the selected indices. Without a linked shop only
    // the indices are checked.
    void CheckUnlock(UnlockAndTryScript& unlock) {
        const std::string id = IdOf(unlock.gameObject());
        const LoadoutCatalogue* table = NamedCatalogue(unlock, unlock.Catalogue);
        if (!unlock.Catalogue.empty() && !table) return;
        const size_t guns = table ? table->gunVideos.size() : unlock.Guns.size();
        const size_t bullets = table ? table->bulletVideos.size() : unlock.Bullets.size();
        if (const LoadOutForHumanPlayer* shop = unlock.loadOutForHumanPlayer.get()) {
            // Looked up directly rather than through NamedCatalogue, so that a problem with the
            // shop's catalogue is not reported against this component.
            const LoadoutCatalogue* shopTable =
                shop->Catalogue.empty() ? nullptr : Catalogue(shop->Catalogue);
            const size_t shopGuns = shopTable ? shopTable->guns.size() : shop->AllGuns.size();
            const size_t shopBullets =
                shopTable ? shopTable->bullets.size() : shop->AllBullets.size();
            if (guns != shopGuns)
                Issue(file_, id, "UnlockAndTryScript.Guns",
                      fmt::format("{} records for the shop's {} guns", guns, shopGuns));
            if (bullets != shopBullets)
                Issue(file_, id, "UnlockAndTryScript.Bullets",
                      fmt::format("{} records for the shop's {} bullets", bullets, shopBullets));
        }
        // Index 0 is accepted with an empty list, so a component without guns is not reported for
        // it; any other index there is. With 3 guns, 0 to 2 pass. The bullet check below works the
        // same way.
        if (!IsItemIndex(unlock.GunID, guns) && !(guns == 0 && unlock.GunID == 0))
            Issue(file_, id, "UnlockAndTryScript.GunID",
                  fmt::format("{} is not one of the {} guns", unlock.GunID, guns));
        if (!IsItemIndex(unlock.BulletID, bullets) && !(bullets == 0 && unlock.BulletID == 0))
            Issue(file_, id, "UnlockAndTryScript.BulletID",
                  fmt::format("{} is not one of the {} bullets", unlock.BulletID, bullets));
    }

    // Compares counts only, and only when a catalogue was read; with no catalogue there is nothing
    // to hold the slots against.
    void CheckPacks(TryWeaponAndBulletScript& popup) {
        const std::string id = IdOf(popup.gameObject());
        const LoadoutCatalogue* table = NamedCatalogue(popup, popup.Catalogue);
        if (!table) return;
        if (popup.PackDatas.size() != table->tryPacks.size())
            Issue(file_, id, "TryWeaponAndBulletScript.PackDatas",
                  fmt::format("{} effect slots for the catalogue's {} try packs",
                              popup.PackDatas.size(), table->tryPacks.size()));
    }

    // Used for its configuration, scenes and modules; it must outlive the run.
    platform::Engine& engine_;
    std::vector<ContentIssue> issues_;
    // Keyed by the name that components use, without folder or extension. Null marks a catalogue
    // that cannot be used.
    std::map<std::string, std::unique_ptr<LoadoutCatalogue>, std::less<>> catalogues_;
    std::string file_;
    // Non-owning pointers to the objects of the scene being checked, each with its id from the
    // scene data.
    std::unordered_map<const platform::GameObject*, std::string> ids_;
};

}  // namespace

// Each call starts with a fresh rules object, so catalogues edited between two calls are read
// again. It builds and destroys objects in the given engine and ticks it, so it is not a read-only
// query.
std::vector<ContentIssue> CheckMenuContent(platform::Engine& engine) {
    return MenuRules(engine).Run();
}

}  // namespace game::menus
