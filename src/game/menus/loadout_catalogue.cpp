#include "game/menus/loadout_catalogue.h"

#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/engine/engine.h"

namespace game::menus {

namespace {

using nlohmann::json;

/// Reads one catalogue document, collecting every problem.
class CatalogueReader {
public:
    CatalogueReader(std::string file, std::vector<platform::ContentIssue>& issues)
        : file_(std::move(file)), issues_(issues) {}

    void Issue(const std::string& field, const std::string& message) {
        issues_.push_back({file_, "", field, message});
    }

    /// Reports keys of `record` that are not in `known`.
    void KnownKeys(const json& record, const std::string& path,
                   std::initializer_list<std::string_view> known) {
        for (auto it = record.begin(); it != record.end(); ++it) {
            bool found = false;
            for (auto k : known)
                found = found || it.key() == k;
            if (!found) Issue(path + "." + it.key(), "unknown field");
        }
    }

    void String(const json& record, const std::string& path, std::string_view key, std::string& out,
                bool required) {
        auto it = record.find(key);
        if (it == record.end()) {
            if (required) Issue(path + "." + std::string(key), "missing");
            return;
        }
        if (!it->is_string()) {
            Issue(path + "." + std::string(key), "expected a string");
            return;
        }
        out = it->get<std::string>();
        if (required && out.empty()) Issue(path + "." + std::string(key), "must not be empty");
    }

    void Int(const json& record, const std::string& path, std::string_view key, int& out, int min,
             int max, bool required) {
        auto it = record.find(key);
        if (it == record.end()) {
            if (required) Issue(path + "." + std::string(key), "missing");
            return;
        }
        if (!it->is_number_integer()) {
            Issue(path + "." + std::string(key), "expected a whole number");
            return;
        }
        const auto v = it->get<long long>();
        if (v < min || v > max) {
            Issue(path + "." + std::string(key), fmt::format("{} is outside {}..{}", v, min, max));
            return;
        }
        out = static_cast<int>(v);
    }

    void Bool(const json& record, const std::string& path, std::string_view key, bool& out) {
        auto it = record.find(key);
        if (it == record.end()) return;
        if (!it->is_boolean()) {
            Issue(path + "." + std::string(key), "expected true or false");
            return;
        }
        out = it->get<bool>();
    }

    void ButtonType(const json& record, const std::string& path, BtnType& out) {
        auto it = record.find("IsIAP");
        out = BtnType::CoinPurchase;
        if (it == record.end()) return;
        if (it->is_string() && *it == "CoinPurchase") {
            out = BtnType::CoinPurchase;
        } else if (it->is_string() && *it == "DailyRewardPurchase") {
            out = BtnType::DailyRewardPurchase;
        } else {
            Issue(path + ".IsIAP", "expected one of \"CoinPurchase\", \"DailyRewardPurchase\"");
        }
    }

    void Video(const json& record, const std::string& path, ItemData& out) {
        auto it = record.find("video");
        if (it == record.end()) return;
        const std::string where = path + ".video";
        if (!it->is_object()) {
            Issue(where, "expected an object");
            return;
        }
        KnownKeys(*it, where, {"Name", "isTryWeapon", "UnlockyVideo", "VideoCOunt"});
        Bool(*it, where, "isTryWeapon", out.isTryWeapon);
        Bool(*it, where, "UnlockyVideo", out.UnlockyVideo);
        String(*it, where, "Name", out.Name, out.UnlockyVideo);
        Int(*it, where, "VideoCOunt", out.VideoCOunt, 0, 1000, out.UnlockyVideo);
        if (out.UnlockyVideo && out.VideoCOunt < 1)
            Issue(where + ".VideoCOunt", "an unlock by videos needs at least 1 video");
    }

    /// The records of the list `key`, each with its path; reports a missing or malformed list.
    std::vector<std::pair<const json*, std::string>> Records(const json& root,
                                                             std::string_view key) {
        std::vector<std::pair<const json*, std::string>> out;
        auto it = root.find(key);
        if (it == root.end()) {
            Issue(std::string(key), "missing");
            return out;
        }
        if (!it->is_array()) {
            Issue(std::string(key), "expected a list");
            return out;
        }
        for (size_t i = 0; i < it->size(); ++i) {
            std::string path = fmt::format("{}[{}]", key, i);
            if (!(*it)[i].is_object()) {
                Issue(path, "expected an object");
                continue;
            }
            out.emplace_back(&(*it)[i], std::move(path));
        }
        if (out.empty() && it->empty()) Issue(std::string(key), "must not be empty");
        return out;
    }

    LoadoutCatalogue Read(const json& root) {
        LoadoutCatalogue c;
        if (!root.is_object()) {
            Issue("", "expected an object");
            return c;
        }
        KnownKeys(root, "", {"outfits", "guns", "bullets", "tryPacks"});
        constexpr int kMaxPrice = 1'000'000'000;
        int index = 0;
        for (auto& [record, path] : Records(root, "outfits")) {
            OutfitPreset o;
            o.ID = index++;
            KnownKeys(*record, path, {"name", "ID", "Price", "OutfitMat", "accessories", "IsIAP"});
            String(*record, path, "name", o.name, true);
            Int(*record, path, "ID", o.ID, 0, kMaxPrice, false);
            Int(*record, path, "Price", o.Price, 0, kMaxPrice, true);
            String(*record, path, "OutfitMat", o.OutfitMat.assetName, true);
            Accessories(*record, path, o);
            BtnType type{};
            ButtonType(*record, path, type);
            c.outfits.push_back(std::move(o));
            c.outfitButtons.push_back(type);
        }
        index = 0;
        for (auto& [record, path] : Records(root, "guns")) {
            GunPresets g;
            g.ID = index++;
            KnownKeys(*record, path,
                      {"name", "ID", "Price", "GunMat", "VFXEffectId", "WeaponSound", "ScopeSprite",
                       "IsIAP", "video"});
            String(*record, path, "name", g.name, true);
            Int(*record, path, "ID", g.ID, 0, kMaxPrice, false);
            Int(*record, path, "Price", g.Price, 0, kMaxPrice, true);
            String(*record, path, "GunMat", g.GunMat.assetName, true);
            Int(*record, path, "VFXEffectId", g.VFXEffectId, -1, 1000, false);
            String(*record, path, "WeaponSound", g.WeaponSound.assetName, true);
            platform::Sprite scope;
            String(*record, path, "ScopeSprite", scope.assetName, true);
            BtnType type{};
            ButtonType(*record, path, type);
            ItemData video;
            Video(*record, path, video);
            c.guns.push_back(std::move(g));
            c.scopeSprites.push_back(std::move(scope));
            c.gunButtons.push_back(type);
            c.gunVideos.push_back(std::move(video));
        }
        index = 0;
        for (auto& [record, path] : Records(root, "bullets")) {
            BulletPresets b;
            b.ID = index++;
            KnownKeys(*record, path, {"name", "ID", "Price", "BulletMat", "IsIAP", "video"});
            String(*record, path, "name", b.name, true);
            Int(*record, path, "ID", b.ID, 0, kMaxPrice, false);
            Int(*record, path, "Price", b.Price, 0, kMaxPrice, true);
            String(*record, path, "BulletMat", b.BulletMat.assetName, true);
            BtnType type{};
            ButtonType(*record, path, type);
            ItemData video;
            Video(*record, path, video);
            c.bullets.push_back(std::move(b));
            c.bulletButtons.push_back(type);
            c.bulletVideos.push_back(std::move(video));
        }
        for (auto& [record, path] : Records(root, "tryPacks")) {
            PackData p;
            KnownKeys(*record, path, {"Name", "GunID", "BulletID"});
            String(*record, path, "Name", p.Name, true);
            Int(*record, path, "GunID", p.GunID, 0, static_cast<int>(c.guns.size()) - 1, true);
            Int(*record, path, "BulletID", p.BulletID, 0, static_cast<int>(c.bullets.size()) - 1,
                true);
            if (IsItemIndex(p.GunID, c.guns.size())) p.GunMat = c.guns[p.GunID].GunMat;
            if (IsItemIndex(p.BulletID, c.bullets.size()))
                p.BulletMat = c.bullets[p.BulletID].BulletMat;
            c.tryPacks.push_back(std::move(p));
        }
        return c;
    }

private:
    void Accessories(const json& record, const std::string& path, OutfitPreset& o) {
        auto it = record.find("accessories");
        if (it == record.end()) return;
        if (!it->is_array()) {
            Issue(path + ".accessories", "expected a list");
            return;
        }
        bool* flags[] = {&o.GasMask,    &o.FaceMask,      &o.Glasses,   &o.MaskSquare,
                         &o.MaskCircle, &o.MaskTriangle,  &o.JokerMask, &o.LipsMask,
                         &o.SkullMask,  &o.SmileSkullMask};
        for (size_t i = 0; i < it->size(); ++i) {
            const json& name = (*it)[i];
            bool matched = false;
            for (size_t k = 0; k < std::size(kOutfitAccessories); ++k)
                if (name.is_string() && name == kOutfitAccessories[k]) {
                    *flags[k] = true;
                    matched = true;
                }
            if (!matched)
                Issue(fmt::format("{}.accessories[{}]", path, i),
                      "expected the name of a face accessory");
        }
    }

    std::string file_;
    std::vector<platform::ContentIssue>& issues_;
};

}  // namespace

std::filesystem::path CataloguePath(const std::filesystem::path& contentDir,
                                    std::string_view name) {
    return contentDir / "catalogues" / (std::string(name) + ".json");
}

std::optional<LoadoutCatalogue> ReadLoadoutCatalogue(const std::filesystem::path& file,
                                                     std::vector<platform::ContentIssue>& issues) {
    const std::string name = file.filename().string();
    std::ifstream in(file);
    if (!in) {
        issues.push_back({name, "", "", "cannot be read"});
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    json root = json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) {
        issues.push_back({name, "", "", "not valid JSON"});
        return std::nullopt;
    }
    CatalogueReader reader(name, issues);
    return reader.Read(root);
}

LoadoutCatalogues& LoadoutCatalogues::Of(platform::Engine& engine) {
    return engine.Module<LoadoutCatalogues>();
}

const LoadoutCatalogue* LoadoutCatalogues::Get(std::string_view name) {
    auto it = loaded_.find(name);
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
        table = std::make_unique<LoadoutCatalogue>(std::move(*read));
    }
    for (auto& issue : issues)
        engine().log().Error(issue.ToString());
    const LoadoutCatalogue* result = table.get();
    loaded_.emplace(std::string(name), std::move(table));
    return result;
}

}  // namespace game::menus
