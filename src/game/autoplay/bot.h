// bot.h: the autoplay bot: plays the game as a good player would, through touches alone.
//
// Design: after every frame the bot reads the Observation and decides where its fingers are in
// the next frame (a TouchFrame); nothing else reaches the game. In the menus it taps the button
// that leads into the next mission (declining offers it has no coins or videos for); in a
// mission it waits until the player stands at a firing position and the view has come to rest,
// puts a finger on the fire button (which raises the scope), lets the zoom run, picks the best
// target in sight (an explosive or a heavy object's support when that kills more than one
// enemy, a head when it is clear, never anything with a hostage in the way) and drags the
// finger until the scope's centre rests on it, then lets go, which fires. The drag never
// crosses the cancel button; when the finger runs out of screen on a side, a second finger in
// that side's edge zone turns the view. It never presses during a bullet flight or while the
// view is being pointed on arrival. The view answers a drag after a lag, so the bot moves in
// measured bursts: drag, wait for the view to settle, learn how far the screen moved per pixel,
// drag the rest.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/autoplay/observation.h"
#include "platform/input/input_source.h"

namespace game::autoplay {

struct BotDef {
    /// Aim at the head of a human enemy when the head is in sight.
    bool headShots = true;
    /// Shoot a chest target on the way when bullets allow.
    bool chests = true;
    /// Frames the bot waits after a shot before it presses again (the gun's fire delay is 1 s).
    int afterShotFrames = 70;
    /// Fastest finger movement, pixels per frame.
    float fingerSpeed = 24;
    /// Frames spent on one target before the bot tries another.
    int targetPatienceFrames = 900;
};

/// What the bot did, as a player would count it.
struct BotStats {
    /// Releases that fired.
    int shots = 0;
    /// Taps on buttons.
    int taps = 0;
    /// The coins the last end screen showed.
    int coinsShown = -1;
    /// The paths of the buttons tapped, in order.
    std::vector<std::string> tapped;
};

class Bot {
public:
    explicit Bot(BotDef def = {});

    /// Decides the fingers for the next frame from what this frame showed.
    platform::InputFrame Decide(const Observation& seen);

    /// What the next decision needs to see: the world only while a finger is on the fire
    /// button, the buttons only while it is not.
    ObserveDef Needs() const;

    const BotStats& stats() const { return stats_; }
    /// A line about what the bot is doing (for failure reports).
    std::string Describe() const;

private:
    enum class Aim { Idle, Gripping, Steering };

    void Tap(platform::Vec2 at, const std::string& path);
    bool MenuStep(const Observation& seen);
    void MissionStep(const Observation& seen, const SeenMission& m);
    const SeenTarget* Choose(const SeenMission& m);
    /// Moves the fire finger by `step` if the place it lands on is safe; else the nearest safe
    /// move. Returns false when no move helps on that axis.
    void MoveFireFinger(const SeenMission& m, platform::Vec2 step);
    bool Safe(const SeenMission& m, platform::Vec2 p) const;
    void LiftFireFinger();

    BotDef def_;
    BotStats stats_;
    std::map<int, platform::Vec2> fingers_;
    int wait_ = 0;
    // A tap in progress: released on the next decision.
    bool tapping_ = false;
    int tapFinger_ = 7;
    // Aiming.
    Aim aim_ = Aim::Idle;
    int aimFrames_ = 0;
    uint64_t target_ = 0;
    bool targetHead_ = false;
    int onTargetFrames_ = 0;
    int targetFrames_ = 0;
    std::set<uint64_t> givenUp_;
    platform::Vec2 burst_{0, 0};
    platform::Vec2 burstSent_{0, 0};
    platform::Vec2 burstStartScreen_{0, 0};
    bool burstMeasuring_ = false;
    int settleFrames_ = 0;
    platform::Vec2 lastScreen_{0, 0};
    platform::Vec2 gain_{1.4f, 1.4f};
    int zoneFinger_ = 0;  // 0 none, else the frames left with finger 1 in a zone
    // End screens: frames the shown coins have stayed the same.
    int coinsSteady_ = 0;
    int lastCoins_ = -1;
    int endFrames_ = 0;
    uint64_t lastFrame_ = 0;
    // For Describe, which formats them only when asked: the targets of the last steering
    // frame and the mission's state at the last look.
    std::vector<SeenTarget> seenTargets_;
    struct LastLook {
        bool scopeUp, zooming, readyToAim, bulletFlight;
        size_t targets;
        float fieldOfView;
    };
    std::optional<LastLook> lastLook_;
};

}  // namespace game::autoplay
