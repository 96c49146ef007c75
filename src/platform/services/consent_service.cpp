/*
 * Turns a consent status into text through a fixed table, so a new status needs its own row and a
 * larger table size.
 */
#include "platform/services/consent_service.h"

#include "platform/core/enum_names.h"

namespace platform {

namespace {

constexpr EnumNames<ConsentStatus, 4> kConsentStatusNames = {{
    {ConsentStatus::Unknown, "Unknown"},
    {ConsentStatus::NotRequired, "NotRequired"},
    {ConsentStatus::Required, "Required"},
    {ConsentStatus::Obtained, "Obtained"},
}};

}  // namespace

std::string_view ConsentStatusName(ConsentStatus status) {
    return NameIn(kConsentStatusNames, status);
}

}  // namespace platform
