// internet_connectivity.h: a one-shot ping check on its own scene object: it reports whether a
// well-known public server answers within a time-out and faster than a ping limit, then removes
// its object.
//
// The wait counts the real time that actually passed between its polls (every 0.05 s of real
// time), so a time-out of 1 s lasts 1 s at any frame rate. A second check while one is running
// only changes the running check's limits.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "kit/utilities/ping.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"

namespace KorvaneMediation {

class InternetConnectivity : public platform::Component {
public:
    using Callback = std::function<void(bool good, const PingRecord& ping)>;

    /// The longest wait for the ping, seconds.
    float timeOut = 1;
    /// Round-trip time below which the connection counts as good, milliseconds.
    int64_t ping = 130;
    /// Time waited so far, seconds.
    float tempTime = 0;
    /// A check is running.
    bool busy = false;
    /// The ping target: a public server's numeric address (from the settings).
    std::string IP_Address = "8.8.8.8";

    /// Pings IP_Address with a time-out of `to` seconds and a limit of `p` ms.
    void CheckInternetConnection(float to, int64_t p, Callback action);
    /// The same check against another address, not counted as busy.
    void CheckPing(std::string ip, Callback action);

    /// Makes an object named `name` and starts its check with 1 s and 120 ms (the factory).
    static InternetConnectivity& Create(platform::Engine& engine, std::string_view name,
                                        Callback callback);

    void Awake() override;

private:
    platform::Routine PingRoutine(std::string ip, Callback action, bool countsAsBusy);
};

}  // namespace KorvaneMediation
