#include "platform/services/application_preferences.h"

#include <fstream>

#include <nlohmann/json.hpp>

namespace platform {

ApplicationPreferences::ApplicationPreferences(std::filesystem::path file)
    : file_(std::move(file)) {
    std::ifstream in(file_);
    if (!in) return;
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    if (!doc.is_object()) return;
    for (auto& [key, value] : doc.items()) {
        if (value.is_number_integer())
            values_[key] = value.get<int32_t>();
        else if (value.is_string())
            values_[key] = value.get<std::string>();
    }
}

int32_t ApplicationPreferences::GetInt(std::string_view key, int32_t fallback) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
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
    if (it == values_.end()) return;
    values_.erase(it);
    SaveLocked();
}

void ApplicationPreferences::RemovePrefix(std::string_view prefix) {
    std::lock_guard lock(mutex_);
    bool changed = false;
    for (auto it = values_.begin(); it != values_.end();) {
        if (std::string_view(it->first).starts_with(prefix)) {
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

void ApplicationPreferences::SaveLocked() const {
    if (file_.empty()) return;
    nlohmann::json doc = nlohmann::json::object();
    for (auto& [key, value] : values_)
        std::visit([&](const auto& v) { doc[key] = v; }, value);
    // Write aside and rename, so a killed run never leaves half a file.
    std::filesystem::path tmp = file_;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        if (!out) return;
        out << doc.dump(2) << '\n';
    }
    std::error_code ec;
    std::filesystem::rename(tmp, file_, ec);
}

}  // namespace platform
