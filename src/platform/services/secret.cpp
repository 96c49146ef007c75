#include "platform/services/secret.h"

#include <algorithm>

namespace platform {

std::string MaskSecretText(std::string_view clear) {
    if (clear.empty()) return {};
    if (clear.size() <= 4) return "****";
    return "****" + std::string(clear.substr(clear.size() - 4));
}

void Masker::Add(std::string_view clear) {
    if (clear.size() < 6) return;
    std::lock_guard lock(mutex_);
    if (std::find(values_.begin(), values_.end(), clear) != values_.end()) return;
    values_.emplace_back(clear);
    std::stable_sort(
        values_.begin(), values_.end(),
        [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
}

std::string Masker::Mask(std::string_view text) const {
    std::string out(text);
    std::lock_guard lock(mutex_);
    for (const std::string& v : values_) {
        const std::string masked = MaskSecretText(v);
        for (size_t pos = out.find(v); pos != std::string::npos;
             pos = out.find(v, pos + masked.size()))
            out.replace(pos, v.size(), masked);
    }
    return out;
}

}  // namespace platform
