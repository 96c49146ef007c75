// ad_network_controls.h: the one form of an ad-network stand-in's steering, shared by both
// networks: the initialisation's control, and per format and per ad unit how its ads behave,
// with the setters tests and scenarios use.
//
// A unit's controls win over its format's, which win over the defaults. The controls live in the
// stand-in's shared state, under the lock that guards the rest of it (answers on the network's
// thread read them there), so the setters reach them through that lock.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "platform/services/call_control.h"

namespace platform {

template <class Format, class Unit>
struct AdNetworkControls {
    using FormatType = Format;
    using UnitType = Unit;

    CallControl initialize{Outcome::Succeed, Latency::Seconds(0.25)};
    /// Per format; a format not listed behaves as Unit{}.
    std::map<Format, Unit> formats;
    /// Per ad-unit id, over the format's controls.
    std::map<std::string, Unit> units;

    /// The controls that apply to one unit of a format.
    Unit For(Format format, const std::string& adUnitId) const {
        if (auto it = units.find(adUnitId); it != units.end()) return it->second;
        if (auto it = formats.find(format); it != formats.end()) return it->second;
        return {};
    }
};

/// The setters of a stand-in's controls (any thread).
template <class Controls>
class AdNetworkSteering {
public:
    using Format = typename Controls::FormatType;
    using Unit = typename Controls::UnitType;

    void SetControls(Controls controls) {
        std::lock_guard lock(*mutex_);
        *controls_ = std::move(controls);
    }
    Controls controls() const {
        std::lock_guard lock(*mutex_);
        return *controls_;
    }
    void SetInitialize(CallControl control) {
        std::lock_guard lock(*mutex_);
        controls_->initialize = control;
    }
    void SetFormat(Format format, Unit controls) {
        std::lock_guard lock(*mutex_);
        controls_->formats[format] = std::move(controls);
    }
    void SetUnit(const std::string& adUnitId, Unit controls) {
        std::lock_guard lock(*mutex_);
        controls_->units[adUnitId] = std::move(controls);
    }
    /// The controls that apply to one unit of a format.
    Unit ControlsFor(Format format, const std::string& adUnitId) const {
        std::lock_guard lock(*mutex_);
        return controls_->For(format, adUnitId);
    }

protected:
    /// Binds the setters to the stand-in's controls and their lock (in its constructor).
    void SteerThrough(std::mutex& mutex, Controls& controls) {
        mutex_ = &mutex;
        controls_ = &controls;
    }

private:
    std::mutex* mutex_ = nullptr;
    Controls* controls_ = nullptr;
};

}  // namespace platform
