// print.h: the kit's switchable log, with its fixed tags and its line format.
//
// A line is a list of texts joined by " : ", the first text being one of the tags below. The log
// is on when the stored "InTestingMode" is non-zero or the remote "ShowVerbose" is on; callers
// test IsEnabled() before building a message, and Message() itself does not test it.
//
// Design: one Print per run (an engine module), made on the main thread; it only reads the
// thread-safe store, an atomic flag and the thread-safe log, so service threads may use the
// reference they were handed. Every line passes the services' masker first, so a key, token or
// ad-unit identifier that slips into a message is still written masked.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine_module.h"

namespace platform {
class Engine;
class Log;
class KeyValueStore;
class Masker;
}  // namespace platform

namespace KorvaneMediation {

class KitFlags;

class Print : public platform::EngineModule {
public:
    // Tags: the first text of a line.
    static constexpr std::string_view sdk = "SDK Initialization";
    static constexpr std::string_view adstatus = "Ads Status";
    static constexpr std::string_view adcall = "Ads Call";
    static constexpr std::string_view servercallback = "Ads Server CallBack";
    static constexpr std::string_view firebase = "FirebaseTag";
    static constexpr std::string_view error = "Error In";
    static constexpr std::string_view analytics = "Analytics Call";
    static constexpr std::string_view gdpr = "GDPRTAG";
    static constexpr std::string_view memory = "MemoryTAG";
    static constexpr std::string_view onpaid = "OnPaidCallbacks";
    static constexpr std::string_view iap = "IAPCallbacks";

    /// The stored key of the kit's testing mode.
    static constexpr std::string_view kInTestingModeKey = "InTestingMode";

    explicit Print(platform::Engine& engine);
    /// The run's log; main thread only (creates it on first use).
    static Print& Of(platform::Engine& engine);

    /// Whether the log is on (any thread).
    bool IsEnabled() const;
    /// Writes one line of `messages` (any thread); does not test IsEnabled.
    void Message(std::initializer_list<std::string_view> messages) const;
    void Message(const std::vector<std::string>& messages) const;
    /// Joins and writes a line.
    void DisplayMessage(const std::vector<std::string_view>& messages) const;

    /// The line of `messages`: while the line is still empty a text is appended as it is,
    /// afterwards each text follows " : ".
    static std::string JoinLine(const std::vector<std::string_view>& messages);

private:
    platform::Log& log_;
    platform::KeyValueStore& prefs_;
    const KitFlags& flags_;
    const platform::Masker& masker_;
};

}  // namespace KorvaneMediation
