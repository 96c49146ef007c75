/*
 * Resolves sprite names to drawable definitions, from the sprite files where they list the name
 * and otherwise from the words in the name itself. Loading starts each entry from its derived look
 * and reads the file's fields over it, so both routes share the same naming rules. Lookups try the
 * defined sprites first, then the looks derived earlier, and derive a new one last. Problems in
 * the files are collected as issues and logged once loading ends.
 */
#include "platform/render_model/sprite_library.h"

#include <algorithm>
#include <filesystem>

#include "platform/engine/content_reader.h"
#include "platform/engine/engine.h"
#include "platform/engine/json_fields.h"

namespace platform {

// Order counts when a name is matched against this list, since the first fitting icon wins. The
// list is built on the first call and shared afterwards.
const std::vector<std::string_view>& SpriteIconNames() {
    static const std::vector<std::string_view> names = {
        "play",    "home", "retry", "next",  "close",      "coin",        "bullet",
        "star",    "gear", "lock",  "video", "arrow_left", "arrow_right", "check",
        "skull",   "key",  "chest", "heart", "crosshair",  "sound",       "music",
        "vibrate", "plus", "pause", "gift",  "infinity",   "hand"};
    return names;
}

bool IsSpriteShape(std::string_view shape) {
    for (std::string_view s : {"box", "rounded", "circle", "ring", "pill", "scope", "none"})
        if (s == shape) return true;
    return false;
}

namespace {

bool IsIcon(std::string_view name) {
    const auto& names = SpriteIconNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

// substr clamps the length, so a string shorter than the prefix compares unequal instead of
// throwing: "btn" does not start with "btn_".
bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

}  // namespace

SpriteLibrary::SpriteLibrary(Engine& engine) : EngineModule(engine) {
    Load();
}

void SpriteLibrary::Load() {
    namespace fs = std::filesystem;
    fs::path dir = engine().config().contentDir / "sprites";
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return;
    const std::vector<fs::path> files = JsonFilesIn(dir);
    for (const fs::path& path : files) {
        std::optional<nlohmann::json> read = ReadJsonFile(path, issues_);
        if (!read) continue;
        const nlohmann::json& doc = *read;
        const std::string file = path.string();
        if (!ContentNode(doc, file, issues_).Object({"sprites"})) continue;
        if (!doc.is_object() || !doc.contains("sprites") || !doc["sprites"].is_object()) {
            issues_.push_back({file, "", "sprites", "a sprite file needs a \"sprites\" map"});
            continue;
        }
        for (auto it = doc["sprites"].begin(); it != doc["sprites"].end(); ++it) {
            // Only stored sprites count as defined. An entry rejected below for not being an
            // object leaves its name free for a later file.
            if (sprites_.contains(it.key())) {
                issues_.push_back({file, it.key(), "", "sprite already defined"});
                continue;
            }
            if (!it.value().is_object()) {
                issues_.push_back({file, it.key(), "", "a sprite is an object of fields"});
                continue;
            }
            // An entry named "btn_play" thus begins as a green rounded button with the play icon
            // before its own fields are read.
            SpriteDef def = Derive(it.key());
            def.name = it.key();
            JsonFieldReader reader(it.value(), {}, {file, it.key(), "", ""}, issues_);
            def.Fields(reader);
            reader.Finish();
            // Checked after the fields are read, on the final value. A bad shape or icon is
            // reported, but the sprite is still stored with it.
            if (!IsSpriteShape(def.shape))
                issues_.push_back({file, it.key(), "shape",
                                   "unknown shape '" + def.shape +
                                       "' (box, rounded, circle, ring, pill, scope, none)"});
            if (!def.icon.empty() && !IsIcon(def.icon))
                issues_.push_back({file, it.key(), "icon", "unknown icon '" + def.icon + "'"});
            sprites_[it.key()] = std::move(def);
        }
    }
    for (const ContentIssue& issue : issues_)
        engine().log().Warning(issue.ToString());
}

// The prefixes are tried in order and the first match decides. A name that fits no rule keeps
// SpriteDef's defaults and raises no warning.
SpriteDef SpriteLibrary::Derive(std::string_view name) const {
    SpriteDef d;
    d.name = std::string(name);
    if (name.empty()) {
        d.shape = "box";
        return d;
    }
    // Words of sprite names that stand for an icon of another name.
    static constexpr std::pair<std::string_view, std::string_view> kAliases[] = {
        {"settings", "gear"},     {"daily", "gift"},  {"gold", "coin"},     {"dollar", "coin"},
        {"buy", "coin"},          {"owned", "check"}, {"gun", "crosshair"}, {"outfit", "star"},
        {"arrow", "arrow_right"}, {"reward", "gift"}, {"levels", "star"},   {"revive", "heart"},
    };
    // Finds the icon for the leading word or words, which must end the text or be followed by an
    // underscore: "gold_large" gives "coin", but "golden" gives nothing. Icon names go before
    // aliases, so "arrow_left" stays itself while "arrow_up" falls to the "arrow" alias and
    // becomes "arrow_right".
    auto iconFrom = [](std::string_view rest) {
        for (std::string_view icon : SpriteIconNames())
            if (rest == icon || StartsWith(rest, std::string(icon) + "_")) return std::string(icon);
        for (auto [word, icon] : kAliases)
            if (rest == word || StartsWith(rest, std::string(word) + "_")) return std::string(icon);
        return std::string();
    };
    if (StartsWith(name, "btn_")) {
        d.shape = "rounded";
        d.radius = 0.28f;
        d.top = {0.45f, 0.86f, 0.3f, 1};
        d.bottom = {0.2f, 0.62f, 0.16f, 1};
        d.border = {0.08f, 0.3f, 0.06f, 1};
        d.borderWidth = 3;
        d.shadow = true;
        d.gloss = true;
        // Drops the four characters of "btn_", so "btn_settings" looks up "settings" and gets
        // "gear". With no match the button simply has no icon.
        d.icon = iconFrom(name.substr(4));
        d.iconScale = 0.5f;
    } else if (StartsWith(name, "panel_")) {
        d.shape = "rounded";
        d.radius = 0.06f;
        d.top = {0.13f, 0.16f, 0.22f, 0.96f};
        d.bottom = {0.07f, 0.08f, 0.12f, 0.96f};
        d.border = {0.95f, 0.72f, 0.2f, 1};
        d.borderWidth = 4;
        d.shadow = true;
    } else if (StartsWith(name, "icon_")) {
        d.shape = "none";
        d.icon = iconFrom(name.substr(5));
        d.iconScale = 0.9f;
        // With no icon found, shape "none" would leave neither a shape nor an icon, so a circle
        // takes its place.
        if (d.icon.empty()) d.shape = "circle";
    } else if (StartsWith(name, "arrow_")) {
        d.shape = "none";
        // Passes the whole name, because the icon names themselves include "arrow_".
        d.icon = iconFrom(name);
        d.iconScale = 0.9f;
    } else if (StartsWith(name, "scope")) {
        // The prefix has no underscore, so plain "scope" matches as well as "scope_ring".
        d.shape = "scope";
    } else if (StartsWith(name, "banner_")) {
        d.shape = "pill";
        d.top = {0.95f, 0.3f, 0.2f, 1};
        d.bottom = {0.7f, 0.1f, 0.08f, 1};
        d.border = {1, 0.85f, 0.4f, 1};
        d.borderWidth = 3;
        d.shadow = true;
    } else if (IsIcon(name)) {
        // Reached only by an exact icon name: "coin" gets its icon, while "coin_2" keeps the
        // defaults.
        d.shape = "none";
        d.icon = std::string(name);
        d.iconScale = 0.9f;
    }
    return d;
}

// Because defined sprites are searched first, one added by Define takes over from a look already
// derived for the same name.
const SpriteDef& SpriteLibrary::Get(std::string_view name) const {
    if (auto it = sprites_.find(name); it != sprites_.end()) return it->second;
    if (auto it = derived_.find(name); it != derived_.end()) return it->second;
    return derived_.emplace(std::string(name), Derive(name)).first->second;
}

// Ignores derived looks, so a name can be false here even though Get returns a definition for it.
bool SpriteLibrary::Contains(std::string_view name) const {
    return sprites_.find(name) != sprites_.end();
}

// Stores the definition as given: nothing is derived from its name, and its shape and icon are not
// checked.
void SpriteLibrary::Define(SpriteDef def) {
    std::string name = def.name;
    sprites_[name] = std::move(def);
}

}  // namespace platform
