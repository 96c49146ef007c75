/*
 * Keeps integers and strings by key in a map guarded by one mutex, and mirrors the map to a JSON
 * file. The constructor fills the map from the file; after that reads are served from memory, and
 * each change rewrites the whole file before the call returns. Public methods take the lock
 * themselves and the setters and removers then call SaveLocked, which relies on it being held.
 */
#include "platform/services/application_preferences.h"

#include <nlohmann/json.hpp>

#include "platform/core/append_file.h"
#include "platform/core/log.h"
#include "platform/engine/content_reader.h"

namespace platform {

// Fills values_ without the lock, since no other thread can hold the object yet. Problems from
// reading the file and from single entries gather in one list, logged at the end, so one bad entry
// does not stop the rest from loading.
ApplicationPreferences::ApplicationPreferences(std::filesystem::path file, Log& log)
    : file_(std::move(file)), log_(&log) {
    std::vector<ContentIssue> issues;
    JsonReadOptions options;
    options.noFollow = true;
    options.optional = true;
    auto doc = ReadJsonFile(file_, issues, options);
    if (doc) {
        ContentNode root(*doc, file_.string(), issues);
        for (auto& [key, value] : root.Entries()) {
            int32_t number = 0;
            std::string text;
            if (value.value().is_string() && value.AsString(text))
                values_[key] = std::move(text);
            else if (value.AsInt(number))
                values_[key] = number;
        }
    }
    for (auto& issue : issues)
        log.Errorf("application preferences: {}; that value is left out", issue.ToString());
}

int32_t ApplicationPreferences::GetInt(std::string_view key, int32_t fallback) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    // get_if gives null when the key holds text, so a value of the other type yields the fallback
    // and is never converted: "5" stored as text does not read as 5.
    if (auto* v = std::get_if<int32_t>(&it->second)) return *v;
    return fallback;
}

std::string ApplicationPreferences::GetString(std::string_view key,
                                              std::string_view fallback) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(fallback);
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return std::string(fallback);
}

bool ApplicationPreferences::Has(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return values_.find(key) != values_.end();
}

void ApplicationPreferences::SetInt(std::string_view key, int32_t value) {
    std::lock_guard lock(mutex_);
    // Replaces an earlier value even if it was text; a key has one value of one type.
    values_[std::string(key)] = value;
    SaveLocked();
}

void ApplicationPreferences::SetString(std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex_);
    values_[std::string(key)] = std::string(value);
    SaveLocked();
}

void ApplicationPreferences::Remove(std::string_view key) {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    // A missing key returns before the save, so the file is not rewritten for nothing.
    if (it == values_.end()) return;
    values_.erase(it);
    SaveLocked();
}

void ApplicationPreferences::RemovePrefix(std::string_view prefix) {
    std::lock_guard lock(mutex_);
    bool changed = false;
    for (auto it = values_.begin(); it != values_.end();) {
        // An empty prefix matches every key and so clears the map.
        if (std::string_view(it->first).starts_with(prefix)) {
            // erase returns the next entry; advancing the erased iterator instead would be
            // undefined behaviour.
            it = values_.erase(it);
            changed = true;
        } else {
            ++it;
        }
    }
    if (changed) SaveLocked();
}

std::map<std::string, ApplicationPreferences::Value, std::less<>> ApplicationPreferences::Snapshot()
    const {
    std::lock_guard lock(mutex_);
    return values_;
}

// The caller must hold mutex_, which is not recursive, so this must not call the public getters.
void ApplicationPreferences::SaveLocked() const {
    // A default-constructed object has no file and stays in memory only.
    if (file_.empty()) return;
    nlohmann::json doc = nlohmann::json::object();
    for (auto& entry : values_) {
        const std::string& key = entry.first;  // clang cannot capture a structured binding
        std::visit([&](const auto& v) { doc[key] = v; }, entry.second);
    }
    // The replace handler swaps invalid UTF-8 for the replacement character; the default handler
    // would throw out of the setter.
    std::string error = ReplaceFile(
        file_, doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + '\n');
    if (!error.empty() && log_) log_->ReportLostWrites(file_.string(), error);
}

}  // namespace platform
