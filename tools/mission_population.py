"""Who and what stands in each environment: enemies, hostages, explosives, heavy objects and the
chest target, and the spawners that place them (used by make_missions.py).

The difficulty curve, by the number of firing positions k of an environment (missions of both
sets play larger environments as the level rises):
  k = 1   one soldier (the bullet-camera tutorial); then a hostage beside him; then a barrel
          beside him; then a squad under a hanging container
  k = 2   practice targets appear; barrels with a second soldier beside them; two hostages
  k = 3   an officer comes last; practice ranges with a hostage; a squad under a container
  k = 4   two barrels, three hostages
  k = 5   the first helicopter comes last; the first mission with everyone in place at once
  k = 6+  helicopters, crowds, several barrels and hostages, squads by barrels
A chest target can stand in every environment of two firing positions or more; the chest-and-key
bonus decides on which levels it is placed (never before level 6).

Rules every population keeps, so the missions play as designed:
  * every firing position has one enemy to kill; more enemies at a position stand beside a barrel
    there (one blast takes them all) or under the hanging container;
  * a mission with barrels has one at its first firing position, whose scope points at the first
    explosive before the first kill; the explosive spawners come in firing-position order, so the
    first one registered is that barrel; a hanging container hangs over the first position's
    squad (the scope points at it first, and its fall ends the mission);
  * hostages stand beside an enemy and never inside a barrel's blast;
  * modes: one enemy per kill where each position has one (the last may be another kind), a
    batch per position where squads stand by barrels, all at once for the crowded missions.
"""

import math

# Templates by kind.
KINDS = {"S": "HumanSoldier", "O": "SoldierOfficer", "D": "TargetDummy", "H": "Helicopter"}
BARREL = "ExplosiveBarrel"
HOSTAGE = "Hostage"
HEAVY = "HangingContainer"
CHEST = "ChestTarget"

# Blast radius of the barrel template (tools/make_mission_objects.py) and the margin a hostage
# keeps outside it.
BARREL_RADIUS = 6.0
HOSTAGE_BLAST_MARGIN = 0.8
# Offsets beside an enemy point, metres, across the line of sight (+ is the shooter's right).
SQUAD_SPACING = 2.4
BARREL_SIDE = 1.8
HOSTAGE_SIDE = 3.0
CHEST_SIDE = 4.5
# A helicopter hovers this far above and behind its point.
HELI_HEIGHT = 11.0
HELI_BACK = 4.0
# The hanging container's root (top of its chain) above the squad's feet.
HEAVY_HEIGHT = 8.6

# One entry per environment of each size, in pool order. `enemies`: per firing position the
# kinds standing there; `barrels`, `hostages`: the firing positions they stand at; `heavy`: the
# position whose squad the container hangs over; `mode`: "OneAfterAnother", "PerMovePoint" or
# "AllAtOnce".
POPULATIONS = {
    1: [
        {"enemies": ["S"]},
        {"enemies": ["S"], "hostages": [0]},
        {"enemies": ["S"], "barrels": [0]},
        {"enemies": ["SS"], "heavy": 0, "mode": "PerMovePoint"},
    ],
    2: [
        {"enemies": ["D", "S"]},
        {"enemies": ["S", "S"], "barrels": [0], "hostages": [1]},
        {"enemies": ["SS", "S"], "barrels": [0], "mode": "PerMovePoint"},
        {"enemies": ["S", "S"], "hostages": [0, 1]},
    ],
    3: [
        {"enemies": ["S", "S", "O"], "barrels": [0]},
        {"enemies": ["D", "D", "S"], "hostages": [2]},
        {"enemies": ["SS", "S", "S"], "barrels": [0], "hostages": [1], "mode": "PerMovePoint"},
        {"enemies": ["S", "S", "O"], "barrels": [0, 1], "hostages": [2]},
        {"enemies": ["SSS", "S", "S"], "heavy": 0, "mode": "PerMovePoint"},
    ],
    4: [
        {"enemies": ["S", "S", "S", "O"], "barrels": [0, 2], "hostages": [1]},
        {"enemies": ["SS", "S", "SS", "S"], "barrels": [0, 2], "hostages": [3],
         "mode": "PerMovePoint"},
        {"enemies": ["D", "D", "D", "S"], "hostages": [1, 2]},
        {"enemies": ["S", "S", "S", "O"], "hostages": [0, 2, 3]},
        {"enemies": ["SS", "S", "S", "S"], "barrels": [0], "hostages": [2],
         "mode": "PerMovePoint"},
    ],
    5: [
        {"enemies": ["S", "S", "S", "S", "H"], "barrels": [0], "hostages": [2]},
        {"enemies": ["SS", "S", "SS", "S", "S"], "barrels": [0, 2], "hostages": [1, 4],
         "mode": "PerMovePoint"},
        {"enemies": ["S", "S", "S", "S", "O"], "barrels": [0], "hostages": [0, 1, 3]},
        {"enemies": ["S", "S", "S", "S", "H"], "hostages": [1, 3]},
        {"enemies": ["SS", "S", "S", "O", "S"], "barrels": [0], "hostages": [3],
         "mode": "AllAtOnce"},
    ],
    6: [
        {"enemies": ["S", "S", "S", "S", "S", "H"], "barrels": [0, 3], "hostages": [2]},
        {"enemies": ["SS", "S", "SS", "S", "S", "S"], "barrels": [0, 2], "hostages": [4],
         "mode": "PerMovePoint"},
        {"enemies": ["SS", "S", "O", "SS", "S", "O"], "barrels": [0, 3], "hostages": [1, 5],
         "mode": "AllAtOnce"},
        {"enemies": ["SSS", "S", "S", "S", "S", "S"], "heavy": 0, "hostages": [2],
         "mode": "PerMovePoint"},
    ],
    7: [
        {"enemies": ["S", "S", "S", "S", "S", "S", "H"], "barrels": [0, 4], "hostages": [2, 5]},
        {"enemies": ["SS", "S", "O", "SS", "S", "S", "O"], "barrels": [0, 3], "hostages": [2, 6],
         "mode": "AllAtOnce"},
        {"enemies": ["SS", "S", "SS", "S", "SS", "S", "S"], "barrels": [0, 2, 4],
         "hostages": [6], "mode": "PerMovePoint"},
        {"enemies": ["S", "S", "S", "S", "S", "S", "H"], "barrels": [0], "hostages": [1, 3, 5]},
    ],
    8: [
        {"enemies": ["SS", "S", "O", "SS", "S", "S", "SS", "O"], "barrels": [0, 3, 6],
         "hostages": [1, 4, 7], "mode": "AllAtOnce"},
        {"enemies": ["S", "S", "S", "S", "S", "S", "S", "H"], "barrels": [0, 4],
         "hostages": [2, 6]},
        {"enemies": ["SS", "S", "SS", "S", "SS", "S", "S", "S"], "barrels": [0, 2, 4],
         "hostages": [5, 7], "mode": "PerMovePoint"},
        {"enemies": ["SS", "S", "O", "S", "S", "SS", "S", "O"], "barrels": [0, 5],
         "hostages": [2, 3, 6], "mode": "AllAtOnce"},
    ],
}


def sizes():
    """How many environments of each size the curve asks for."""
    return {k: len(v) for k, v in POPULATIONS.items()}


def population(k, j):
    p = dict(POPULATIONS[k][j])
    p.setdefault("barrels", [])
    p.setdefault("hostages", [])
    p.setdefault("heavy", None)
    if "mode" not in p:
        p["mode"] = "OneAfterAnother"
    validate(k, j, p)
    return p


def validate(k, j, p):
    where = f"population {k}/{j}"
    enemies = p["enemies"]
    assert len(enemies) == k, f"{where}: {len(enemies)} positions for {k}"
    assert all(len(e) >= 1 for e in enemies), f"{where}: a position without an enemy"
    if p["barrels"]:
        assert 0 in p["barrels"], f"{where}: barrels without one at the first position"
    for i, e in enumerate(enemies):
        if len(e) > 1:
            assert i in p["barrels"] or p["heavy"] == i, f"{where}: squad {i} without barrel"
    if p["mode"] == "OneAfterAnother":
        assert all(len(e) == 1 for e in enemies), f"{where}: one enemy per kill"
        assert len({e for e in enemies[:-1]}) <= 1, f"{where}: all but the last alike"
    if p["mode"] == "PerMovePoint":
        assert len({c for e in enemies for c in e}) == 1, f"{where}: batches are of one kind"
    if p["mode"] == "AllAtOnce":
        assert "H" not in "".join(enemies), f"{where}: helicopters come one at a time"
        assert "D" not in "".join(enemies), f"{where}: no practice targets in a crowd"


def encounter(k, j):
    """The spawner settings of environment j of size k."""
    p = population(k, j)
    enemies = p["enemies"]
    total = sum(len(e) for e in enemies)
    enc = {"mode": p["mode"], "TotalNumberOfEnemys": total, "EnemiesPerMovePoint": [],
           "IsLastDifferent": False, "hostages": len(p["hostages"]),
           "explosives": len(p["barrels"]), "interactables": 1 if p["heavy"] is not None else 0,
           "population": p}
    kinds = sorted({c for e in enemies for c in e}, key="SODH".index)
    if p["mode"] == "OneAfterAnother":
        first, last = enemies[0], enemies[-1]
        enc["Enemys"] = [KINDS[first]]
        enc["IsLastDifferent"] = last != first
        enc["LastEnemy"] = KINDS[last] if last != first else ""
    elif p["mode"] == "PerMovePoint":
        enc["EnemiesPerMovePoint"] = [len(e) for e in enemies]
        enc["Enemys"] = [KINDS[kinds[0]]]
        enc["LastEnemy"] = ""
    else:
        # The kinds in proportion: a random template per point.
        enc["Enemys"] = [KINDS[c] for e in enemies for c in e]
        enc["LastEnemy"] = ""
    return enc


def _across(station, target):
    """Unit vector across the line of sight in the ground plane (the shooter's right)."""
    dx, dz = target[0] - station[0], target[2] - station[2]
    n = math.hypot(dx, dz) or 1.0
    return (dz / n, 0.0, -dx / n)


def _toward(station, target):
    dx, dz = station[0] - target[0], station[2] - target[2]
    n = math.hypot(dx, dz) or 1.0
    return (dx / n, 0.0, dz / n)


def _on_surface(layout, p, margin=0.4):
    """A point above the ground stands on a roof that holds it."""
    x, y, z = p
    if y < 0.05:
        return True
    for (bx, bz, w, d, h) in layout["buildings"] + layout.get("extra", []):
        if abs(y - h) < 0.05 and abs(x - bx) <= w / 2 - margin and abs(z - bz) <= d / 2 - margin:
            return True
    return False


def _beside(layout, station, target, side, forward=0.0, seen=None):
    """A point `side` metres across the line of sight from `target` (flipped, then moved, until
    it stands on the same surface and, with `seen`, the scope can see it)."""
    across = _across(station, target)
    toward = _toward(station, target)
    for s in (side, -side, side * 1.5, -side * 1.5, side * 2.0, -side * 2.0, side * 0.6,
              -side * 0.6, side * 0.35, -side * 0.35):
        p = (target[0] + across[0] * s + toward[0] * forward, target[1],
             target[2] + across[2] * s + toward[2] * forward)
        if _on_surface(layout, p) and (seen is None or seen(p)):
            return p, s
    return target, 0.0


def spawn_points(layout, stations, targets, enc, vec, visible):
    """Spawn points and, for each, the firing position it belongs to. `visible(i, point)` tells
    whether the scope at firing position i sees `point` past the scenery."""
    p = enc["population"]
    enemy, enemy_at = [], []
    barrels, barrels_at, hostages, hostages_at = [], [], [], []
    heavy, heavy_at = [], []
    barrel_sides = {}
    for i, kinds in enumerate(p["enemies"]):
        st, t = stations[i], targets[i]
        if i in p["barrels"]:
            b, s = _beside(layout, st, t, BARREL_SIDE, forward=0.6,
                           seen=lambda q: visible(i, (q[0], q[1] + 0.75, q[2])))
            barrels.append(vec(*b))
            barrels_at.append(i)
            barrel_sides[i] = s
        squad = []
        for n, kind in enumerate(kinds):
            if kind == "H":
                back = _toward(st, t)
                q = (t[0] - back[0] * HELI_BACK, t[1] + HELI_HEIGHT, t[2] - back[2] * HELI_BACK)
            elif n == 0:
                q = t
            else:
                # Squad members line up on the side away from the barrel, within its blast.
                away = -1.0 if barrel_sides.get(i, 1.0) > 0 else 1.0
                q, _ = _beside(layout, st, t, away * SQUAD_SPACING * n,
                               seen=lambda q: visible(i, (q[0], q[1] + 1.36, q[2])))
            squad.append(q)
            enemy.append(vec(*q))
            enemy_at.append(i)
        if p["heavy"] == i:
            cx = sum(q[0] for q in squad) / len(squad)
            cz = sum(q[2] for q in squad) / len(squad)
            heavy.append(vec(cx, t[1] + HEAVY_HEIGHT, cz))
            heavy_at.append(i)
    for i in p["hostages"]:
        st, t = stations[i], targets[i]
        side = -HOSTAGE_SIDE if barrel_sides.get(i, 1.0) > 0 else HOSTAGE_SIDE
        hp = None
        for s in (side, -side, side * 1.6, -side * 1.6, side * 2.2, -side * 2.2):
            q, used = _beside(layout, st, t, s)
            if used == 0.0:
                continue
            clear = all(math.dist((b[0], b[1], b[2]), q) > BARREL_RADIUS + HOSTAGE_BLAST_MARGIN
                        for b in barrels)
            crowd = all(math.dist(e, vec(*q)) > 1.2 for e in enemy)
            if clear and crowd:
                hp = q
                break
        assert hp is not None, f"no place for the hostage at firing position {i}"
        hostages.append(vec(*hp))
        hostages_at.append(i)
    out = {"enemy": enemy, "hostages": hostages, "explosives": barrels, "interactables": heavy}
    at = {"enemy": enemy_at, "hostages": hostages_at, "explosives": barrels_at,
          "interactables": heavy_at}
    out["chest"] = None
    at["chest"] = None
    k = len(p["enemies"])
    if k >= 2:
        # Mid-mission, beside an enemy, where the scope can see it (the next position when not).
        for ci in [(k // 2 + n) % k for n in range(k)]:
            c, used = _beside(layout, stations[ci], targets[ci], -CHEST_SIDE, forward=1.5,
                              seen=lambda q: visible(ci, (q[0], q[1] + 0.33, q[2])))
            far = all(math.dist(c, e) > 1.5 for e in enemy + hostages + barrels)
            if used != 0.0 and far:
                out["chest"] = vec(*c)
                at["chest"] = ci
                break
    return out, at


def aim_points(points, at, enc):
    """(point kind, index, firing position, where the scope aims) of every object to shoot."""
    p = enc["population"]
    kinds = [c for e in p["enemies"] for c in e]
    if p["mode"] == "AllAtOnce":
        kinds = ["S"] * len(kinds)
    heights = {"S": 1.36, "O": 1.36, "D": 1.2, "H": 0.0}
    out = []
    for n, q in enumerate(points["enemy"]):
        out.append(("enemy", n, at["enemy"][n], (q[0], q[1] + heights[kinds[n]], q[2])))
    for n, q in enumerate(points["explosives"]):
        out.append(("explosives", n, at["explosives"][n], (q[0], q[1] + 0.75, q[2])))
    for n, q in enumerate(points["interactables"]):
        out.append(("interactables", n, at["interactables"][n], (q[0], q[1] - 1.5, q[2])))
    if points.get("chest"):
        q = points["chest"]
        out.append(("chest", 0, at["chest"], (q[0], q[1] + 0.33, q[2])))
    return out


def spawners(env, counts, ref):
    """The spawner objects of an environment scene."""
    s = env["spawns"]
    enemy = s["enemy"]
    objs = [{"id": "enemySpawner", "name": "EnemySpawner", "components": [{
        "type": "EnemySpwaner_Script", "fields": {
            "Enemys": [{"template": t} for t in enemy["Enemys"]],
            "LastEnemy": {"template": enemy["LastEnemy"]} if enemy["LastEnemy"] else None,
            "TotalNumberOfEnemys": enemy["TotalNumberOfEnemys"],
            "EnemySpwanPoints": [ref(f"enemySpawns{i}") for i in range(counts["enemySpawns"])],
            "SpwanAllAtOnce": enemy["mode"] == "AllAtOnce",
            "SpawnAccordingToMovePoints": enemy["mode"] == "PerMovePoint",
            "EnemiesPerMovePoint": enemy["EnemiesPerMovePoint"],
            "IsLastDifferent": enemy["IsLastDifferent"]}}]}]
    if objs[0]["components"][0]["fields"]["LastEnemy"] is None:
        del objs[0]["components"][0]["fields"]["LastEnemy"]
    if s["TotalNumberOfHostages"] > 0:
        objs.append({"id": "hostageSpawner", "name": "HostageSpwaner", "components": [{
            "type": "HostageSpwaner", "fields": {
                "Hostages": [{"template": HOSTAGE}],
                "TotalNumberOfHostages": s["TotalNumberOfHostages"],
                "HostagesSpwanPoints": [ref(f"hostageSpawns{i}")
                                        for i in range(counts["hostageSpawns"])]}}]})
    # One explosive spawner per firing position, in order: the first explosive registered with
    # the player is the first position's.
    at = s["firingPositionOf"]["explosives"]
    for pos in sorted(set(at)):
        mine = [i for i, a in enumerate(at) if a == pos]
        objs.append({"id": f"explosiveSpawner{pos}", "name": f"ExplosiveSpawner_{pos}",
                     "components": [{"type": "ExplosiveSpawner", "fields": {
                         "Explosives": [{"template": BARREL}],
                         "TotalNumberOfExplosives": len(mine),
                         "ExplosiveSpwanPoints": [ref(f"explosiveSpawns{i}") for i in mine]}}]})
    if s["TotalNumberOfInteractables"] > 0:
        objs.append({"id": "interactableSpawner", "name": "InteractableSpwaner", "components": [{
            "type": "InteractableSpwaner", "fields": {
                "Interactables": [{"template": HEAVY}],
                "TotalNumberOfInteractables": s["TotalNumberOfInteractables"],
                "InteractablesSpwanPoints": [ref(f"interactableSpawns{i}")
                                             for i in range(counts["interactableSpawns"])]}}]})
    if s["points"].get("chest"):
        objs.append({"id": "chestSpawner", "name": "ChestBoxTargetSpawner", "components": [{
            "type": "ChestBoxTargetSpawner", "fields": {
                "ChestBoxTargetPrefab": {"template": CHEST},
                "ChestBoxTargetToSpawnPos": ref("chestSpawn")}}]})
    return objs
