// invariants.h: what must hold in every frame, whatever the player does, checked by the
// autoplay drivers after each frame.
//
// Checked: a mission ends at most once (victory and defeat never both, no second ending);
// bullets (while they are counted), coins and chest keys never go below zero; every stored game
// key keeps its type; the stored level only moves on, one mission at a time; the main menu runs
// at normal speed (no slow motion leaks out of a mission); the loading picture never stays up
// longer than a scene load can take; no error line reaches the log and no error report reaches the
// analytics services, other than those a scenario injects on purpose. An exception out of a frame
// is the caller's to catch. The stored types are read every 10th frame (a wrong type stays, so it
// is found within ten frames) and the stored coins, keys and level after every frame; both only
// when the store has changed since their last read. Everything else every frame.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {
class Engine;
}

namespace game::autoplay {

class Invariants {
public:
    explicit Invariants(platform::Engine& engine);
    ~Invariants();
    Invariants(const Invariants&) = delete;
    Invariants& operator=(const Invariants&) = delete;

    /// Errors a stand-in scenario injects are expected: those naming a service stand-in's own
    /// failure ("mediation-network: Initialize failed").
    void AllowInjectedErrors(bool allow) { allowInjected_ = allow; }

    /// The first broken invariant after the frame that just ran, or none.
    std::optional<std::string> Check();

private:
    platform::Engine& engine_;
    int sink_ = -1;
    bool allowInjected_ = false;
    bool Expected(std::string_view text) const;
    std::optional<std::string> logged_;
    uint64_t session_ = 0;
    int endings_ = 0;
    bool sawWin_ = false, sawLose_ = false;
    double loadingSince_ = -1;
    uint64_t callsSeen_ = 0;
    int level_ = 0;
    int64_t checks_ = 0;
    std::optional<uint64_t> typesCheckedAt_;   // the store's revision at the last type check
    std::optional<uint64_t> valuesCheckedAt_;  // and at the last read of coins, keys and level
};

}  // namespace game::autoplay
