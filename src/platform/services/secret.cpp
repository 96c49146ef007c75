/*
 * Shortens secrets to a mask and replaces registered ones inside longer text. Add keeps the list
 * sorted longest first, and Mask depends on that order.
 */
#include "platform/services/secret.h"

#include <algorithm>

namespace platform {

std::string MaskSecretText(std::string_view clear) {
    if (clear.empty()) return {};
    // Below 12 characters the last 4 would be a third or more of the secret: none is shown.
    if (clear.size() < kMaskShowsTailFrom) return "****";
    // A 12-character "abcdefghijkl" becomes "****ijkl".
    return "****" + std::string(clear.substr(clear.size() - 4));
}

void Masker::Add(std::string_view clear) {
    if (clear.size() < 6) return;
    std::lock_guard lock(mutex_);
    for (const Entry& e : values_)
        if (e.clear == clear) return;
    values_.push_back({std::string(clear), MaskSecretText(clear)});
    // Longest first, so a secret that contains a shorter one is replaced whole before the shorter
    // one can break it up.
    std::stable_sort(values_.begin(), values_.end(), [](const Entry& a, const Entry& b) {
        return a.clear.size() > b.clear.size();
    });
    shortest_ = values_.back().clear.size();
}

std::string Masker::Mask(std::string_view text) const {
    std::string out(text);
    std::lock_guard lock(mutex_);
    if (values_.empty() || out.size() < shortest_) return out;
    for (const Entry& e : values_) {
        if (out.size() < e.clear.size()) continue;
        // The search resumes after the inserted mask, so the mask's own text is not matched again.
        for (size_t pos = out.find(e.clear); pos != std::string::npos;
             pos = out.find(e.clear, pos + e.masked.size()))
            out.replace(pos, e.clear.size(), e.masked);
    }
    return out;
}

}  // namespace platform
