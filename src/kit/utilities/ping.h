// ping.h: the platform's ICMP ping as the kit uses it: start a ping to an address, then poll its
// done test and read the round-trip time in milliseconds.
//
// The model answers from the device's reachability: online, a ping is done `roundTripMs`
// milliseconds of engine real time after it started; offline, it never finishes. Due pings are
// completed at the start of each frame (FramePhase::Input), so results are deterministic. Tests
// steer `roundTripMs` and `answers`. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine_module.h"

namespace platform {
class Engine;
}

namespace KorvaneMediation {

/// One ping, as the platform reports it.
struct PingRecord {
    std::string ip;
    bool isDone = false;
    /// Round-trip time in milliseconds, once done.
    int64_t time = -1;
};

class PingService : public platform::EngineModule {
public:
    explicit PingService(platform::Engine& engine) : EngineModule(engine) {}
    static PingService& Of(platform::Engine& engine);

    /// Starts a ping to `ip`.
    std::shared_ptr<PingRecord> Start(std::string ip);

    /// Round-trip time of an answered ping, milliseconds.
    int64_t roundTripMs = 40;
    /// False: no ping is ever answered (a server that drops pings).
    bool answers = true;

    void OnPhase(platform::FramePhase phase) override;

private:
    struct Pending {
        std::shared_ptr<PingRecord> record;
        double startedAt;
    };
    std::vector<Pending> pending_;
};

}  // namespace KorvaneMediation
