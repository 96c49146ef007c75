// call_control.h: how a stand-in answers one kind of call: the outcome and the latency.
//
// Latency counts engine real time (unscaled seconds) and frames, never the wall clock: a headless
// run advances both by fixed steps, so answers come at the same frame on every run, and a paused
// game (time scale 0) still gets its answers, as it would from a real network.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

/// What a stand-in does with a call.
enum class Outcome {
    Succeed,      // answers with success after the latency
    Fail,         // answers with the service's error after the latency
    Throw,        // the call itself throws ServiceError at once; no answer follows
    NeverAnswer,  // the call is accepted and no answer ever comes
};

std::string_view OutcomeName(Outcome outcome);
/// "succeed", "fail", "throw", "never_answer" (as in scenario files); false when unknown.
bool ParseOutcome(std::string_view text, Outcome& out);

/// Delay before an answer: due once both have passed.
struct Latency {
    /// Engine real (unscaled) seconds.
    double seconds = 0;
    /// Whole frames.
    int64_t frames = 0;

    static Latency Seconds(double s) { return {s, 0}; }
    static Latency Frames(int64_t f) { return {0, f}; }
};

/// The steering of one kind of call.
struct CallControl {
    Outcome outcome = Outcome::Succeed;
    Latency latency;
};

/// The steering of an analytics-like service (fire-and-forget calls, nothing to answer).
struct AnalyticsControls {
    /// The start call (initialise, activate, start). Succeed: started. Fail: the start does not
    /// take, so later events are dropped. Throw: the call throws. NeverAnswer: as Fail.
    Outcome start = Outcome::Succeed;
    /// Every event call. Succeed: sent. Fail or NeverAnswer: dropped (recorded as a call, not in
    /// the outbox). Throw: each call throws.
    Outcome events = Outcome::Succeed;
};

/// Thrown by a stand-in's call when its control says Throw (as a real client library throws
/// when its native side is missing or broken).
class ServiceError : public std::runtime_error {
public:
    ServiceError(std::string_view service, std::string_view call)
        : std::runtime_error(std::string(service) + ": " + std::string(call) + " failed"),
          service_(service),
          call_(call) {}
    const std::string& service() const { return service_; }
    const std::string& call() const { return call_; }

private:
    std::string service_;
    std::string call_;
};

}  // namespace platform
