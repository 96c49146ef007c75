// observation.h: what a player sees of the game in one frame, as the autoplay drivers read it.
//
// Design: one read-only snapshot, built after a frame by Observe(), holds everything the bot and
// the monkey may base a decision on: the screen and its buttons (those a tap would press now),
// the mission's HUD and controls, and the things in the world a player can make out through the
// camera on screen (enemies, hostages, explosives, heavy-object supports, chest targets), each
// projected with that camera and tested for line of sight along the gun's firing mask. The
// drivers never hold a game object: they see values, and act only through touches, so the game
// never bends to them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/vector.h"
#include "platform/ui/rect.h"

namespace platform {
class Engine;
}

namespace game::autoplay {

enum class TargetKind { Enemy, Hostage, Explosive, Support, Chest };

/// "enemy", "hostage", "explosive", "support", "chest".
const char* TargetKindName(TargetKind kind);

/// One thing in the world the player can make out.
struct SeenTarget {
    TargetKind kind = TargetKind::Enemy;
    /// Stable while the thing exists (its object's instance id).
    uint64_t id = 0;
    /// Where to aim (a body's centre, a barrel, a support), world metres.
    platform::Vec3 aimPoint;
    /// An enemy's head, world metres, with its place on the screen and its own line of sight
    /// (human enemies only).
    std::optional<platform::Vec3> headPoint;
    platform::Vec2 headScreen;
    bool headInSight = false;
    /// The aim point on the screen (pixels, origin bottom-left), through the camera on screen.
    platform::Vec2 screen;
    /// In front of the camera and inside the screen.
    bool onScreen = false;
    /// A ray along the firing mask from the camera reaches the thing itself at its aim point.
    bool inSight = false;
    /// Metres from the camera.
    float distance = 0;
    /// Enemies: a practice target or a helicopter (what the figure looks like).
    bool practice = false;
    bool helicopter = false;
    /// Explosives and supports: live enemies inside the blast or under the load, and hostages
    /// inside the blast.
    int wouldKill = 0;
    int wouldHurtHostages = 0;
};

/// A button a tap at its centre would press now.
struct SeenButton {
    /// Object path ("MenuCanvas/MainScreen/PlayButton").
    std::string path;
    platform::Rect rect;
};

/// The mission's on-screen controls and HUD.
struct SeenMission {
    /// The fire button shows (the player stands at a firing position) and the view has come to
    /// rest on the firing position's first target.
    bool readyToAim = false;
    /// The scope is up: the view is the scope camera's.
    bool scopeUp = false;
    /// The scope's zoom is still running.
    bool zooming = false;
    /// Field of view of the camera on screen, degrees.
    float fieldOfView = 60;
    /// A bullet-camera flight is on screen.
    bool bulletFlight = false;
    platform::Rect fireButton, cancelButton, leftZone, rightZone;
    /// The HUD's bullet count; none while bullets are unlimited.
    std::optional<int> bullets;
    /// The end screens and the revive countdown.
    bool victoryShown = false;
    bool defeatShown = false;
    bool reviveShown = false;
    /// The coins the victory (or defeat) screen shows.
    std::optional<int> coinsShown;
    /// What the centre of the scope covers (scope up only), and its id.
    std::optional<TargetKind> crosshair;
    uint64_t crosshairId = 0;
    /// Enemies, hostages, explosives, supports and chest targets that are there to be seen.
    std::vector<SeenTarget> targets;
};

struct Observation {
    uint64_t frame = 0;
    /// Scaled game seconds.
    double gameTime = 0;
    /// Build index of the active scene (-1 while none).
    int scene = -1;
    platform::Vec2 screenSize{1280, 720};
    /// Every button a tap would press now, in draw order.
    std::vector<SeenButton> buttons;
    /// The loading picture covers the screen.
    bool loading = false;
    /// Set while a mission's controller scene is loaded.
    std::optional<SeenMission> mission;

    /// The button whose path ends with `suffix`, or nullptr.
    const SeenButton* FindButton(std::string_view suffix) const;
    /// The target with `id`, or nullptr.
    const SeenTarget* FindTarget(uint64_t id) const;
};

/// What to look at; a driver that is not aiming leaves the world out (it is the costly part).
struct ObserveDef {
    /// The world's targets and the scope's centre.
    bool world = true;
    /// The buttons a tap would press.
    bool buttons = true;
};

/// The snapshot of `engine` as the frame that just ran left it.
Observation Observe(platform::Engine& engine, ObserveDef def = {});

}  // namespace game::autoplay
