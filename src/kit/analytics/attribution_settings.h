// attribution_settings.h: the attribution service's settings component (the start-up's `adjust`
// reference): the environment it starts in and its log level. The app token is a secret and
// comes from the services' settings file, never from a scene.
#pragma once

#include "platform/engine/component.h"
#include "platform/services/attribution_service.h"

namespace KorvaneMediation {

class AttributionSettings : public platform::Component {
public:
    /// Production, or the sandbox in testing mode (set by the start-up).
    platform::AttributionEnvironment environment = platform::AttributionEnvironment::Production;
    /// Verbose when the kit's verbose switch is on, suppressed when off.
    platform::AttributionLogLevel logLevel = platform::AttributionLogLevel::Info;

    void Fields(platform::FieldVisitor& v) override {
        v("environment", environment);
        v("logLevel", logLevel);
    }
};

}  // namespace KorvaneMediation
