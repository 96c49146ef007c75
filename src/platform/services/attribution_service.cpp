/*
 * Turns the attribution enums into text for records: the environment through a plain two-way
 * choice, where anything but Sandbox reads as "production", and the log level through a table that
 * needs a row for each level.
 */
#include "platform/services/attribution_service.h"

#include "platform/core/enum_names.h"

namespace platform {

std::string_view AttributionEnvironmentName(AttributionEnvironment environment) {
    return environment == AttributionEnvironment::Sandbox ? "sandbox" : "production";
}

namespace {

constexpr EnumNames<AttributionLogLevel, 7> kAttributionLogLevelNames = {{
    {AttributionLogLevel::Verbose, "Verbose"},
    {AttributionLogLevel::Debug, "Debug"},
    {AttributionLogLevel::Info, "Info"},
    {AttributionLogLevel::Warn, "Warn"},
    {AttributionLogLevel::Error, "Error"},
    {AttributionLogLevel::Assert, "Assert"},
    {AttributionLogLevel::Suppress, "Suppress"},
}};

}  // namespace

std::string_view AttributionLogLevelName(AttributionLogLevel level) {
    return NameIn(kAttributionLogLevelNames, level);
}

}  // namespace platform
