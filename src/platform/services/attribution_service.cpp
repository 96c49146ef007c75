#include "platform/services/attribution_service.h"

namespace platform {

std::string_view AttributionEnvironmentName(AttributionEnvironment environment) {
    return environment == AttributionEnvironment::Sandbox ? "sandbox" : "production";
}

std::string_view AttributionLogLevelName(AttributionLogLevel level) {
    switch (level) {
        case AttributionLogLevel::Verbose:
            return "Verbose";
        case AttributionLogLevel::Debug:
            return "Debug";
        case AttributionLogLevel::Info:
            return "Info";
        case AttributionLogLevel::Warn:
            return "Warn";
        case AttributionLogLevel::Error:
            return "Error";
        case AttributionLogLevel::Assert:
            return "Assert";
        case AttributionLogLevel::Suppress:
            return "Suppress";
    }
    return "?";
}

}  // namespace platform
