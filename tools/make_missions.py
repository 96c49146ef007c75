#!/usr/bin/env python3
"""Generates the game's missions and their environment scenes.

Writes, from the tables in this file:
  content/missions/environments.json   every environment scene: layout, route, spawns
  content/missions/old_missions.json    the older mission set (test mission + 36 missions)
  content/missions/new_missions.json    the newer mission set (test mission + 56 missions)
  content/scenes/env_*.json             one scene per environment (build indices 2..36)
  content/scenes/index.json             the environment entries (other entries are kept)
  content/scenes/controller.json        the mission session, the player rig, both mission
                                        loaders with their missions, the routes, the play,
                                        victory and defeat screens, and the player's loadout and
                                        the try-pack popup from the catalogue table of
                                        content/catalogues/ (other objects are kept)

Design:
  * An environment is a layout (ground, buildings, cover and props as boxes and shapes, a
    walkable strip for the player) played at one size: k firing positions along the layout's
    route, each facing an enemy position. Ten layouts, each at several sizes, fill the 35 build
    indices; missions of both sets share environments.
  * Routes live in the controller scene (the mission object hands its points to the player rig
    before the environment has loaded), one per layout: an environment of k firing positions
    plays the first k of them and has its own end point.
  * Difficulty rises with the level: firing positions from 1 to 8, and who and what stands at
    them along the curve of tools/mission_population.py (kinds of enemy, hostages, explosives,
    heavy objects and chest targets introduced one by one); spare bullets fall from 5 (levels 1
    to 5 are unlimited anyway) to 1, coins rise. From level 6 on every mission has at least as
    many bullets as enemies.
  * The mission pieces fill the spawn points and read the move-point details; their components
    (movement, firing, move-point details, spawners) are optional in the scenes and emitted for
    the type names listed in EMITTED_COMPONENTS.

Usage: tools/make_missions.py [repo_root]   (default: the repository holding this script)
"""

import json
import math
import random
import sys
from pathlib import Path

import loadout_content
from loadout_content import call, image, ref, ui
from loadout_content import text as label  # a text that never takes touches
import mission_rewards_content
import mission_population

# The optional component types the generator writes into the scenes.
EMITTED_COMPONENTS = {"PlayerMovement", "FiringSystem", "MovePointDetails", "EnemySpwaner_Script",
                      "HostageSpwaner", "ExplosiveSpawner", "InteractableSpwaner",
                      "ChestBoxTargetSpawner"}

OLD_SET_MISSIONS = 36
NEW_SET_MISSIONS = 56
FIRST_ENV_INDEX = 2
LAST_ENV_INDEX = 36

# How many environments of each size (firing positions): 35 in all, one per population of the
# difficulty curve (tools/mission_population.py).
SIZES = mission_population.sizes()

STANDING, CROUCH, PRONE = 0, 1, 2

# The player rig's scope, as the template below sets it. `sniper content check` reads the same
# values back from the written template to prove every mission can be won with them.
SCOPE_POSITION = (0.0, 1.6, 0.2)
FIRING_RANGE = 250.0
INACCURACY = 0.0008
YAW_LIMITS = (-60.0, 60.0)
PITCH_LIMITS = (-30.0, 30.0)
# The point of an enemy the scope aims at (its look point), above its feet.
AIM_HEIGHT = 1.2
# Cover at most this high keeps an enemy's upper body, and the player's view, clear.
COVER_HEIGHT_NEAR = 1.1
COVER_HEIGHT_FAR = 1.0
LOW_WALL_HEIGHT = 1.0

# Ten layouts. Each station is (x, z, stance); the enemy faced from station i stands at
# targets[i] = (x, y, z). Buildings and cover are (x, z, width, depth, height); props are
# (kind, x, z, size) with kind "sphere" or "capsule".
LAYOUTS = [
    {
        "name": "DesertOutpost",
        "ground": (240, 260),
        "stations": [(-60, 0, CROUCH), (-42, 3, STANDING), (-24, -2, CROUCH), (-6, 2, PRONE),
                     (12, -1, CROUCH), (30, 3, STANDING), (48, 0, CROUCH), (66, 2, PRONE)],
        "targets": [(-70, 6, 80), (-40, 0, 95), (-20, 4, 110), (0, 8, 120),
                    (20, 0, 90), (35, 6, 130), (55, 3, 100), (75, 0, 140)],
        "buildings": [(-70, 80, 12, 10, 6), (-20, 112, 14, 12, 4), (0, 122, 10, 10, 8),
                      (35, 132, 16, 10, 6), (55, 102, 10, 8, 3), (-45, 140, 20, 12, 10)],
        "cover": [(-60, 5, 4, 1, 1.2), (-24, 3, 5, 1, 1.2), (12, 4, 4, 1, 1.2), (48, 5, 4, 1, 1.2),
                  (-40, 92, 6, 1, 1.5), (20, 87, 6, 1, 1.5), (75, 136, 5, 1, 1.5)],
        "props": [("capsule", -30, 60, 1.5), ("capsule", 40, 70, 1.5), ("sphere", 5, 150, 4)],
        "passThrough": [],
    },
    {
        "name": "HarborDocks",
        "ground": (260, 240),
        "stations": [(-66, -3, STANDING), (-48, 0, CROUCH), (-30, 4, CROUCH), (-12, 0, STANDING),
                     (6, -2, PRONE), (24, 2, CROUCH), (42, 0, STANDING), (60, 3, CROUCH)],
        "targets": [(-60, 5, 70), (-45, 0, 85), (-25, 10, 100), (-5, 5, 90),
                    (15, 0, 115), (30, 10, 105), (45, 5, 125), (65, 0, 95)],
        "buildings": [(-60, 70, 12, 3, 5), (-25, 100, 12, 3, 10), (-5, 90, 12, 3, 5),
                      (30, 105, 12, 3, 10), (45, 125, 12, 3, 5), (0, 150, 80, 20, 14)],
        "cover": [(-48, 4, 3, 3, 2.5), (-12, 5, 3, 3, 2.5), (24, 5, 3, 3, 2.5), (60, 6, 3, 3, 2.5),
                  (-45, 82, 4, 2, 1.5), (15, 112, 4, 2, 1.5), (65, 92, 4, 2, 1.5)],
        "props": [("capsule", -80, 120, 3), ("capsule", 80, 120, 3), ("sphere", 20, 60, 2)],
        "passThrough": [2, 5],
    },
    {
        "name": "SnowBase",
        "ground": (240, 280),
        "stations": [(-58, 2, PRONE), (-40, 0, PRONE), (-22, 3, CROUCH), (-4, -1, PRONE),
                     (14, 2, CROUCH), (32, 0, PRONE), (50, 3, STANDING), (68, 0, PRONE)],
        "targets": [(-55, 0, 110), (-35, 4, 125), (-15, 0, 100), (5, 6, 140),
                    (25, 0, 120), (40, 4, 150), (60, 0, 115), (75, 8, 160)],
        "buildings": [(-35, 127, 18, 10, 4), (5, 142, 14, 10, 6), (40, 152, 20, 12, 4),
                      (75, 162, 10, 10, 8), (-70, 150, 12, 12, 6)],
        "cover": [(-58, 6, 6, 1, 0.6), (-40, 4, 6, 1, 0.6), (-4, 4, 6, 1, 0.6), (32, 4, 6, 1, 0.6),
                  (68, 4, 6, 1, 0.6), (-55, 106, 5, 1, 1.5), (25, 116, 5, 1, 1.5)],
        "props": [("sphere", 0, 180, 12), ("capsule", -20, 80, 2), ("capsule", 60, 90, 2)],
        "passThrough": [],
    },
    {
        "name": "JungleCamp",
        "ground": (220, 220),
        "stations": [(-54, 0, CROUCH), (-38, 4, STANDING), (-22, -2, CROUCH), (-6, 3, CROUCH),
                     (10, 0, STANDING), (26, 4, CROUCH), (42, -1, PRONE), (58, 2, CROUCH)],
        "targets": [(-50, 0, 55), (-35, 3, 65), (-18, 0, 60), (0, 3, 75),
                    (15, 0, 70), (28, 3, 80), (45, 0, 65), (60, 3, 85)],
        "buildings": [(-35, 67, 6, 6, 3), (0, 77, 8, 6, 3), (28, 82, 6, 6, 3), (60, 87, 8, 6, 3)],
        "cover": [(-54, 4, 3, 1, 1.1), (-22, 2, 3, 1, 1.1), (-6, 7, 3, 1, 1.1), (26, 8, 3, 1, 1.1),
                  (58, 6, 3, 1, 1.1), (-50, 52, 4, 1, 1.2), (45, 62, 4, 1, 1.2)],
        "props": [("capsule", -45, 30, 1), ("capsule", -10, 35, 1), ("capsule", 20, 28, 1),
                  ("capsule", 50, 40, 1), ("capsule", -60, 90, 1), ("capsule", 35, 100, 1)],
        "passThrough": [1, 4, 6],
    },
    {
        "name": "CityRooftops",
        "ground": (240, 240),
        "stations": [(-60, 0, PRONE), (-40, 2, CROUCH), (-20, 0, PRONE), (0, 3, STANDING),
                     (20, 0, PRONE), (40, 2, CROUCH), (60, 0, PRONE), (70, 5, STANDING)],
        "targets": [(-55, 24, 90), (-35, 18, 100), (-15, 30, 110), (5, 12, 95),
                    (25, 24, 120), (45, 18, 105), (60, 30, 130), (75, 12, 100)],
        "buildings": [(-55, 90, 14, 14, 24), (-35, 100, 12, 12, 18), (-15, 110, 14, 14, 30),
                      (5, 95, 12, 12, 12), (25, 120, 14, 14, 24), (45, 105, 12, 12, 18),
                      (60, 130, 14, 14, 30), (75, 100, 10, 10, 12), (0, -20, 160, 20, 20)],
        "cover": [(-60, 4, 4, 1, 0.8), (-20, 4, 4, 1, 0.8), (20, 4, 4, 1, 0.8), (60, 4, 4, 1, 0.8)],
        "props": [("capsule", -30, 40, 1), ("sphere", 30, 50, 2)],
        "passThrough": [3],
    },
    {
        "name": "OilRefinery",
        "ground": (260, 260),
        "stations": [(-64, 0, STANDING), (-46, -3, CROUCH), (-28, 2, STANDING), (-10, 0, CROUCH),
                     (8, 3, PRONE), (26, 0, CROUCH), (44, -2, STANDING), (62, 2, CROUCH)],
        "targets": [(-60, 0, 85), (-42, 8, 100), (-24, 0, 90), (-5, 12, 115),
                    (12, 0, 105), (30, 8, 125), (48, 0, 110), (66, 12, 135)],
        "buildings": [(-42, 100, 8, 8, 8), (-5, 115, 8, 8, 12), (30, 125, 8, 8, 8),
                      (66, 135, 8, 8, 12), (0, 160, 100, 12, 6)],
        "cover": [(-64, 4, 3, 1, 1.3), (-28, 5, 3, 1, 1.3), (8, 6, 3, 1, 1.3), (44, 3, 3, 1, 1.3),
                  (-60, 81, 5, 1, 1.5), (12, 101, 5, 1, 1.5), (48, 106, 5, 1, 1.5)],
        "props": [("capsule", -50, 130, 6), ("capsule", -20, 140, 6), ("capsule", 20, 145, 6),
                  ("sphere", 50, 150, 7), ("sphere", -75, 120, 5)],
        "passThrough": [2],
    },
    {
        "name": "MountainPass",
        "ground": (240, 300),
        "stations": [(-56, 0, PRONE), (-40, 4, CROUCH), (-24, 8, PRONE), (-8, 12, CROUCH),
                     (8, 8, PRONE), (24, 4, CROUCH), (40, 0, PRONE), (56, 4, CROUCH)],
        "targets": [(-50, 10, 130), (-30, 14, 150), (-10, 6, 140), (10, 18, 170),
                    (25, 10, 155), (40, 16, 180), (55, 8, 145), (70, 20, 190)],
        "buildings": [(-30, 152, 10, 8, 4), (10, 172, 10, 8, 4), (40, 182, 10, 8, 4),
                      (70, 192, 10, 8, 4), (-80, 170, 30, 40, 25), (90, 150, 30, 50, 30)],
        "cover": [(-56, 4, 5, 2, 0.7), (-24, 12, 5, 2, 0.7), (8, 12, 5, 2, 0.7), (40, 4, 5, 2, 0.7),
                  (-50, 126, 6, 2, 1.5), (25, 151, 6, 2, 1.5), (55, 141, 6, 2, 1.5)],
        "props": [("sphere", -20, 60, 5), ("sphere", 30, 70, 6), ("sphere", 0, 100, 4)],
        "passThrough": [3, 6],
    },
    {
        "name": "Airfield",
        "ground": (300, 260),
        "stations": [(-70, 0, STANDING), (-50, 2, CROUCH), (-30, 0, PRONE), (-10, 3, CROUCH),
                     (10, 0, STANDING), (30, 2, CROUCH), (50, 0, PRONE), (70, 3, CROUCH)],
        "targets": [(-65, 0, 95), (-45, 20, 110), (-25, 0, 120), (-5, 0, 100),
                    (15, 6, 130), (35, 0, 115), (55, 0, 140), (75, 6, 125)],
        "buildings": [(-45, 112, 6, 6, 20), (15, 132, 30, 20, 6), (75, 127, 30, 20, 6),
                      (-80, 140, 30, 20, 10)],
        "cover": [(-70, 4, 3, 2, 1.2), (-30, 4, 3, 2, 1.2), (10, 4, 3, 2, 1.2), (50, 4, 3, 2, 1.2),
                  (-65, 91, 5, 2, 1.5), (-5, 96, 5, 2, 1.5), (55, 136, 5, 2, 1.5)],
        "props": [("capsule", -25, 70, 2), ("capsule", 35, 80, 2), ("sphere", 0, 60, 1.5)],
        "passThrough": [],
        "extra": [(0, 80, 200, 20, 0.05)],
    },
    {
        "name": "PrisonCompound",
        "ground": (240, 240),
        "stations": [(-60, 0, CROUCH), (-42, 3, STANDING), (-24, 0, CROUCH), (-6, 3, PRONE),
                     (12, 0, CROUCH), (30, 3, STANDING), (48, 0, CROUCH), (64, 3, PRONE)],
        "targets": [(-55, 12, 80), (-38, 0, 95), (-20, 6, 105), (0, 12, 115),
                    (18, 0, 100), (32, 6, 120), (50, 12, 110), (68, 0, 125)],
        "buildings": [(-55, 80, 5, 5, 12), (0, 115, 5, 5, 12), (50, 110, 5, 5, 12),
                      (-20, 107, 16, 10, 6), (32, 122, 16, 10, 6), (0, 140, 150, 2, 5)],
        "cover": [(-60, 4, 4, 1, 1.2), (-24, 4, 4, 1, 1.2), (12, 4, 4, 1, 1.2), (48, 4, 4, 1, 1.2),
                  (-38, 91, 5, 1, 1.5), (18, 96, 5, 1, 1.5), (68, 121, 5, 1, 1.5)],
        "props": [("capsule", -70, 60, 1), ("capsule", 70, 60, 1)],
        "passThrough": [4],
        "extra": [(0, 60, 150, 2, 4)],
    },
    {
        "name": "VillageFarm",
        "ground": (220, 240),
        "stations": [(-54, 0, STANDING), (-36, 3, CROUCH), (-18, 0, STANDING), (0, 3, CROUCH),
                     (18, 0, PRONE), (36, 3, CROUCH), (54, 0, STANDING), (66, 3, CROUCH)],
        "targets": [(-50, 0, 65), (-30, 5, 75), (-12, 0, 70), (5, 5, 85),
                    (22, 0, 80), (38, 5, 95), (55, 0, 85), (70, 5, 100)],
        "buildings": [(-30, 77, 12, 8, 5), (5, 87, 14, 10, 7), (38, 97, 12, 8, 5),
                      (70, 102, 10, 8, 5), (-60, 110, 16, 12, 8)],
        "cover": [(-54, 4, 2, 2, 1.4), (-18, 4, 2, 2, 1.4), (18, 4, 2, 2, 1.4), (54, 4, 2, 2, 1.4),
                  (-50, 61, 4, 2, 1.4), (-12, 66, 4, 2, 1.4), (22, 76, 4, 2, 1.4)],
        "props": [("capsule", -40, 40, 1.2), ("capsule", 10, 45, 1.2), ("sphere", 45, 50, 2.5)],
        "passThrough": [2, 5],
    },
]


def r2(v):
    return round(float(v), 2)


def vec(x, y, z):
    return [r2(x), r2(y), r2(z)]


def yaw_towards(frm, to):
    dx, dz = to[0] - frm[0], to[2] - frm[2]
    return r2(math.degrees(math.atan2(dx, dz)))


def scope_zoom(frm, to):
    """Field of view of the scope at a firing position: a farther enemy gets a tighter view."""
    d = math.dist(frm, to)
    return float(max(6, min(25, round(1500.0 / d))))


def details(stance, should_kill, should_run=False, no_delay=False, zoom=15.0):
    return {"movepointtype": stance, "ShouldRun": should_run, "ShouldKill": should_kill,
            "NoDelay": no_delay, "KeepZoom": False, "ScopeZoomValue": zoom,
            "OverrideSpeed": False, "CustomSpeed": 5.0}


# ---------------------------------------------------------------------------------------------
# Environments


def encounter(k, j):
    """The enemies, hostages and objects of the j-th environment with k firing positions."""
    return mission_population.encounter(k, j)


def make_route(layout, k):
    stations = layout["stations"][:k]
    targets = layout["targets"][:k]
    first = stations[0]
    start = vec(first[0] - 12, 0, first[1] - 14)
    moves, enemies = [], []
    for i, ((x, z, stance), target) in enumerate(zip(stations, targets)):
        if i in layout["passThrough"] and i > 0:
            px, pz = stations[i - 1][0], stations[i - 1][1]
            moves.append({"position": vec((px + x) / 2, 0, min(pz, z) - 6),
                          "details": details(STANDING, False, should_run=True, no_delay=True)})
        pos = vec(x, 0, z)
        moves.append({"position": pos, "yaw": yaw_towards(pos, target),
                      "details": details(stance, True, zoom=scope_zoom(pos, target))})
        enemies.append(vec(*target))
    last = stations[-1]
    end = {"position": vec(last[0] + 10, 0, last[1] - 12), "details": details(STANDING, False)}
    return {"start": {"position": start, "yaw": 0.0}, "movePoints": moves,
            "enemyPoints": enemies, "end": end}


def spawn_points(layout, k, enc):
    """Spawn points of every kind, and the firing position each belongs to."""
    stations = [(x, 0.0, z) for (x, z, _) in layout["stations"][:k]]
    boxes = solids(layout)

    def visible(i, aim):
        eye = eye_at(layout["stations"][i])
        return not any(segment_hits_box(eye, aim, *b) for b in boxes)

    return mission_population.spawn_points(layout, stations, layout["targets"][:k], enc, vec,
                                           visible)


def segment_hits_box(a, b, centre, size):
    """Whether the segment a-b passes through the axis-aligned box (slab test)."""
    t0, t1 = 0.0, 1.0
    for i in range(3):
        lo, hi = centre[i] - size[i] / 2, centre[i] + size[i] / 2
        d = b[i] - a[i]
        if abs(d) < 1e-9:
            if a[i] < lo or a[i] > hi:
                return False
            continue
        ta, tb = sorted(((lo - a[i]) / d, (hi - a[i]) / d))
        t0, t1 = max(t0, ta), min(t1, tb)
        if t0 > t1:
            return False
    return True


def solids(layout):
    """Every box of a layout (props as their bounding boxes), as (centre, size)."""
    out = []
    for (x, z, w, d, h) in layout["buildings"] + layout.get("extra", []) + layout["cover"]:
        out.append(((x, h / 2, z), (w, h, d)))
    for (kind, x, z, size) in layout["props"]:
        if kind == "sphere":
            out.append(((x, size / 2, z), (size, size, size)))
        else:
            out.append(((x, size * 2, z), (size, size * 4, size)))
    return out


def eye_at(station):
    return (station[0] + SCOPE_POSITION[0], SCOPE_POSITION[1], station[1] + SCOPE_POSITION[2])


def clear_sight(layout):
    """Makes every enemy of the layout visible from the station that faces it: an enemy on a
    roof stands at the roof's front edge, cover stays low enough to shoot over, a long wall is a
    low one, and props that still block a line of sight move aside."""
    targets = []
    for (x, y, z) in layout["targets"]:
        for (bx, bz, w, d, h) in layout["buildings"]:
            if abs(x - bx) < w / 2 and abs(z - bz) < d / 2 and 0.5 <= y <= h + 0.01:
                y, z = h, bz - d / 2 + 1.0
                break
        targets.append((x, y, z))
    layout["targets"] = targets
    # A target that stands on nothing gets a rock ledge under it, wide enough for a squad, a
    # barrel and a hostage beside it.
    ledges = []
    for (x, y, z) in targets:
        on_roof = any(abs(x - bx) < w / 2 and abs(z - bz) < d / 2 and abs(y - h) < 0.05
                      for (bx, bz, w, d, h) in layout["buildings"] + layout.get("extra", []))
        if y > 0.05 and not on_roof:
            ledges.append((x, z + 2.0, 16, 9, y))
    layout["extra"] = layout.get("extra", []) + ledges
    layout["cover"] = [(x, z, w, d, min(h, COVER_HEIGHT_NEAR if z < 30 else COVER_HEIGHT_FAR))
                       for (x, z, w, d, h) in layout["cover"]]
    layout["extra"] = [(x, z, w, d, min(h, LOW_WALL_HEIGHT)) if w > 50 else (x, z, w, d, h)
                       for (x, z, w, d, h) in layout.get("extra", [])]
    # The faced enemy and the places beside it where squads, barrels, hostages and chests stand.
    lines = []
    for st, t in zip(layout["stations"], layout["targets"]):
        across = mission_population._across((st[0], 0, st[1]), t)
        for s in (0, 1.8, -1.8, 2.4, -2.4, 3.0, -3.0, 4.5, -4.5, 4.8, -4.8):
            lines.append((eye_at(st), (t[0] + across[0] * s, t[1] + AIM_HEIGHT,
                                       t[2] + across[2] * s)))
    props = []
    for (kind, x, z, size) in layout["props"]:
        for _ in range(20):
            box = solids({"buildings": [], "cover": [], "props": [(kind, x, z, size)]})[0]
            if not any(segment_hits_box(a, b, *box) for a, b in lines):
                break
            x += 8
        props.append((kind, x, z, size))
    layout["props"] = props


for _layout in LAYOUTS:
    clear_sight(_layout)


def check_sight(env):
    """Every object a shot must reach (enemies, barrels, the hanging container's support, the
    chest) can be seen from its own firing position."""
    layout = next(l for l in LAYOUTS if l["name"] == env["layout"])
    boxes = solids(layout)
    kills = [m for m in env["route"]["movePoints"] if m["details"]["ShouldKill"]]
    stations = [(m["position"][0], m["position"][2]) for m in kills]
    spawns = env["spawns"]
    for kind, n, pos, aim in mission_population.aim_points(spawns["points"],
                                                            spawns["firingPositionOf"],
                                                            spawns["encounter"]):
        for box in boxes:
            # The box an object stands on does not hide it.
            if segment_hits_box(eye_at(stations[pos]), aim, *box):
                raise SystemExit(f"{env['name']}: {kind} {n} at {aim} is hidden from firing "
                                 f"position {pos + 1} by the box {box}")


def plan_environments():
    envs = []
    index = FIRST_ENV_INDEX
    offset = 0
    for k, count in SIZES.items():
        for j in range(count):
            li = (offset + j) % len(LAYOUTS)
            layout = LAYOUTS[li]
            enc = encounter(k, j)
            points, at = spawn_points(layout, k, enc)
            name = f"{layout['name']}_{k}"
            envs.append({
                "buildIndex": index,
                "name": name,
                "file": f"env_{layout['name'].lower()}_{k}.json",
                "layout": layout["name"],
                "firingPositions": k,
                "route": make_route(layout, k),
                "spawns": {"enemy": {key: enc[key] for key in
                                     ("mode", "TotalNumberOfEnemys", "EnemiesPerMovePoint",
                                      "IsLastDifferent", "Enemys", "LastEnemy")},
                           "TotalNumberOfHostages": enc["hostages"],
                           "TotalNumberOfExplosives": enc["explosives"],
                           "TotalNumberOfInteractables": enc["interactables"],
                           "points": points,
                           "firingPositionOf": at,
                           "encounter": enc},
            })
            index += 1
        offset += 3
    assert index - 1 == LAST_ENV_INDEX, index
    for env in envs:
        check_sight(env)
        del env["spawns"]["encounter"]
    return envs


def box(oid, name, parent, center, size, tag=None, layer="Environment"):
    o = {"id": oid, "name": name, "parent": parent, "position": center, "scale": size,
         "components": [{"type": "BoxCollider"}]}
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    return o


def env_scene(env):
    layout = next(l for l in LAYOUTS if l["name"] == env["layout"])
    gw, gd = layout["ground"]
    objs = [{"id": "environment", "name": f"Environment_{env['layout']}"},
            box("ground", "Ground", "environment", vec(0, -0.5, gd / 2 - 40), vec(gw, 1, gd))]
    objs.append({"id": "buildings", "name": "Buildings", "parent": "environment"})
    for i, (x, z, w, d, h) in enumerate(layout["buildings"] + layout.get("extra", [])):
        objs.append(box(f"building{i}", f"Building_{i}", "buildings", vec(x, h / 2, z),
                        vec(w, h, d)))
    objs.append({"id": "cover", "name": "Cover", "parent": "environment"})
    for i, (x, z, w, d, h) in enumerate(layout["cover"]):
        objs.append(box(f"cover{i}", f"Cover_{i}", "cover", vec(x, h / 2, z), vec(w, h, d)))
    objs.append({"id": "props", "name": "Props", "parent": "environment"})
    for i, (kind, x, z, s) in enumerate(layout["props"]):
        if kind == "sphere":
            comp = {"type": "SphereCollider"}
            pos, scale = vec(x, s / 2, z), vec(s, s, s)
        else:
            comp = {"type": "CapsuleCollider"}
            pos, scale = vec(x, s * 2, z), vec(s, s * 2, s)
        objs.append({"id": f"prop{i}", "name": f"Prop_{i}", "parent": "props", "layer": "Environment",
                     "position": pos,
                     "scale": scale, "components": [comp]})
    xs = [p["position"][0] for p in env["route"]["movePoints"]]
    xs += [env["route"]["start"]["position"][0], env["route"]["end"]["position"][0]]
    objs.append({"id": "walkable", "name": "WalkableArea", "components": [{
        "type": "NavArea",
        "fields": {"regions": [{"min": vec(min(xs) - 10, -1, -30), "max": vec(max(xs) + 10, 3, 12)}]},
    }]})
    pts = env["spawns"]["points"]
    objs.append({"id": "spawnPoints", "name": "SpawnPoints"})
    groups = [("enemySpawns", "EnemySpwanPoints", "EnemySpwanPoint", pts["enemy"]),
              ("hostageSpawns", "HostagesSpwanPoints", "HostageSpwanPoint", pts["hostages"]),
              ("explosiveSpawns", "ExplosiveSpwanPoints", "ExplosiveSpwanPoint", pts["explosives"]),
              ("interactableSpawns", "InteractablesSpwanPoints", "InteractableSpwanPoint",
               pts["interactables"])]
    for gid, gname, pname, points in groups:
        objs.append({"id": gid, "name": gname, "parent": "spawnPoints"})
        for i, p in enumerate(points):
            objs.append({"id": f"{gid}{i}", "name": f"{pname}_{i}", "parent": gid,
                         "position": p, "rotation": vec(0, 180, 0)})
    if pts.get("chest"):
        objs.append({"id": "chestSpawn", "name": "ChestBoxTargetToSpawnPos",
                     "parent": "spawnPoints", "position": pts["chest"],
                     "rotation": vec(0, 180, 0)})
    objs += spawners(env, {gid: len(points) for gid, _, _, points in groups})
    return {"name": env["name"], "objects": dress_environment(env, objs)}


# ---------------------------------------------------------------------------------------------
# Looks: every visible object's renderer and material, the lighting and the distant scenery
# (visual only, no colliders). Materials are in content/materials/.

def _light(sun, sun_color, intensity, sky_top, horizon, fog, fog_start, fog_end, amb_sky, amb_ground):
    return {"sunDirection": sun, "sunColor": sun_color, "sunIntensity": intensity,
            "skyTop": sky_top, "skyHorizon": horizon, "fogColor": fog, "fogStart": fog_start,
            "fogEnd": fog_end, "ambientSky": amb_sky, "ambientGround": amb_ground}


THEMES = {
    "DesertOutpost": {"ground": "Sand", "walls": ["Sandstone", "Plaster"], "tall": "Sandstone",
                      "roof": "Roof", "cover": "Sandbag", "column": "silo", "columnMat": "TankWhite",
                      "round": "rock", "roundMat": "DesertRock", "backdrop": "dunes",
                      "light": _light([-0.5, -0.7, 0.5], [1, 0.93, 0.8, 1], 1.2, [0.25, 0.5, 0.82, 1],
                                      [0.9, 0.85, 0.75, 1], [0.9, 0.84, 0.72, 1], 80, 520,
                                      [0.55, 0.58, 0.66, 1], [0.45, 0.38, 0.28, 1])},
    "HarborDocks": {"ground": "Concrete", "walls": ["ContainerRed", "ContainerBlue", "MetalShed"],
                    "tall": "BrickWindows", "roof": "Roof", "cover": "ContainerBlue",
                    "column": "silo", "columnMat": "RustyMetal", "round": "rock",
                    "roundMat": "Rock", "backdrop": "sea",
                    "light": _light([-0.3, -0.6, 0.7], [1, 0.95, 0.88, 1], 1.0, [0.3, 0.48, 0.7, 1],
                                    [0.75, 0.82, 0.88, 1], [0.74, 0.8, 0.86, 1], 60, 420,
                                    [0.5, 0.56, 0.66, 1], [0.3, 0.3, 0.3, 1])},
    "SnowBase": {"ground": "Snow", "walls": ["MetalShed", "ConcreteDark"], "tall": "ConcreteDark",
                 "roof": "Snow", "cover": "Snow", "column": "pine", "columnMat": "SnowyPine",
                 "round": "rock", "roundMat": "Snow", "backdrop": "peaks",
                 "light": _light([-0.4, -0.55, 0.6], [0.95, 0.97, 1, 1], 1.0, [0.35, 0.52, 0.78, 1],
                                 [0.85, 0.9, 0.96, 1], [0.86, 0.9, 0.95, 1], 50, 380,
                                 [0.6, 0.66, 0.78, 1], [0.55, 0.58, 0.64, 1])},
    "JungleCamp": {"ground": "JungleGround", "walls": ["WoodPlanks", "CamoNet"], "tall": "WoodPlanks",
                   "roof": "CamoNet", "cover": "Sandbag", "column": "tree", "columnMat": "Foliage",
                   "round": "bush", "roundMat": "Foliage", "backdrop": "hills",
                   "light": _light([-0.3, -0.8, 0.4], [1, 0.95, 0.82, 1], 1.0, [0.3, 0.5, 0.65, 1],
                                   [0.72, 0.8, 0.7, 1], [0.62, 0.72, 0.6, 1], 40, 300,
                                   [0.45, 0.55, 0.5, 1], [0.25, 0.3, 0.18, 1])},
    "CityRooftops": {"ground": "Asphalt", "walls": ["Brick", "Concrete", "Plaster"],
                     "tall": "OfficeWindows", "roof": "Roof", "cover": "ConcreteDark",
                     "column": "silo", "columnMat": "SteelBlue", "round": "rock",
                     "roundMat": "ConcreteDark", "backdrop": "skyline",
                     "light": _light([-0.55, -0.6, 0.55], [1, 0.9, 0.78, 1], 1.05, [0.28, 0.42, 0.66, 1],
                                     [0.84, 0.78, 0.72, 1], [0.78, 0.76, 0.74, 1], 70, 480,
                                     [0.5, 0.54, 0.62, 1], [0.32, 0.3, 0.28, 1])},
    "OilRefinery": {"ground": "Dirt", "walls": ["MetalShed", "RustyMetal"], "tall": "TankWhite",
                    "roof": "RustyMetal", "cover": "HazardStripes", "column": "silo",
                    "columnMat": "TankWhite", "round": "tank", "roundMat": "TankWhite",
                    "backdrop": "dunes",
                    "light": _light([-0.6, -0.5, 0.55], [1, 0.82, 0.6, 1], 1.1, [0.3, 0.4, 0.62, 1],
                                    [0.95, 0.75, 0.55, 1], [0.9, 0.74, 0.58, 1], 60, 440,
                                    [0.55, 0.5, 0.52, 1], [0.4, 0.3, 0.22, 1])},
    "MountainPass": {"ground": "Grass", "walls": ["WoodPlanks", "Rock"], "tall": "Rock",
                     "roof": "RoofTiles", "cover": "Rock", "column": "pine",
                     "columnMat": "PineFoliage", "round": "rock", "roundMat": "Rock",
                     "backdrop": "peaks",
                     "light": _light([-0.35, -0.7, 0.6], [1, 0.96, 0.9, 1], 1.1, [0.2, 0.45, 0.85, 1],
                                     [0.75, 0.85, 0.95, 1], [0.76, 0.84, 0.92, 1], 80, 560,
                                     [0.5, 0.58, 0.7, 1], [0.3, 0.34, 0.22, 1])},
    "Airfield": {"ground": "Grass", "walls": ["MetalShed", "Concrete"], "tall": "OfficeWindows",
                 "roof": "Roof", "cover": "Sandbag", "column": "silo", "columnMat": "HazardStripes",
                 "round": "tank", "roundMat": "TankWhite", "backdrop": "hills",
                 "light": _light([-0.45, -0.75, 0.45], [1, 0.96, 0.88, 1], 1.15, [0.22, 0.48, 0.86, 1],
                                 [0.78, 0.86, 0.94, 1], [0.78, 0.85, 0.92, 1], 90, 600,
                                 [0.52, 0.6, 0.7, 1], [0.3, 0.34, 0.24, 1])},
    "PrisonCompound": {"ground": "Dirt", "walls": ["PrisonWall", "ConcreteDark"],
                       "tall": "PrisonWall", "roof": "Roof", "cover": "ConcreteDark",
                       "column": "silo", "columnMat": "ConcreteDark", "round": "rock",
                       "roundMat": "Rock", "backdrop": "hills",
                       "light": _light([-0.3, -0.65, 0.7], [0.92, 0.92, 0.95, 1], 0.9,
                                       [0.4, 0.46, 0.56, 1], [0.72, 0.74, 0.78, 1],
                                       [0.68, 0.7, 0.74, 1], 50, 360, [0.5, 0.52, 0.58, 1],
                                       [0.3, 0.28, 0.26, 1])},
    "VillageFarm": {"ground": "Grass", "walls": ["Plaster", "WoodPlanks", "Brick"],
                    "tall": "Brick", "roof": "RoofTiles", "cover": "HayBale", "column": "tree",
                    "columnMat": "Foliage", "round": "hay", "roundMat": "HayBale",
                    "backdrop": "hills",
                    "light": _light([-0.6, -0.55, 0.5], [1, 0.88, 0.7, 1], 1.15, [0.26, 0.48, 0.8, 1],
                                    [0.95, 0.86, 0.72, 1], [0.9, 0.84, 0.74, 1], 80, 520,
                                    [0.55, 0.56, 0.62, 1], [0.36, 0.34, 0.22, 1])},
}

# Parts of the shapes that props stand for, in the prop's own (unit) space.
PROP_PARTS = {
    "tree": lambda m: [
        {"shape": "cylinder", "position": [0, -0.55, 0], "scale": [0.22, 0.45, 0.22], "material": "TreeBark"},
        {"shape": "sphere", "position": [0, 0.3, 0], "scale": [1.7, 0.85, 1.7], "material": m},
        {"shape": "sphere", "position": [0.35, 0.05, 0.25], "scale": [1.1, 0.6, 1.1], "material": m},
        {"shape": "sphere", "position": [-0.3, 0.55, -0.2], "scale": [1.0, 0.55, 1.0], "material": m}],
    "pine": lambda m: [
        {"shape": "cylinder", "position": [0, -0.75, 0], "scale": [0.2, 0.25, 0.2], "material": "TreeBark"},
        {"shape": "cone", "position": [0, -0.3, 0], "scale": [1.8, 0.8, 1.8], "material": m},
        {"shape": "cone", "position": [0, 0.25, 0], "scale": [1.35, 0.7, 1.35], "material": m},
        {"shape": "cone", "position": [0, 0.7, 0], "scale": [0.9, 0.6, 0.9], "material": m}],
    "silo": lambda m: [
        {"shape": "cylinder", "position": [0, -0.12, 0], "scale": [1, 0.88, 1], "material": m},
        {"shape": "sphere", "position": [0, 0.76, 0], "scale": [1, 0.45, 1], "material": m},
        {"shape": "cylinder", "position": [0, 0.3, 0], "scale": [1.04, 0.03, 1.04], "material": "RustyMetal"},
        {"shape": "box", "position": [0.5, -0.1, 0], "scale": [0.06, 1.8, 0.12], "material": "GunMetal"}],
    "rock": lambda m: [
        {"shape": "sphere", "position": [0, -0.12, 0], "scale": [1.15, 0.78, 1.0], "material": m},
        {"shape": "sphere", "position": [0.28, 0.05, 0.12], "scale": [0.62, 0.52, 0.6], "material": m}],
    "bush": lambda m: [
        {"shape": "sphere", "position": [0, -0.1, 0], "scale": [1.0, 0.8, 1.0], "material": m},
        {"shape": "sphere", "position": [0.35, -0.2, 0.1], "scale": [0.7, 0.6, 0.7], "material": m},
        {"shape": "sphere", "position": [-0.3, -0.15, -0.2], "scale": [0.75, 0.65, 0.7], "material": m}],
    "hay": lambda m: [
        {"shape": "cylinder", "position": [0, -0.1, 0], "rotation": [0, 0, 90], "scale": [0.8, 0.5, 0.8], "material": m}],
    "tank": lambda m: [
        {"shape": "sphere", "position": [0, 0.05, 0], "scale": [1, 0.9, 1], "material": m},
        {"shape": "cylinder", "position": [0, -0.35, 0], "scale": [0.08, 0.15, 0.08], "material": "RustyMetal"}],
}


def renderer(material, shape="box", parts=None, shadows=True):
    fields = {"material": material, "shape": shape}
    if parts:
        fields["parts"] = parts
    if not shadows:
        fields["castShadows"] = False
    return {"type": "MeshRenderer", "fields": fields}


def building_look(theme, i, size):
    w, h, d = size
    if h < 0.2:  # a runway or road painted on the ground
        return renderer("Runway", shadows=False)
    walls = theme["tall"] if h >= 9 else theme["walls"][i % len(theme["walls"])]
    roof = theme["roof"]
    slab = 0.25 / h
    parts = [{"shape": "box", "scale": [1, 1, 1]},
             {"shape": "box", "position": [0, 0.5 + slab / 2, 0], "scale": [1.04, slab, 1.04],
              "material": roof},
             {"shape": "box", "position": [0, -0.5 + 0.4 / h, 0], "scale": [1.02, 0.8 / h, 1.02],
              "material": "ConcreteDark"}]
    if h >= 4 and w >= 6:  # a door on the side facing the player
        parts.append({"shape": "box", "position": [0.2, -0.5 + 1.1 / h, -0.5],
                      "scale": [1.4 / w, 2.2 / h, 0.06 / d], "material": "WoodPlanks"})
    return renderer(walls, "composite", parts)


def scenery(layout, theme):
    """Distant land around the arena: a wide ground plane and hills, peaks, dunes, a skyline or
    the sea, placed from a seed of the layout so every build is the same."""
    rnd = random.Random(sum(map(ord, layout["name"])))
    gw, gd = layout["ground"]
    cz = gd / 2 - 40
    objs = [{"id": "scenery", "name": "Scenery"},
            {"id": "horizonGround", "name": "HorizonGround", "parent": "scenery",
             "position": vec(0, -0.6, cz), "scale": vec(240, 1, 240),
             "components": [renderer(theme["ground"], "plane", shadows=False)]}]
    kind = theme["backdrop"]
    if kind == "sea":
        objs.append({"id": "sea", "name": "Sea", "parent": "scenery", "position": vec(0, -0.3, cz + gd / 2 + 400),
                     "scale": vec(240, 1, 80), "components": [renderer("Water", "plane", shadows=False)]})
    count = 26
    for n in range(count):
        a = math.pi * (0.05 + 0.9 * n / (count - 1)) + rnd.uniform(-0.04, 0.04)
        dist = rnd.uniform(420, 620)
        x, z = math.cos(a) * dist * 1.4, cz + math.sin(a) * dist
        if kind == "sea" and z > cz + gd / 2 + 100:
            continue
        if kind == "skyline":
            w, h = rnd.uniform(25, 60), rnd.uniform(40, 140)
            look = renderer("Skyline", "box", shadows=False)
            pos, scale = vec(x, h / 2, z), vec(w, h, rnd.uniform(25, 50))
        elif kind == "peaks":
            h = rnd.uniform(90, 220)
            look = renderer("DistantSnow" if h > 150 else "MountainRock", "cone", shadows=False)
            pos, scale = vec(x, h / 2 - 5, z), vec(h * 1.8, h, h * 1.6)
        else:
            h = rnd.uniform(25, 70)
            look = renderer("DistantDunes" if kind == "dunes" else "DistantHills", "sphere",
                            shadows=False)
            pos, scale = vec(x, -h * 0.3, z), vec(h * 4, h * 1.6, h * 3)
        objs.append({"id": f"far{n}", "name": f"Far_{n}", "parent": "scenery", "position": pos,
                     "rotation": vec(0, r2(math.degrees(a)), 0), "scale": scale,
                     "components": [look]})
    return objs


def dress_environment(env, objs):
    """Gives the environment's visible objects their renderers and adds its light and scenery."""
    layout = next(l for l in LAYOUTS if l["name"] == env["layout"])
    theme = THEMES[layout["name"]]
    for o in objs:
        oid = o.get("id", "")
        size = o.get("scale", [1, 1, 1])
        if "components" not in o:
            continue
        if oid == "ground":
            o["components"].append(renderer(theme["ground"], shadows=False))
        elif oid.startswith("building") and oid[8:].isdigit():
            o["components"].append(building_look(theme, int(oid[8:]), size))
        elif oid.startswith("cover") and oid[5:].isdigit():
            o["components"].append(renderer(theme["cover"]))
        elif oid.startswith("prop") and oid[4:].isdigit():
            collider = o["components"][0]["type"]
            kind = theme["column"] if collider == "CapsuleCollider" else theme["round"]
            mat = theme["columnMat"] if collider == "CapsuleCollider" else theme["roundMat"]
            o["components"].append(renderer(mat, "composite", PROP_PARTS[kind](mat)))
    objs.append({"id": "sun", "name": "Sun", "parent": "environment",
                 "components": [{"type": "SceneLighting", "fields": theme["light"]}]})
    objs += scenery(layout, theme)
    return objs


GUN_PARTS = [
    {"shape": "box", "position": [0, 0, 0], "scale": [0.07, 0.1, 0.5], "material": "GunMetal"},
    {"shape": "cylinder", "position": [0, 0.02, 0.5], "rotation": [90, 0, 0], "scale": [0.035, 0.3, 0.035], "material": "GunMetal"},
    {"shape": "cylinder", "position": [0, 0.1, 0.05], "rotation": [90, 0, 0], "scale": [0.06, 0.17, 0.06], "material": "GunMetal"},
    {"shape": "sphere", "position": [0, 0.1, 0.22], "scale": [0.07, 0.07, 0.02], "material": "ScopeGlass"},
    {"shape": "box", "position": [0, -0.04, -0.38], "scale": [0.06, 0.14, 0.3], "material": "GunWood"},
    {"shape": "box", "position": [0, -0.1, 0.05], "scale": [0.04, 0.12, 0.06], "material": "GunMetal"},
]


def dress_rig(rig):
    """The player's figure and gun, seen from the third-person camera."""
    for o in rig["objects"]:
        if o.get("id") == "player":
            o.setdefault("components", []).append({"type": "FigureRenderer", "fields": {
                "material": "OutfitWoodland", "skinMaterial": "SkinTan", "gearMaterial": "Gear",
                "pose": "aim", "helmet": True}})
            # The figure shows the stance the movement ramps the animator to.
            o["components"].append({"type": "StancePose", "fields": {
                "animator": ref("player", "Animator"), "figure": ref("player", "FigureRenderer")}})
        elif o.get("id") == "showCase":
            o.setdefault("components", []).append(renderer("GunMetal", "composite", GUN_PARTS))
    return rig


def spawners(env, counts):
    """The spawner components over the spawn points."""
    return mission_population.spawners(env, counts, ref)


# ---------------------------------------------------------------------------------------------
# Missions


def mission_values(level, count):
    """Bullets, coins and size of the mission at `level` (1-based) of a set of `count`."""
    p = (level - 1) / (count - 1)
    k = min(8, 1 + int(p * 7.999))
    win = 100 + int(round(p * (500 if count == OLD_SET_MISSIONS else 700) / 10.0)) * 10
    lose = int(round(win * 0.25 / 5.0)) * 5
    return k, win, lose


def spare_bullets(level, count):
    if level <= 5:
        return 5
    p = (level - 1) / (count - 1)
    return max(1, int(round(4 - 3 * p)))


def plan_set(name, count, envs):
    by_size = {}
    for e in envs:
        by_size.setdefault(e["firingPositions"], []).append(e)
    # Both sets meet the curve in the same order: level 1 is the first environment of size 1.
    turn = {k: 0 for k in by_size}
    missions = []
    test_env = by_size[1][0]
    missions.append({"position": 0, "level": 0, "test": True,
                     "Connected_Scene": test_env["buildIndex"],
                     "MissionBullets": test_env["spawns"]["enemy"]["TotalNumberOfEnemys"] + 5,
                     "WinMoney": 100, "LoseMoney": 25, "IsSlowMoTutorial": False})
    for level in range(1, count + 1):
        k, win, lose = mission_values(level, count)
        pool = by_size[k]
        env = pool[turn[k] % len(pool)]
        turn[k] += 1
        enemies = env["spawns"]["enemy"]["TotalNumberOfEnemys"]
        missions.append({"position": level, "level": level,
                         "Connected_Scene": env["buildIndex"],
                         "MissionBullets": enemies + spare_bullets(level, count),
                         "WinMoney": win, "LoseMoney": lose, "IsSlowMoTutorial": level == 1})
    return {"set": name, "missions": missions}


# ---------------------------------------------------------------------------------------------
# The controller scene


def text(value, size=28):
    return {"type": "Text", "fields": {"text": value, "fontSize": size, "alignment": 4}}


def hint_image():
    """A hint's backing: drawn, but never in the way of a touch."""
    return {"type": "Image", "fields": {"sprite": "panel_hint", "raycastTarget": False}}


def hint_text(value, size):
    t = text(value, size)
    t["fields"]["raycastTarget"] = False
    return t


def button(target, method):
    return {"type": "Button", "fields": {"onClick": [
        {"target": {"ref": target, "component": "AddtiveScript"}, "method": method}]}}


def route_id(env):
    """Short ids keep the controller scene small (it is read at every mission start)."""
    return f"route{[l['name'] for l in LAYOUTS].index(env['layout'])}"


def route_objects(envs):
    """One route per layout: its environments play a prefix of it and end at their own end
    point, so the missions of all sizes of a layout share the points."""
    objs = [{"id": "routes", "name": "MissionRoutes"}]
    for layout in LAYOUTS:
        mine = [e for e in envs if e["layout"] == layout["name"]]
        if not mine:
            continue
        rid = route_id(mine[0])
        longest = max(mine, key=lambda e: e["firingPositions"])["route"]
        objs.append({"id": rid, "name": f"Route_{layout['name']}", "parent": "routes"})
        objs.append({"id": f"{rid}_start", "parent": rid,
                     "position": longest["start"]["position"],
                     "rotation": [0, longest["start"]["yaw"], 0]})
        for i, m in enumerate(longest["movePoints"]):
            o = {"id": f"{rid}_move{i}", "parent": rid, "position": m["position"]}
            if "MovePointDetails" in EMITTED_COMPONENTS:
                o["components"] = [{"type": "MovePointDetails", "fields": m["details"]}]
            objs.append(o)
        for i, p in enumerate(longest["enemyPoints"]):
            objs.append({"id": f"{rid}_enemy{i}", "parent": rid, "position": p})
        for e in sorted(mine, key=lambda e: e["firingPositions"]):
            o = {"id": f"{rid}_end{e['firingPositions']}", "parent": rid,
                 "position": e["route"]["end"]["position"]}
            if "MovePointDetails" in EMITTED_COMPONENTS:
                o["components"] = [{"type": "MovePointDetails",
                                    "fields": e["route"]["end"]["details"]}]
            objs.append(o)
    return objs


# The mission whose object carries the tutorial hints, in both sets.
TUTORIAL_LEVEL = 1


def loader_objects(mset, loader_id, loader_name, envs, win_next, win_2x):
    by_index = {e["buildIndex"]: e for e in envs}
    objs = [{"id": loader_id, "name": loader_name, "active": False, "components": [{
        "type": "AddtiveScript",
        "fields": {
            "MissionSet": [ref(f"{loader_id}_m{m['position']}") for m in mset["missions"]],
            "MissionStartingBGs": ["mission_bg_1", "mission_bg_2"],
            "MissionStartingVoices": ["mission_voice_1", "mission_voice_2"],
            "InGameTryPacks": ref("tryPackPopup"),
            "winNextBtn": ref(win_next, "Button"),
            "x2MultiplierBtn": ref(win_2x, "Button"),
            "multiplier": ref("multiplierPointer", "VictoryRewardMultiplier"),
            "goldAnimation": ref("winCoinBurst", "CoinAnim"),
            "gameAnalyticsHandler": ref("gameAnalytics", "GameAnalyticsHandler"),
            "IsTestMode": False, "TestModeMissionNumber": 1, "IsTestModeMission": False,
        }}]}]
    for m in mset["missions"]:
        env = by_index[m["Connected_Scene"]]
        rid = route_id(env)
        n_moves = len(env["route"]["movePoints"])
        n_enemy = len(env["route"]["enemyPoints"])
        fields = {
            "Connected_Scene": m["Connected_Scene"],
            "MissionBullets": m["MissionBullets"],
            "StartPostion": ref(f"{rid}_start"),
            "EndPostion": ref(f"{rid}_end{env['firingPositions']}"),
            "MovePostion": [ref(f"{rid}_move{i}") for i in range(n_moves)],
            "EnemyPostion": [ref(f"{rid}_enemy{i}") for i in range(n_enemy)],
            "WinMoney": m["WinMoney"], "LoseMoney": m["LoseMoney"],
            "IsSlowMoTutorial": m["IsSlowMoTutorial"],
        }
        if "PlayerMovement" in EMITTED_COMPONENTS:
            fields["ThePlayer"] = ref("rig", "PlayerMovement")
            fields["SlowMoBulletObj"] = ref("rig/slowMoBullet", "slowmobullet")
        name = "TestMission" if m.get("test") else f"Mission_{m['level']}"
        mid = f"{loader_id}_m{m['position']}"
        objs.append({"id": mid, "name": name, "parent": loader_id, "active": False,
                     "components": [{"type": "MissionDataSetter", "fields": fields}]})
        if m["level"] == TUTORIAL_LEVEL and "PlayerMovement" in EMITTED_COMPONENTS:
            # The first mission teaches the controls; the hints start with the mission object.
            objs.append({"id": f"{mid}_tutorial", "name": "Tutorial", "parent": mid,
                         "components": [
                             {"type": "TutorialScript", "fields": {
                                 "MainTutPanal": ref("tutMain"), "TapTutPanal": ref("tutTap"),
                                 "MoveTutPanal": ref("tutMove"), "ShootTutPanal": ref("tutShoot"),
                                 "TapTutPanalDealy": 5.0, "ShootTutPanalDealy": 1.5}},
                             {"type": "TutorialForSpecials", "fields": {
                                 "PlayBeforeLevelCheck": 5,
                                 "TutorialBaseToShow": ref("tutSpecial")}}]})
    return objs


def end_screen(prefix, title, loader, kind):
    """One variant of the victory or defeat screen, with its normal and test layouts."""
    objs = [ui(f"{prefix}", f"{title}", kind + "Panal", active=False, size=[1280, 720])]
    for variant in ("normal", "test"):
        vid = f"{prefix}_{variant}"
        objs.append(ui(vid, f"{title}_{variant.capitalize()}", prefix, active=False,
                       size=[1280, 720]))
        if kind == "win":
            buttons = (("next", "NextButton", "btn_next", "GotoNextLevel", "NEXT", 160),
                       ("2x", "2XButton", "btn_2x", "GotoNextLevel_2X_Reward", "2X VIDEO", -160))
        else:
            buttons = (("retry", "RetryButton", "btn_retry", "ResetLevel", "RETRY", 160),
                       ("home", "HomeButton", "btn_home", "GotoMainMenuLosePanelBtn", "HOME",
                        -160))
        for bid, name, sprite, method, words, x in buttons:
            objs.append(ui(f"{vid}_{bid}", name, vid, [image(sprite), button(loader, method)],
                           pos=[x, -260]))
            objs.append(ui(f"{vid}_{bid}_text", "Text", f"{vid}_{bid}", [label(words, 26)]))
    return objs


def result_counters(panel, counters):
    """Kills, head shots and coins side by side, each under its caption."""
    o = []
    for i, ((tid, name), caption) in enumerate(zip(counters, ("KILLS", "HEADSHOTS", "COINS"))):
        x = -200 + 200 * i
        o.append(ui(f"{tid}Caption", "Caption", panel,
                    [mission_rewards_content.text(caption, 20)], pos=[x, 30], size=[180, 30]))
        o.append(ui(tid, name, panel, [text("0", 36)], pos=[x, -10], size=[180, 50]))
    return o


def pause_screen():
    """The pause screen (MainPanalSettings): the settings of the main menu's panel, a resume and
    a home button; the pause button in the HUD opens it, and so do back and the background."""
    p = "mainPanalSettings"
    settings = {"type": "Settings_Script", "fields": {
        "BtnMusic": ref("pauseMusic", "Button"), "BtnSound": ref("pauseSound", "Button"),
        "BtnVibration": ref("pauseVibration", "Button"),
        "SliderSessitivty": ref("pauseSens", "Slider"),
        "OnImg": "toggle_on", "OffImg": "toggle_off", "MinSensitvityValue": 0.2}}
    backdrop = {"type": "Image", "fields": {"sprite": "panel_backdrop", "color": [0, 0, 0, 0.6]}}
    o = [ui(p, "MainPanalSettings", "missionCanvas", [backdrop, settings], active=False,
            size=[1280, 720])]
    o.append(ui("pauseBox", "Panel", p, [image("panel_settings")], size=[640, 480]))
    o.append(ui("pauseTitle", "Title", "pauseBox", [label("PAUSED", 44)], pos=[0, 190],
                size=[400, 60]))
    for bid, name, words, method, x in (
            ("pauseMusic", "MusicButton", "Music", "OnBtnMusic", -180),
            ("pauseSound", "SoundButton", "Sound", "OnBtnSound", 0),
            ("pauseVibration", "VibrationButton", "Vibration", "OnBtnVibration", 180)):
        o.append(ui(bid, name, "pauseBox", [image("toggle_on"), {"type": "Button", "fields": {
            "onClick": [call(p, "Settings_Script", method)]}}], pos=[x, 90], size=[100, 100]))
        o.append(ui(bid + "Label", "Label", "pauseBox", [label(words, 24)], pos=[x, 15],
                    size=[160, 36]))
    o += loadout_content.sensitivity_slider(
        ("pauseSensLabel", "pauseSens", "pauseSensFill", "pauseSensHandle", "pauseSensValue"),
        "pauseBox", p, -45, -90)
    o.append(ui("pauseHome", "HomeButton", "pauseBox", [image("btn_home"), {
        "type": "Button", "fields": {"onClick": [
            call("adsOverlay", "AdsOverlayScript", "PauseHome_Call_ShowAds"),
            call("missionCanvas", "PauseMenu", "Home"),
            call("gameAnalytics", "GameAnalyticsHandler", "PauseScreenAnalytics",
                 string="HomeButton")]}}],
        pos=[-150, -180], size=[200, 70]))
    o.append(ui("pauseResume", "ResumeButton", "pauseBox", [image("btn_resume"), {
        "type": "Button", "fields": {"onClick": [
            call(p, "Settings_Script", "ResumeButton"),
            {"object": ref(p), "method": "SetActive", "bool": False}]}}],
        pos=[150, -180], size=[200, 70]))
    o.append(ui("pauseResumeText", "Text", "pauseResume", [label("RESUME", 30)], size=[200, 70]))
    return o


def screen_objects():
    o = [{"id": "missionCanvas", "name": "MissionCanvas", "components": [
        {"type": "Canvas", "fields": {"sortingOrder": 1, "screenMatchMode": 1}},
        {"type": "PauseMenu", "fields": {
            "PauseButton": ref("pauseButton", "Button"),
            "ResumeButton": ref("pauseResume", "Button"),
            "PauseScreen": ref("mainPanalSettings"),
            "PlayScreen": ref("rig/playControls")}}]}]
    # Play screens.
    o.append(ui("playerCanves", "PlayerCanves", "missionCanvas", size=[1280, 720]))
    o.append(ui("hudUI", "HUDUI", "playerCanves", size=[1280, 720]))
    o.append(ui("bulletText", "BulletText", "hudUI", [text("X 0"),
             {"type": "AnimationPlayer", "fields": {"playAutomatically": False}}],
             pos=[-520, 300]))
    o.append(ui("bulletUnlimited", "BulletUnlimitedIcon", "hudUI", [image("icon_unlimited"),
             {"type": "AnimationPlayer", "fields": {"playAutomatically": False}}],
             active=False, pos=[-520, 300], size=[80, 80]))
    o.append(ui("moreBullets", "MoreBulletsBtnGameplay", "hudUI", [image("btn_more_bullets"),
             {"type": "Button", "fields": {"onClick": [
                 call("adsOverlay", "AdsOverlayScript", "WatchAdForMoreBullets")]}}],
             active=False, pos=[-400, 300], size=[120, 60]))
    o.append(ui("enemyTextBase", "EnemyTextBase", "hudUI", [image("panel_enemies")],
             active=False, pos=[520, 300]))
    o.append(ui("enemyText", "EnemyText", "enemyTextBase", [text("0/0")]))
    o.append(ui("levelText", "LevelText", "hudUI", [text("1", 24)], pos=[0, 320]))
    # The head-shot banner pops in and out when it plays; hidden (scale 0) at rest.
    o.append(dict(ui("headShot", "HeadShot", "hudUI", [image("banner_headshot"),
             {"type": "AnimationPlayer", "fields": {"clip": "HeadShotBanner",
                                                    "playAutomatically": False}}],
             pos=[0, 160], size=[400, 120]), scale=[0, 0, 1]))
    o.append(ui("headShotText", "HeadShotText", "headShot", [text("HEADSHOT!", 48)],
                size=[400, 120]))
    # The tutorial hints (shown by the first mission's tutorial components), drawn above the
    # scope overlay.
    o.append({"id": "tutorialCanvas", "name": "TutorialCanvas", "components": [
        {"type": "Canvas", "fields": {"sortingOrder": 3, "screenMatchMode": 1}}]})
    o.append(ui("tutMain", "TutorialPanel", "tutorialCanvas", active=False, size=[1280, 720]))
    for tid, name, words, pos in (
            # Beside the fire button they speak of, never over it.
            ("tutTap", "TapHint", "Touch the fire button", [160, -240]),
            ("tutMove", "MoveHint", "Keep holding and drag to aim", [0, -200]),
            ("tutShoot", "ShootHint", "Let go to shoot", [160, -120])):
        o.append(ui(tid, name, "tutMain", [hint_image(), hint_text(words, 30)], active=False,
                    pos=pos, size=[520, 90]))
    o.append(ui("tutSpecial", "SpecialHint", "tutorialCanvas",
                [hint_image(), hint_text("Drag to turn the scope", 28)],
                active=False, pos=[0, 240], size=[460, 80]))
    o.append(ui("screenLocker", "ScreenLockerPanal", "missionCanvas", size=[1280, 720]))
    o.append(ui("mainPanal", "MainPanal", "missionCanvas", [image("panel_locker")],
             size=[1280, 720]))
    # The pause button stops the game and opens the pause screen, then asks for the pause
    # interstitial (it comes up over the paused screen). It sits above the screen locker, so
    # the player may pause while the rig moves; the pause menu shows it while the play controls
    # are up.
    o.append(ui("pauseButton", "PauseButton", "missionCanvas", [image("btn_pause"), {
        "type": "Button", "fields": {"onClick": [
            call("missionCanvas", "PauseMenu", "Pause"),
            call("gameAnalytics", "GameAnalyticsHandler", "PauseButton"),
            call("adsOverlay", "AdsOverlayScript", "PauseBtn_Call_ShowAds")]}}],
        pos=[-590, 300], size=[72, 72]))
    o += pause_screen()
    o.append(ui("chancePanal", "ChancePanal", "missionCanvas",
             mission_rewards_content.chance_panel_components(), active=False, size=[800, 600]))
    o += mission_rewards_content.chance_panel_children()
    o.append(ui("hostageLosePanal", "HostageLosePanal", "missionCanvas",
             [image("panel_hostage_lost"), ], active=False, size=[800, 300]))
    o[-1]["components"].append(text("Hostage Killed!", 40))
    # Victory.
    o.append(ui("winPanal", "WinPanalObj", "missionCanvas", [image("panel_victory")],
             active=False, size=[1280, 720]))
    o.append(ui("winHeaderMoney", "WHeaderMoney", "winPanal", [text("0")], pos=[520, 320]))
    o.append(ui("winReward", "RewardArea", "winPanal", size=[900, 200], pos=[0, 0]))
    o.append(ui("rewardClaimBtn", "RewardClaimBtn", "winReward",
             [image("btn_claim"), mission_rewards_content.claim_button()],
             pos=[mission_rewards_content.BAR_X, -50]))
    # The outline frames the area; touches go through it to the claim button.
    o.append(ui("rewardOutline", "RewardOutline", "winReward",
             [{"type": "Image", "fields": {"sprite": "outline_reward", "raycastTarget": False}}],
             size=[900, 200]))
    o.append(ui("bigRewardImg", "BigRewardImg", "winReward", [image("reward_big")],
             size=[120, 120], pos=[-380, 0]))
    for i in range(5):
        o.append(ui(f"rewardImg{i}", f"RewardImg_{i}", "winReward", [image(f"reward_zone_{i}")],
                 size=[mission_rewards_content.ZONE_WIDTH, 60],
                 pos=mission_rewards_content.zone_position(i)))
    o += mission_rewards_content.multiplier_objects()
    o.append(ui("winTitle", "Title", "winPanal", [label("MISSION COMPLETE", 56)],
                pos=[0, 290], size=[800, 80]))
    o.append(ui("winVFX", "WinVFXPanalObj", "winPanal", active=False, size=[600, 300],
             pos=[0, 200]))
    o += result_counters("winVFX", (("wKills", "WKills"), ("wHeadShot", "WHeadShot"),
                                     ("wMoney", "WMoney")))
    # Defeat.
    o.append(ui("losePanal", "LosePanalObj", "missionCanvas", [image("panel_defeat")],
             active=False, size=[1280, 720]))
    o.append(ui("loseHeaderMoney", "LHeaderMoney", "losePanal", [text("0")], pos=[520, 320]))
    o += mission_rewards_content.defeat_objects()
    o.append(ui("loseHeaderCoin", "HeaderCoin", "losePanal",
                [{"type": "Image", "fields": {"sprite": "coin", "raycastTarget": False}}],
                pos=[450, 320], size=[44, 44]))
    o.append(ui("loseTitle", "Title", "losePanal", [label("MISSION FAILED", 56)],
                pos=[0, 290], size=[800, 80]))
    o.append(ui("loseVFX", "LoseVFXPanalObj", "losePanal", active=False, size=[600, 300],
             pos=[0, 200]))
    o += result_counters("loseVFX", (("lKills", "LKills"), ("lHeadShot", "LHeadShot"),
                                      ("lMoney", "LMoney")))
    # The developer level-jump panel, off in play.
    o.append(ui("levelJump", "LevelJumpPanel", "missionCanvas", [
        image("panel_debug"),
        {"type": "testingScript", "fields": {"LevelField": ref("levelJumpField", "InputField")}}],
        active=False, size=[500, 200], pos=[0, 200]))
    o.append(ui("levelJumpText", "Text", "levelJump", [text("", 28)], size=[300, 60]))
    o.append(ui("levelJumpField", "LevelField", "levelJump", [image("field"), {
        "type": "InputField", "fields": {"textComponent": ref("levelJumpText", "Text"),
                                         "contentType": 1}}], size=[300, 60], pos=[0, 40]))
    for bid, name, method, x in (("levelJumpGo", "JumpButton", "Jump", -80),
                                 ("levelJumpRestart", "RestartButton", "Restart", 80)):
        o.append(ui(bid, name, "levelJump", [image("btn_small"), {"type": "Button", "fields": {
            "onClick": [{"target": ref("levelJump", "testingScript"), "method": method}]}}],
            size=[140, 60], pos=[x, -50]))
    # The variants of each mission set.
    o += end_screen("oldWinUI", "OldWinPanelUI", "oldLoader", "win")
    o += end_screen("newWinUI", "NewWinPanelUI", "newLoader", "win")
    o += end_screen("oldLoseUI", "OldLosePanelUI", "oldLoader", "lose")
    o += end_screen("newLoseUI", "NewLosePanelUI", "newLoader", "lose")
    return o


def game_manager_object():
    return {"id": "gameManager", "name": "GameManager", "components": [{
        "type": "GameManager",
        "fields": {
            "HeadShotMultiplier": 10, "ExplotionMultiplier": 20,
            "Wlooptime": 10, "Llooptime": 10,
            "back": ref("rig/backCamera", "Camera"),
            "Gun": ref("rig/gunCamera", "Camera"),
            "CancelAimButton": ref("rig/cancelAim"),
            "AutoMoveSides": [ref("rig/zoneLeft"), ref("rig/zoneRight")],
            "EnemyText": ref("enemyText", "Text"),
            "EnemyTextBase": ref("enemyTextBase"),
            "BulletText": ref("bulletText", "Text"),
            "LevelText": ref("levelText", "Text"),
            "BulletUnlimitedIcon": ref("bulletUnlimited"),
            "MoreBulletsBtnGameplay": ref("moreBullets"),
            "HeadShot": ref("headShot"),
            "HeadShotSounds": ["head_shot_1", "head_shot_2"],
            "RewardMultiplierObj": ref("multiplierPointer", "VictoryRewardMultiplier"),
            "RewardClaimBtn": ref("rewardClaimBtn", "Image"),
            "RewardOutline": ref("rewardOutline", "Image"),
            "BigRewardImg": ref("bigRewardImg", "Image"),
            "RewardImg": [ref(f"rewardImg{i}", "Image") for i in range(5)],
            "NewClaimImg": "btn_claim_boosted",
            "NewOutline": "outline_reward_boosted",
            "NewBigRewardImg": "reward_big_boosted",
            "NewRewardImg": [f"reward_zone_{i}_boosted" for i in range(5)],
            # The play screens an ending hides: the rig's controls (the HUD goes by HUDUI).
            "PlayerCanves": ref("rig/controls"),
            "MainPanal": ref("mainPanal"),
            "ScreenLockerPanal": ref("screenLocker"),
            "MainPanalSettings": ref("mainPanalSettings"),
            "WinPanalObj": ref("winPanal"),
            "WinVFXPanalObj": ref("winVFX"),
            "LosePanalObj": ref("losePanal"),
            "LoseVFXPanalObj": ref("loseVFX"),
            "GunCameraObj": ref("rig/gunCamera"),
            "BackCameraObj": ref("rig/backCamera"),
            "ChancePanal": ref("chancePanal"),
            "HostageLosePanal": ref("hostageLosePanal"),
            "GamplayUI": ref("rig/playControls"),
            "HUDUI": ref("hudUI"),
            "FireButton": ref("rig/fireButton"),
            "InGameCameras": [ref("rig/backCamera", "Camera"), ref("rig/gunCamera", "Camera")],
            "WKills": ref("wKills", "Text"), "WHeadShot": ref("wHeadShot", "Text"),
            "WMoney": ref("wMoney", "Text"), "WHeaderMoney": ref("winHeaderMoney", "Text"),
            "LKills": ref("lKills", "Text"), "LHeadShot": ref("lHeadShot", "Text"),
            "LMoney": ref("lMoney", "Text"), "LHeaderMoney": ref("loseHeaderMoney", "Text"),
            "WinVoices": ["win_voice_1", "win_voice_2"],
            "LoseVoices": ["lose_voice_1", "lose_voice_2"],
            "gameAnalyticsHandler": ref("gameAnalytics", "GameAnalyticsHandler"),
            **({"playerMovement": ref("rig", "PlayerMovement")}
               if "PlayerMovement" in EMITTED_COMPONENTS else {}),
            **({"firingSystem": ref("rig/gunCamera", "FiringSystem")}
               if "FiringSystem" in EMITTED_COMPONENTS else {}),
            "OldMissionLoader": ref("oldLoader"),
            "oldWinpanelUI": ref("oldWinUI"), "oldLosepanelUI": ref("oldLoseUI"),
            "NewMissionLoader": ref("newLoader"),
            "newwinpanelUI": ref("newWinUI"), "newLosepanelUI": ref("newLoseUI"),
            "winPanelNormalUI": ref("oldWinUI_normal"), "winPanelNormalUINew": ref("newWinUI_normal"),
            "winPanelTestUI": ref("oldWinUI_test"), "winPanelTestUINew": ref("newWinUI_test"),
            "losePanelNormalUI": ref("oldLoseUI_normal"),
            "losePanelNormalUINew": ref("newLoseUI_normal"),
            "losePanelTestUI": ref("oldLoseUI_test"), "losePanelTestUINew": ref("newLoseUI_test"),
        }}]}


# Ids this generator owns in the controller scene (with their children).
OWNED_ROOTS = {"gameManager", "gameAnalytics", "rig", "routes", "oldLoader", "newLoader",
               "missionCanvas", "tutorialCanvas"} | loadout_content.MISSION_ROOTS | \
    mission_rewards_content.OWNED_ROOTS


# The bullet of the bullet camera, along +z: its tip, the case behind it, the band between.
BULLET_TIP = [{"shape": "sphere", "position": [0, 0, 0.06], "scale": [0.05, 0.05, 0.09]},
              {"shape": "cylinder", "position": [0, 0, 0.02], "rotation": [90, 0, 0],
               "scale": [0.05, 0.02, 0.05]}]
BULLET_CASE = [{"shape": "cylinder", "position": [0, 0, -0.05], "rotation": [90, 0, 0],
                "scale": [0.052, 0.05, 0.052]}]
BULLET_BAND = [{"shape": "cylinder", "position": [0, 0, 0.0], "rotation": [90, 0, 0],
                "scale": [0.054, 0.006, 0.054]}]


def player_rig_template():
    """The rig: movement on the navigation mesh, the third-person camera with its walking bob,
    the scope camera with the firing system and aim view, the gun with its recoil and muzzle,
    the bullet camera copied for the last enemy, and the play controls (fire button as track
    pad, cancel-aim button, the two edge zones, the scope overlay, the bullet-camera hint)."""
    gun = "gunCamera"
    firing = {
        "playerMovement": ref("player", "PlayerMovement"),
        "playerCameraRotation": ref(gun, "PlayerCameraRotation"),
        "CancelButton": ref("cancelAim", "Image"),
        "CancelNormal": "btn_cancel_aim", "CancelSelected": "btn_cancel_aim_selected",
        "BulletForce": 40.0, "FireDelayTime": 1.0,
        "FiringAnimation": ref("gun", "AnimationPlayer"),
        "AimOrFireCheck": 10,
        "slomoBullet": ref("slowMoBullet", "slowmobullet"),
        "range": FIRING_RANGE,
        "mask": {"layers": ["Default", "Enemy", "Hostage", "MissionObject", "Environment"]},
        "projectilecount": 1, "inaccuracy": INACCURACY,
        "currentmuzzle": ref("muzzle"),
        "ScopeCameraObj": ref(gun, "Camera"),
        "IniZoom": 40.0, "Zoomto": 15.0, "ZoomDec": 0.5,
        "DefaultImapact": {"template": "DefaultImpact"},
        "BloodImapact": {"template": "BloodImpact"},
        "TargetImapact": {"template": "TargetImpact"},
        "FireImapact": {"template": "FireImpact"},
        "IceImapact": {"template": "IceImpact"},
        "LightningImapact": {"template": "LightningImpact"},
    }
    aim = {
        "trackPad": ref("fireButton", "TrackPad"),
        "DampingSpeed": 12.0,
        "X_Restrictoins": {"Min": YAW_LIMITS[0], "Max": YAW_LIMITS[1]},
        "Y_Restrictions": {"Min": PITCH_LIMITS[0], "Max": PITCH_LIMITS[1]},
        "DragValue": 10.0,
        "LeftSlider": ref("zoneLeft", "AnimationPlayer"),
        "RightSlider": ref("zoneRight", "AnimationPlayer"),
    }
    movement = {
        "WalkingSpeed": 5.0, "StandWalkSpeed": 3.5, "CoruchWalkSpeed": 2.5,
        "ProneWalkSpeed": 1.5, "RuningSpeed": 6.0,
        "VoiceOnDes": ["mission_voice_1", "mission_voice_2"],
        "VoiceMove": ["player_move_voice_1", "player_move_voice_2"],
        "BackCamera": ref("backCamera"), "GunCamera": ref(gun),
        "GunCameraFiring": ref(gun, "FiringSystem"),
        "BulletShow": ref("scopeOverlay"), "ShowCaseObjs": [ref("showCase")],
    }
    bullet = {
        "speed": 30.0, "IsbreakAble": True,
        "BulletBack": ref("bulletBack"), "BulletMid": ref("bulletMid"),
        "TracerFX": ref("bulletTracer"), "BulletCamera": ref("bulletCamera", "Camera"),
        "BulletForce": 30.0, "WarningDelayTime": 0.5, "AttachedtoEnemy": False,
        "BloodImapact": {"template": "BloodImpact"}, "SlowMoTutorialText": ref("slowMoHint"),
    }

    def anim(clip="", clips=(), auto=False):
        return {"type": "AnimationPlayer", "fields": {"clip": clip, "clips": list(clips),
                                                      "playAutomatically": auto}}

    def zone(oid, name, is_left, x):
        return ui(oid, name, "playControls", [
            image("arrow_left" if is_left else "arrow_right"),
            anim(clips=["Intro", "Outer"]),
            {"type": "EventTrigger", "fields": {
                "pointerDown": [call(gun, "PlayerCameraRotation", "BeginDrag", bool=is_left)],
                "pointerUp": [call(gun, "PlayerCameraRotation", "EndDrag", bool=is_left)]}}],
            active=False, pos=[x, 0], size=[90, 720])

    return {"objects": [
        {"id": "player", "name": "Player", "tag": "Player", "components": [
            {"type": "NavMeshAgent", "enabled": False,
             "fields": {"speed": 5.0, "angularSpeed": 720.0, "stoppingDistance": 0.0}},
            {"type": "Animator", "fields": {"controller": "PlayerRig"}},
            {"type": "PlayerMovement", "fields": movement}]},
        {"id": "body", "name": "Body", "parent": "player", "position": [0, 0.9, 0],
         "layer": "Player",
         "components": [{"type": "CapsuleCollider", "fields": {"radius": 0.35, "height": 1.8}}]},
        {"id": "backCameraMount", "name": "BackCameraMount", "parent": "player",
         "position": [0, 1.7, -2.5]},
        {"id": "backCamera", "name": "BackCamera", "parent": "backCameraMount",
         "components": [{"type": "Camera", "fields": {"fieldOfView": 60.0, "depth": 0.0}},
                        {"type": "AudioListener"}, anim(clip="CameraBob"),
                        {"type": "CameraShakeOnMove", "fields": {"DoCameraMove": True}}]},
        {"id": gun, "name": "GunCamera", "parent": "player", "position": list(SCOPE_POSITION),
         "active": False,
         "components": [{"type": "Camera", "fields": {"fieldOfView": 40.0, "depth": 1.0}},
                        # The listener travels with the view: one camera is up at a time.
                        {"type": "AudioListener"},
                        {"type": "FiringSystem", "fields": firing},
                        {"type": "PlayerCameraRotation", "fields": aim}]},
        {"id": "gun", "name": "Gun", "parent": gun, "position": [0.12, -0.14, 0.35],
         "components": [anim(clip="GunRecoil")]},
        {"id": "muzzle", "name": "Muzzle", "parent": "gun", "position": [0, 0.02, 0.6]},
        {"id": "showCase", "name": "ShowCaseGun", "parent": "player", "position": [0.3, 1.3, 0.5]},
        # The bullet camera, copied at the muzzle for each last-enemy flight.
        # Drawn larger than life so that the camera behind it sees the bullet.
        {"id": "slowMoBullet", "name": "SlowMoBullet", "parent": "player", "active": False,
         "layer": "BulletCamera",
         "components": [{"type": "slowmobullet", "fields": bullet},
                        {"type": "MeshRenderer", "fields": {"material": "BulletTip",
                                                            "shape": "composite",
                                                            "parts": BULLET_TIP}}]},
        {"id": "bulletBack", "name": "BulletBack", "parent": "slowMoBullet",
         "position": [0, 0, -0.03],
         "components": [anim(clip="BulletBackOpen"),
                        {"type": "MeshRenderer", "fields": {"material": "BulletBrass",
                                                            "shape": "composite",
                                                            "parts": BULLET_CASE}}]},
        {"id": "bulletMid", "name": "BulletMid", "parent": "slowMoBullet",
         "components": [anim(clip="BulletMidSplit"),
                        {"type": "MeshRenderer", "fields": {"material": "BulletBrass",
                                                            "shape": "composite",
                                                            "parts": BULLET_BAND}}]},
        {"id": "bulletTracer", "name": "TracerFX", "parent": "slowMoBullet", "active": False,
         "components": [{"type": "TrailRenderer", "fields": {"time": 0.6, "startWidth": 0.02,
                                                            "endWidth": 0.0}}]},
        {"id": "bulletCamera", "name": "BulletCamera", "parent": "slowMoBullet",
         "position": [0, 0.15, -0.6],
         "components": [{"type": "Camera", "fields": {"fieldOfView": 50.0, "depth": 5.0}},
                        {"type": "Animator", "fields": {"controller": "BulletCamera"}},
                        {"type": "SelfDestruct", "enabled": False,
                         "fields": {"delay": 2.0, "useUnscaledTime": True}}]},
        # The play controls.
        # Below the mission's own screens: the screen locker shown while the player moves and
        # the end screens cover the controls and take the touches first.
        {"id": "controls", "name": "PlayerControls", "parent": "player", "components": [
            {"type": "Canvas", "fields": {"sortingOrder": 0, "screenMatchMode": 1}}]},
        # The play controls the session hides during the bullet camera's flight (its GamplayUI).
        ui("playControls", "PlayControls", "controls", size=[1280, 720]),
        ui("scopeOverlay", "ScopeOverlay", "playControls",
           [{"type": "Image", "fields": {"sprite": "scope_overlay", "raycastTarget": False}}],
           active=False, size=[1280, 720]),
        # One finger on the fire button holds "Fire1" and drives the track pad.
        ui("fireButton", "FireButton", "playControls",
           [image("btn_fire"), {"type": "OnScreenButton", "fields": {"buttonName": "Fire1"}},
            {"type": "TrackPad"}], pos=[520, -240], size=[180, 180]),
        ui("cancelAim", "CancelAimButton", "playControls", [image("btn_cancel_aim"),
           {"type": "EventTrigger", "fields": {
               "pointerEnter": [call(gun, "FiringSystem", "OnPointerEnterOnCancelButon")],
               "pointerExit": [call(gun, "FiringSystem", "OnPointerExitrOnCancelButon")]}}],
           active=False, pos=[520, -40], size=[110, 110]),
        zone("zoneLeft", "AutoMoveSide_Left", True, -595),
        zone("zoneRight", "AutoMoveSide_Right", False, 595),
        ui("slowMoHint", "SlowMoTutorialText", "controls",
           [hint_text("The last shot follows the bullet", 34)], active=False, pos=[0, 250],
           size=[900, 80]),
    ]}


# ---------------------------------------------------------------------------------------------
# Writing


def dump_compact(value):
    return json.dumps(value, separators=(", ", ": "))


def write_pretty(path, doc):
    path.write_text(json.dumps(doc, indent=2) + "\n")


def write_scene_lines(path, name, objects):
    """A scene with one object per line: compact, still easy to diff."""
    lines = ",\n".join("    " + dump_compact(o) for o in objects)
    path.write_text('{\n  "name": ' + json.dumps(name) + ',\n  "objects": [\n' + lines +
                    "\n  ]\n}\n")


def owned(obj, by_id):
    seen = set()
    while obj is not None:
        if obj.get("id") in OWNED_ROOTS:
            return True
        parent = obj.get("parent")
        if parent is None or parent in seen:
            return False
        seen.add(parent)
        obj = by_id.get(parent)
    return False


def merge_controller(path, mine):
    """Replaces this generator's objects in the controller scene and keeps everyone else's
    exactly as they are (they are written in the file's own indented layout)."""
    doc = json.loads(path.read_text()) if path.exists() else {"name": "Controller", "objects": []}
    objects = doc.get("objects", [])
    by_id = {o.get("id"): o for o in objects}
    kept = [o for o in objects if not owned(o, by_id)]
    parts = []
    for o in kept:
        block = json.dumps(o, indent=2)
        parts.append("\n".join("    " + line for line in block.split("\n")))
    for o in mine:
        parts.append("    " + dump_compact(o))
    head = {k: v for k, v in doc.items() if k != "objects"}
    head.setdefault("name", "Controller")
    text = "{\n" + "".join(f"  {json.dumps(k)}: {json.dumps(v)},\n" for k, v in head.items())
    text += '  "objects": [\n' + ",\n".join(parts) + "\n  ]\n}\n"
    path.write_text(text)


def merge_index(path, envs):
    doc = json.loads(path.read_text()) if path.exists() else {"scenes": []}
    others = [s for s in doc["scenes"]
              if not FIRST_ENV_INDEX <= s["index"] <= LAST_ENV_INDEX]
    mine = [{"index": e["buildIndex"], "name": e["name"], "file": e["file"]} for e in envs]
    scenes = sorted(others + mine, key=lambda s: s["index"])
    path.write_text('{\n  "scenes": [\n' +
                    ",\n".join("    " + json.dumps(s) for s in scenes) + "\n  ]\n}\n")


def main():
    root = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent
    content = root / "content"
    (content / "missions").mkdir(parents=True, exist_ok=True)
    envs = plan_environments()
    old = plan_set("old", OLD_SET_MISSIONS, envs)
    new = plan_set("new", NEW_SET_MISSIONS, envs)

    write_pretty(content / "missions" / "environments.json", {"environments": envs})
    write_pretty(content / "missions" / "old_missions.json", old)
    write_pretty(content / "missions" / "new_missions.json", new)
    for env in envs:
        scene = env_scene(env)
        write_scene_lines(content / "scenes" / env["file"], scene["name"], scene["objects"])
    # Environment scenes of an earlier plan go, so no scene is left that no mission plays.
    for stale in (content / "scenes").glob("env_*.json"):
        if stale.name not in {env["file"] for env in envs}:
            stale.unlink()
    merge_index(content / "scenes" / "index.json", envs)
    write_pretty(content / "templates" / "PlayerRig.json", dress_rig(player_rig_template()))

    mine = [game_manager_object(),
            {"id": "gameAnalytics", "name": "GameAnalyticsHandler",
             "components": [{"type": "GameAnalyticsHandler"}]},
            {"id": "rig", "template": "PlayerRig"}]
    mine += route_objects(envs)
    mine += loader_objects(old, "oldLoader", "OldMissionLoader", envs, "oldWinUI_normal_next",
                           "oldWinUI_normal_2x")
    mine += loader_objects(new, "newLoader", "NewMissionLoader", envs, "newWinUI_normal_next",
                           "newWinUI_normal_2x")
    mine += screen_objects()
    mine += mission_rewards_content.perk_objects()
    mine.append(mission_rewards_content.overlay_object())
    mine += loadout_content.mission_objects(loadout_content.load_catalogue(root))
    merge_controller(content / "scenes" / "controller.json", mine)
    mission_rewards_content.write_clips(content)


if __name__ == "__main__":
    main()
