// application_preferences.h: the platform's application preferences, the shared place where a
// consent library following the IAB TCF v2 writes the user's choices ("IABTCF_gdprApplies",
// "IABTCF_PurposeConsents") for every other library to read.
//
// Separate from the engine's key-value store on purpose: the game's progress and the consent
// library's state live in different places on the phone, and the kit must read the TCF keys from
// here. With a data directory the map is kept in `<dataDir>/application-preferences.json`, so a
// user who answered is not asked again in the next run; without one it lives in memory.
// Thread-safe: the consent stand-in writes from its worker thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

class Log;

class ApplicationPreferences {
public:
    using Value = std::variant<int32_t, std::string>;

    /// In memory only.
    ApplicationPreferences() = default;
    /// Loaded from and saved to `file` (never through a link). A file that cannot be read starts
    /// empty and says why in `log`; a save that fails is reported there as lost writes.
    ApplicationPreferences(std::filesystem::path file, Log& log);

    /// The integer under `key`; `fallback` when missing or stored as text.
    int32_t GetInt(std::string_view key, int32_t fallback = 0) const;
    /// The text under `key`; `fallback` when missing or stored as an integer.
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    bool Has(std::string_view key) const;

    void SetInt(std::string_view key, int32_t value);
    void SetString(std::string_view key, std::string_view value);
    void Remove(std::string_view key);
    /// Removes every key starting with `prefix`.
    void RemovePrefix(std::string_view prefix);
    std::map<std::string, Value, std::less<>> Snapshot() const;

private:
    void SaveLocked() const;

    mutable std::mutex mutex_;
    std::map<std::string, Value, std::less<>> values_;
    std::filesystem::path file_;
    Log* log_ = nullptr;
};

}  // namespace platform
