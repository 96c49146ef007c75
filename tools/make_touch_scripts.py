#!/usr/bin/env python3
"""Writes the shipped touch scripts that win one mission of each kind of object headless.

Each script plays `sniper sim --level N --input content/inputs/<name>.json`: at every firing
position, once the arrival window has pointed the scope at the first target, a finger presses
the fire button, holds it while the scope zooms, and lets go, which fires. The times come from
the game itself: the script is grown one shot at a time, each run of the game telling when the
player reaches the next firing position (runs are deterministic), until the mission is won. A
mission whose start is held by an offer gets its answer first: "No Thanks" on a try pack or on
perk bullets offered by video, and the fire bullets when perk bullets are offered free (so
heavy_object.json plays its mission with fire bullets). perk_fire.json takes the fire bullets
offered by video instead (tapped once the start-up's splash ad has gone), and the stand-in
network's video grants them.

  soldier.json        level 1: one soldier, the bullet camera takes him
  hostage.json        level 2: a soldier beside a hostage
  explosive.json      level 3: the barrel beside the soldier
  heavy_object.json   level 4: the container dropped on a squad
  dummy.json          level 8: a practice target, then a soldier
  perk_fire.json      level 18: fire bullets by video, the soldiers die burning
  helicopter.json     the first level whose last enemy is a helicopter
  mission<N>_<set>.json  the most crowded mission of the old and of the new set (the one whose
                      environment holds the most enemies, hostages and explosives), played
                      under that set's remote configuration; bench/window/run.sh plays them

Usage: tools/make_touch_scripts.py [--bench-only] SNIPER_BINARY [repo_root]
  --bench-only  writes only the two crowded missions' scripts
"""

import json
import re
import subprocess
import sys
import tempfile
from pathlib import Path

# Fire button centre on the 1280 x 720 screen; when to answer the first offer (each further one
# a second later), and where each answer is tapped (read from the controller scene).
FIRE_BUTTON = [1160, 120]
DECLINE_AT = 1.0
ANSWER_BUTTONS = {"try_pack": "NoThanksButton", "perk_free": "FireBulletButton",
                  "perk_video": "PerkNoThanksButton"}
ANSWERS = {}


def screen_point(root, name):
    """Centre of the controller scene's UI object `name` on the 1280 x 720 screen (its own and
    its parents' anchored positions from the screen centre, as the scene places them)."""
    objects = json.loads((root / "content/scenes/controller.json").read_text())["objects"]
    by_id = {o.get("id"): o for o in objects}
    node = next(o for o in objects if o.get("name") == name)
    x, y = 640.0, 360.0
    while node:
        for c in node.get("components", []):
            if c["type"] == "RectTransform":
                ax, ay = c.get("fields", {}).get("anchoredPosition", [0, 0])
                x, y = x + ax, y + ay
        node = by_id.get(node.get("parent"))
    return [round(x), round(y)]
# Seconds after the arrival before the press (the arrival window lasts 1 s) and of the hold.
PRESS_AFTER = 1.4
HOLD = 1.6

SCRIPTS = [("soldier", 1), ("hostage", 2), ("explosive", 3), ("heavy_object", 4), ("dummy", 8),
           ("perk_fire", 18, "FireBulletButton")]
# A video asked for before this many seconds of the mission would meet the splash ad.
VIDEO_ANSWER_AT = 3.0


def first_helicopter_level(root):
    envs = {e["buildIndex"]: e for e in
            json.loads((root / "content/missions/environments.json").read_text())["environments"]}
    missions = json.loads((root / "content/missions/new_missions.json").read_text())["missions"]
    for m in missions:
        if m["level"] > 0 and envs[m["Connected_Scene"]]["spawns"]["enemy"].get(
                "LastEnemy") == "Helicopter":
            return m["level"]
    raise SystemExit("no mission ends with a helicopter")


def crowded_levels(root):
    """(name, level, set) of the most crowded mission of each set, as bench/window/run.sh picks
    it: the most enemies, hostages and explosives in its environment, the later on a tie."""
    envs = {e["buildIndex"]: e for e in
            json.loads((root / "content/missions/environments.json").read_text())["environments"]}

    def crowd(m):
        s = envs[m["Connected_Scene"]]["spawns"]
        return (s["enemy"]["TotalNumberOfEnemys"] + s["TotalNumberOfHostages"] +
                s["TotalNumberOfExplosives"], m["level"])
    out = []
    for mission_set in ("old", "new"):
        missions = json.loads(
            (root / f"content/missions/{mission_set}_missions.json").read_text())["missions"]
        best = max((m for m in missions if m["level"] > 0), key=crowd)
        out.append((f"mission{best['level']}_{mission_set}", best["level"], mission_set))
    return out


def set_scenario(mission_set, directory):
    """A scenario file choosing the mission set by remote configuration, as the bench does."""
    path = Path(directory) / f"{mission_set}.scenario.json"
    path.write_text(json.dumps({
        "description": f"the {mission_set} mission set",
        "remote_config": {"values": {"newLevels": "true" if mission_set == "new" else "false"}}}))
    return str(path)


def run(sniper, level, script, data, scenario=None):
    with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as f:
        json.dump(script, f)
        path = f.name
    args = [sniper, "--data-dir", data, "sim", "--level", str(level), "--input", path,
            "--seconds", "240"]
    if scenario:
        args += ["--scenario", scenario]
    out = subprocess.run(args, capture_output=True, text=True).stdout
    Path(path).unlink()
    start = None
    arrivals = []
    won = None
    perk = None
    for line in out.splitlines():
        m = re.match(r"t=([0-9.]+) (.*)", line)
        if not m:
            continue
        t, text = float(m.group(1)), m.group(2)
        if text.startswith("input ") and text.endswith(" starts"):
            start = t
        elif text == "Perk bullets offered free":
            perk = "perk_free"
        elif text == "Perk bullets offered by video":
            perk = "perk_video"
        elif text.startswith("Player at firing position"):
            arrivals.append(t)
        elif text.startswith("Mission won") or text.startswith("Mission lost"):
            won = text
            break
    return start, arrivals, won, perk


def answer_taps(answers, pick):
    taps = []
    for k, kind in enumerate(answers):
        at = DECLINE_AT + k
        where = ANSWERS[kind]
        if kind == "perk_video" and pick:
            at, where = max(at, VIDEO_ANSWER_AT), pick
        for phase, dt in (("began", 0), ("ended", 0.1)):
            taps.append({"time": round(at + dt, 2), "id": 0, "phase": phase, "position": where})
    return taps


def grow(sniper, level, pick=None, mission_set=None):
    answers = []
    shots_taps = []
    with tempfile.TemporaryDirectory() as data, tempfile.TemporaryDirectory() as scratch:
        scenario = set_scenario(mission_set, scratch) if mission_set else None
        for _ in range(40):
            touches = answer_taps(answers, pick) + shots_taps
            start, arrivals, end, perk = run(sniper, level, {"touches": touches}, data, scenario)
            if end:
                if not end.startswith("Mission won"):
                    raise SystemExit(f"level {level}: {end}")
                return {"touches": touches}, end
            shots = len(shots_taps) // 2
            if start is not None and not arrivals and len(answers) < 3:
                # An offer holds the first move: perk bullets once they were offered, else (the
                # first time) the try pack.
                if perk and perk not in answers:
                    answers.append(perk)
                elif not answers:
                    answers.append("try_pack")
                else:
                    raise SystemExit(f"level {level}: the first move stays held")
                continue
            if start is None or len(arrivals) <= shots:
                raise SystemExit(f"level {level}: the player stopped before firing position "
                                 f"{shots + 1}")
            press = round(arrivals[shots] - start + PRESS_AFTER, 2)
            shots_taps.append({"time": press, "id": 0, "phase": "began",
                               "position": FIRE_BUTTON})
            shots_taps.append({"time": round(press + HOLD, 2), "id": 0, "phase": "ended",
                               "position": FIRE_BUTTON})
    raise SystemExit(f"level {level}: not won after {len(shots_taps) // 2} shots")


def main():
    args = sys.argv[1:]
    bench_only = "--bench-only" in args
    args = [a for a in args if a != "--bench-only"]
    if not args:
        raise SystemExit(__doc__)
    sniper = args[0]
    root = Path(args[1]) if len(args) > 1 else Path(__file__).resolve().parent.parent
    for kind, name in ANSWER_BUTTONS.items():
        ANSWERS[kind] = screen_point(root, name)
    # (name, level, set or None, the offer's pick or None)
    scripts = [] if bench_only else [
        (name, level, None, *pick) for name, level, *pick in
        SCRIPTS + [("helicopter", first_helicopter_level(root))]]
    scripts += [(name, level, mission_set) for name, level, mission_set in crowded_levels(root)]
    for name, level, mission_set, *pick in scripts:
        script, end = grow(sniper, level, screen_point(root, pick[0]) if pick else None,
                           mission_set)
        lines = ",\n".join("    " + json.dumps(t) for t in script["touches"])
        (root / "content" / "inputs" / f"{name}.json").write_text(
            '{\n  "touches": [\n' + lines + "\n  ]\n}\n")
        print(f"{name}.json  level {level}: {end}")


if __name__ == "__main__":
    main()
