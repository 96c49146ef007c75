#include "platform/services/review_service.h"

#include <array>
#include <utility>

namespace platform {

namespace {
constexpr std::array<std::pair<ReviewErrorCode, std::string_view>, 5> kNames = {{
    {ReviewErrorCode::NoError, "NoError"},
    {ReviewErrorCode::ServiceNotAvailable, "ServiceNotAvailable"},
    {ReviewErrorCode::NetworkError, "NetworkError"},
    {ReviewErrorCode::InvalidRequest, "InvalidRequest"},
    {ReviewErrorCode::InternalError, "InternalError"},
}};
}  // namespace

std::string_view ReviewErrorCodeName(ReviewErrorCode code) {
    for (auto& [c, name] : kNames)
        if (c == code) return name;
    return "?";
}

bool ParseReviewErrorCode(std::string_view text, ReviewErrorCode& out) {
    for (auto& [c, name] : kNames)
        if (name == text) {
            out = c;
            return true;
        }
    return false;
}

}  // namespace platform
