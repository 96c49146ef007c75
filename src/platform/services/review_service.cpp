/*
 * Translates review error codes to text and back through one table, so both directions agree; a
 * new code needs a row there and a larger count.
 */
#include "platform/services/review_service.h"

#include <array>
#include <utility>

#include "platform/core/enum_names.h"

namespace platform {

namespace {
constexpr EnumNames<ReviewErrorCode, 5> kNames = {{
    {ReviewErrorCode::NoError, "NoError"},
    {ReviewErrorCode::ServiceNotAvailable, "ServiceNotAvailable"},
    {ReviewErrorCode::NetworkError, "NetworkError"},
    {ReviewErrorCode::InvalidRequest, "InvalidRequest"},
    {ReviewErrorCode::InternalError, "InternalError"},
}};
}  // namespace

std::string_view ReviewErrorCodeName(ReviewErrorCode code) {
    return NameIn(kNames, code);
}

bool ParseReviewErrorCode(std::string_view text, ReviewErrorCode& out) {
    return ParseIn(kNames, text, out);
}

}  // namespace platform
