#!/usr/bin/env python3
"""Generates the templates of the mission's enemies and objects and their effects.

Writes content/templates/<Name>.json for:
  HumanSoldier, SoldierOfficer   human soldiers: a ragdoll of kinematic bones that are the hit
                                 boxes (torso and limbs tagged "Enemy", the head "EnemyHead"),
                                 a rifle that drops, a muzzle flash, perk effects, marker, icon
  TargetDummy                    a practice target on a post that is knocked down
  Helicopter                     a hovering helicopter with outlined body parts and an arrow
  Hostage                        a kneeling hostage whose hit boxes are tagged "Hostage"
  ExplosiveBarrel, GasCylinder   explosives tagged "Explosive"
  HangingContainer               a heavy load hanging from a support tagged "Intreactable",
                                 with its own camera for the fall
  ChestTarget                    the bonus chest target
  Explosion, HeliExplosion, HeavyImpact   effects that remove themselves

Design:
  * Bones of a human are siblings under the enemy's root, so the root can turn the whole body
    while it lives and each bone falls on its own once made dynamic; hinge joints hold the limbs
    to the torso and the torso to the hips. Each bone sits at its joint (the figure renderer
    draws the body from the bone positions), its collider is offset toward the limb's middle.
  * A bone's joint positions come from one rifle-ready pose of a 1.8 m figure (POSE).
  * Layers: hit boxes Enemy or Hostage, objects MissionObject, loose pieces and effects Debris.

Usage: tools/make_mission_objects.py [repo_root]
"""

import json
import math
import sys
from pathlib import Path

# Emit renderer components (the window draws them, tests read them).
WITH_RENDERERS = True

# Joints of the rifle-ready pose, metres, facing +Z with the feet at the origin.
POSE = {
    "hips": (0.0, 0.98, 0.0), "chest": (0.0, 1.36, 0.03), "head": (0.02, 1.65, 0.06),
    "leftUpperArm": (-0.21, 1.45, 0.02), "leftForearm": (-0.12, 1.3, 0.3),
    "leftHand": (0.02, 1.4, 0.5),
    "rightUpperArm": (0.21, 1.45, 0.0), "rightForearm": (0.22, 1.2, 0.12),
    "rightHand": (0.08, 1.38, 0.22),
    "leftThigh": (-0.1, 0.93, 0.0), "leftShin": (-0.14, 0.5, 0.1), "leftFoot": (-0.16, 0.07, 0.05),
    "rightThigh": (0.1, 0.93, 0.0), "rightShin": (0.13, 0.5, -0.08),
    "rightFoot": (0.15, 0.07, -0.15),
}

LAYERS_BLAST = {"layers": ["Enemy", "Hostage", "MissionObject", "Debris"]}


def r3(v):
    return [round(float(x), 3) for x in v]


def sub(a, b):
    return tuple(x - y for x, y in zip(a, b))


def mid(a, b):
    return tuple((x + y) / 2 for x, y in zip(a, b))


def dist(a, b):
    return math.dist(a, b)


def look_euler(frm, to):
    """Euler angles (x pitch down, y yaw) that turn +Z from `frm` toward `to`."""
    d = sub(to, frm)
    yaw = math.degrees(math.atan2(d[0], d[2]))
    pitch = -math.degrees(math.atan2(d[1], math.hypot(d[0], d[2])))
    return r3((pitch, yaw, 0))


def ref(oid, component=None):
    r = {"ref": oid}
    if component:
        r["component"] = component
    return r


def obj(oid, name, parent=None, position=None, rotation=None, scale=None, tag=None, layer=None,
        components=None, active=True):
    o = {"id": oid, "name": name}
    if parent:
        o["parent"] = parent
    if not active:
        o["active"] = False
    if tag:
        o["tag"] = tag
    if layer:
        o["layer"] = layer
    if position is not None:
        o["position"] = r3(position)
    if rotation is not None:
        o["rotation"] = r3(rotation)
    if scale is not None:
        o["scale"] = r3(scale)
    o["components"] = [c for c in (components or []) if c]
    return o


def comp(kind, **fields):
    return {"type": kind, "fields": fields} if fields else {"type": kind}


def mesh(shape, material=None, parts=None, color=None, shadows=True):
    if not WITH_RENDERERS:
        return None
    f = {"shape": shape}
    if material:
        f["material"] = material
    if parts:
        f["parts"] = parts
    if color:
        f["color"] = color
    if not shadows:
        f["castShadows"] = False
    return comp("MeshRenderer", **f)


def part(shape, position, scale, material=None, rotation=(0, 0, 0), color=None):
    p = {"shape": shape, "position": r3(position), "rotation": r3(rotation), "scale": r3(scale)}
    if material:
        p["material"] = material
    if color:
        p["color"] = color
    return p


def particles(color, lifetime, speed, size, burst, rate=0.0, duration=1.0, loop=False,
              gravity=0.0, angle=25.0, most=200, unscaled=False):
    return comp("ParticleSystem", duration=duration, loop=loop, playOnAwake=True,
                startLifetime=lifetime, startSpeed=speed, startSize=size, startColor=color,
                gravityModifier=gravity, emissionRate=rate, burstCount=burst, shapeAngle=angle,
                maxParticles=most, useUnscaledTime=unscaled)


def marker(oid, parent, position, color):
    """The enemy's on-screen marker (HudObj): an indicator target over the body."""
    return obj(oid, "HudMarker", parent, position=position, components=[
        comp("OffScreenIndicatorTarget", showOnScreen=True, showOffScreen=True, color=color)])


def icon(oid, parent, position, material="PlasticRed"):
    """A small world-space arrow over the object that turns toward the player."""
    return obj(oid, "Icon", parent, position=position, scale=(0.25, 0.25, 0.25), components=[
        comp("LookAtTargetObject_Script", IconScript=True),
        mesh("cone", material, shadows=False)])


# ---------------------------------------------------------------------------------------------
# Humans

# Rigid bones: (id, joint, collider, parent bone for the hinge, hinge limits).
# Colliders: ("box", size, centre) | ("sphere", radius, centre) | ("capsule", radius, height,
# direction, centre), centres relative to the joint.
def human_bones():
    p = POSE
    arm_l = sub(p["leftHand"], p["leftUpperArm"])
    arm_r = sub(p["rightHand"], p["rightUpperArm"])
    def limb(a, b, radius, extra):
        """A capsule along Y from joint a toward joint b (its centre half way)."""
        return ("capsule", radius, dist(p[a], p[b]) + extra, 1,
                tuple(x / 2 for x in sub(p[b], p[a])))
    return [
        ("hips", "Hips", p["hips"], ("box", (0.34, 0.26, 0.24), (0, 0, 0)), None, None),
        ("chest", "Torso", p["chest"], ("box", (0.44, 0.46, 0.28), (0, 0.02, 0)), "hips",
         (-30, 70)),
        ("head", "Head", p["head"], ("sphere", 0.13, (0, 0.02, 0)), "chest", (-40, 40)),
        ("leftArm", "LeftArm", p["leftUpperArm"],
         ("capsule", 0.065, dist(p["leftHand"], p["leftUpperArm"]) + 0.13, 2,
          tuple(x / 2 for x in arm_l)), "chest", (-90, 60)),
        ("rightArm", "RightArm", p["rightUpperArm"],
         ("capsule", 0.065, 0.42, 1, tuple(x / 2 for x in arm_r)), "chest", (-90, 60)),
        # Legs in two: the bent knees give way once the bones are loose.
        ("leftThigh", "LeftThigh", p["leftThigh"], limb("leftThigh", "leftShin", 0.09, 0.1),
         "hips", (-100, 30)),
        ("leftShin", "LeftShin", p["leftShin"], limb("leftShin", "leftFoot", 0.075, 0.1),
         "leftThigh", (-10, 130)),
        ("rightThigh", "RightThigh", p["rightThigh"], limb("rightThigh", "rightShin", 0.09, 0.1),
         "hips", (-100, 30)),
        ("rightShin", "RightShin", p["rightShin"], limb("rightShin", "rightFoot", 0.075, 0.1),
         "rightThigh", (-10, 130)),
    ]


COLLIDER_TYPES = {"box": "BoxCollider", "sphere": "SphereCollider", "capsule": "CapsuleCollider"}


def collider(spec):
    if spec[0] == "box":
        return comp("BoxCollider", size=r3(spec[1]), center=r3(spec[2]))
    if spec[0] == "sphere":
        return comp("SphereCollider", radius=spec[1], center=r3(spec[2]))
    return comp("CapsuleCollider", radius=spec[1], height=round(spec[2], 3), direction=spec[3],
                center=r3(spec[4]))


def human(name, uniform, skin, build=1.0, mass_scale=1.0):
    """A human soldier template."""
    objs = []
    bones = human_bones()
    bone_ids = [b[0] for b in bones]
    root = "soldier"
    status = {
        "IsHuman": True,
        "PlayerFollowLookPos": ref("look"),
        "HudObj": ref("hud"),
        "Icon": ref("icon"),
        "DeathCamTrans": ref("deathCam"),
        "BodyParts": [ref(b, "Rigidbody") for b in bone_ids],
        "BodyColliders": [ref(b[0], COLLIDER_TYPES[b[3][0]]) for b in bones],
        "BulletHitSounds": ["enemy_hit_1", "enemy_hit_2"],
        "MuzzleFlash": ref("muzzleFlash"),
        "EnemyFiringSounds": ["enemy_firing_1", "enemy_firing_2"],
        "dummyBulletFire": ref("gun", "DummyBulletFire"),
        "Gun": ref("gun"),
        "FireEffect": ref("fireEffect"),
        "IceEffect": ref("iceEffect"),
        "LightningEffect": ref("lightningEffect"),
    }
    figure = None
    if WITH_RENDERERS:
        figure = comp("FigureRenderer", material=uniform, skinMaterial=skin, gearMaterial="Gear",
                      height=1.8, build=build, helmet=False, hips=ref("hips"), chest=ref("chest"),
                      head=ref("head"), leftUpperArm=ref("leftArm"),
                      leftForearm=ref("leftElbow"), leftHand=ref("leftHand"),
                      rightUpperArm=ref("rightArm"), rightForearm=ref("rightElbow"),
                      rightHand=ref("rightHand"), leftThigh=ref("leftThigh"),
                      leftShin=ref("leftShin"), leftFoot=ref("leftFoot"),
                      rightThigh=ref("rightThigh"), rightShin=ref("rightShin"),
                      rightFoot=ref("rightFoot"))
    objs.append(obj(root, name, components=[
        comp("EnemyStatus", **status),
        comp("Animator", controller="HumanEnemy"),
        comp("IK", _Animator=ref(root, "Animator"), ikActive=True,
             RightHandObj=ref("gripRight"), LeftHandObj=ref("gripLeft")),
        comp("HumanEnemyItemRandomizor",
             AllHeadObjs=[ref("helmetHead"), ref("capHead"), ref("bareHead")],
             MaskObj=ref("mask"), AllMasksMats=["Balaclava", "EnemyUniformDark"]),
        figure]))
    for (bid, bname, joint, shape, parent, limits) in bones:
        comps = [collider(shape),
                 comp("Rigidbody", mass=round(6.0 * mass_scale, 2), isKinematic=True,
                      angularDrag=0.5),
                 comp("EnemyStatus_HitBox", enemyStatus=ref(root, "EnemyStatus"))]
        if parent:
            comps.append(comp("HingeJoint", connectedBody=ref(parent, "Rigidbody"),
                              anchor=[0, 0, 0], axis=[1, 0, 0], useLimits=True,
                              limits={"min": limits[0], "max": limits[1]}))
        objs.append(obj(bid, bname, root, position=joint,
                        tag="EnemyHead" if bid == "head" else "Enemy", layer="Enemy",
                        components=comps))
    # The joints the figure bends at, carried by their limb's bone.
    for (jid, jname, bone, joint) in (("leftElbow", "LeftElbow", "leftArm", "leftForearm"),
                                      ("leftHand", "LeftHand", "leftArm", "leftHand"),
                                      ("rightElbow", "RightElbow", "rightArm", "rightForearm"),
                                      ("rightHand", "RightHand", "rightArm", "rightHand"),
                                      ("leftFoot", "LeftFoot", "leftShin", "leftFoot"),
                                      ("rightFoot", "RightFoot", "rightShin", "rightFoot")):
        base = dict((b[0], b[2]) for b in bones)[bone]
        objs.append(obj(jid, jname, bone, position=sub(POSE[joint], base)))
    # Head gear: one head is shown at random, a mask one time in two.
    head = POSE["head"]
    objs.append(obj("helmetHead", "HelmetHead", "head", components=[
        mesh("sphere", "HelmetGreen", shadows=True)], position=(0, 0.05, 0),
        scale=(0.29, 0.2, 0.31)))
    objs.append(obj("capHead", "CapHead", "head", components=[
        mesh("composite", parts=[part("cylinder", (0, 0.09, 0), (0.25, 0.04, 0.25), uniform),
                                 part("box", (0, 0.08, 0.13), (0.2, 0.02, 0.1), uniform)])]))
    objs.append(obj("bareHead", "BareHead", "head"))
    objs.append(obj("mask", "Mask", "head", position=(0, -0.03, 0.06),
                    scale=(0.24, 0.18, 0.18), components=[mesh("sphere", "Balaclava")]))
    # Rifle: dropped on death; its collider wakes then.
    rh, lh = POSE["rightHand"], POSE["leftHand"]
    gun_at = mid(rh, lh)
    objs.append(obj("gun", "Rifle", root, position=gun_at, layer="Debris", components=[
        comp("Rigidbody", mass=3.5, isKinematic=True),
        {"type": "BoxCollider", "enabled": False, "fields": {"size": [0.07, 0.14, 0.95]}},
        comp("DummyBulletFire", firePoint=ref("muzzleFlash"), maxSpreadAngle=5.0),
        mesh("composite", parts=[part("box", (0, 0, 0), (0.06, 0.09, 0.8), "GunMetal"),
                                 part("box", (0, -0.05, -0.3), (0.06, 0.14, 0.22), "GunWood"),
                                 part("box", (0, -0.1, 0.08), (0.05, 0.14, 0.05), "GunMetal")])]))
    objs.append(obj("gripRight", "GripRight", "gun", position=sub(rh, gun_at)))
    objs.append(obj("gripLeft", "GripLeft", "gun", position=sub(lh, gun_at)))
    objs.append(obj("muzzleFlash", "MuzzleFlash", "gun", position=(0, 0.02, 0.5), active=False,
                    layer="Debris", components=[
                        particles([1.0, 0.8, 0.3, 1], 0.08, 2.0, 0.18, 6, rate=40, duration=1.2,
                                  loop=True, angle=15),
                        mesh("sphere", "Glow", shadows=False)], scale=(0.14, 0.14, 0.22)))
    # Look point (the scope points at the torso), marker, icon, death camera.
    objs.append(obj("look", "LookPoint", root, position=POSE["chest"]))
    objs.append(marker("hud", root, (0, 2.05, 0), [1, 0.2, 0.2, 1]))
    objs.append(icon("icon", root, (0, 2.35, 0)))
    cam = (1.6, 1.9, 2.6)
    objs.append(obj("deathCam", "DeathCamera", root, position=cam,
                    rotation=look_euler(cam, POSE["chest"])))
    # Perk reactions.
    for (eid, ename, color, speed, gravity) in (
            ("fireEffect", "FireEffect", [1.0, 0.45, 0.05, 1], 1.5, -0.2),
            ("iceEffect", "IceEffect", [0.6, 0.85, 1.0, 1], 0.4, 0.0),
            ("lightningEffect", "LightningEffect", [0.75, 0.8, 1.0, 1], 3.0, 0.0)):
        objs.append(obj(eid, ename, root, position=(0, 1.1, 0), rotation=(-90, 0, 0),
                        active=False, layer="Debris", components=[
                            particles(color, 0.6, speed, 0.16, 12, rate=30, duration=4,
                                      loop=True, gravity=gravity, angle=60)]))
    return {"objects": objs}


# ---------------------------------------------------------------------------------------------
# Practice target


def target_dummy():
    root = "dummy"
    status = {"IsTargetPractice": True, "PlayerFollowLookPos": ref("look"), "HudObj": ref("hud"),
              "Icon": ref("icon"), "DeathCamTrans": ref("deathCam")}
    objs = [obj(root, "TargetDummy", components=[
        comp("EnemyStatus", **status),
        comp("AnimationPlayer", clip="TargetKnockDown", playAutomatically=False),
        mesh("composite", parts=[part("box", (0, 0.02, -0.05), (0.6, 0.04, 0.4), "GunWood")])])]
    objs.append(obj("post", "Post", root, position=(0, 0.42, -0.05), tag="Enemy", layer="Enemy",
                    scale=(0.12, 0.8, 0.12),
                    components=[comp("BoxCollider"),
                                comp("EnemyStatus_HitBox", enemyStatus=ref(root, "EnemyStatus")),
                                mesh("box", "GunWood")]))
    objs.append(obj("board", "Body", root, position=(0, 1.2, 0), tag="Enemy", layer="Enemy",
                    components=[comp("BoxCollider", size=[0.55, 0.8, 0.08]),
                                comp("EnemyStatus_HitBox", enemyStatus=ref(root, "EnemyStatus")),
                                mesh("composite", parts=[
                                    part("box", (0, 0, 0), (0.55, 0.8, 0.08), "TargetDummy"),
                                    part("cylinder", (0, 0.05, 0.045), (0.36, 0.01, 0.36),
                                         "TargetRings", rotation=(90, 0, 0))])]))
    objs.append(obj("dummyHead", "Head", root, position=(0, 1.78, 0), tag="EnemyHead",
                    layer="Enemy",
                    components=[comp("SphereCollider", radius=0.15),
                                comp("EnemyStatus_HitBox", enemyStatus=ref(root, "EnemyStatus")),
                                mesh("sphere", "TargetDummy")], scale=(1, 1, 1)))
    objs.append(obj("look", "LookPoint", root, position=(0, 1.2, 0)))
    objs.append(marker("hud", root, (0, 2.1, 0), [1, 0.75, 0.2, 1]))
    objs.append(icon("icon", root, (0, 2.35, 0), "PlasticYellow"))
    cam = (1.4, 1.6, 2.8)
    objs.append(obj("deathCam", "DeathCamera", root, position=cam,
                    rotation=look_euler(cam, (0, 1.1, 0))))
    return {"objects": objs}


# ---------------------------------------------------------------------------------------------
# Helicopter


def helicopter():
    root = "heli"
    status = {"IsHelicopter": True, "PlayerFollowLookPos": ref("look"), "HudObj": ref("hud"),
              "DeathCamTrans": ref("deathCam"), "ExplotionFX": {"template": "HeliExplosion"},
              "SlowMoBulletPointObj": ref("bulletPoint"), "indicatorArrow": ref("arrow")}
    if WITH_RENDERERS:
        status.update({"heli_normalBodyMaterial": "HeliBody",
                       "heli_outlinedBodyMaterial": "HeliBodyOutlined",
                       "heliBodyParts_Outline": [ref("fuselage", "MeshRenderer"),
                                                 ref("tail", "MeshRenderer")]})
    objs = [obj(root, "Helicopter", components=[comp("EnemyStatus", **status)])]
    objs.append(obj("body", "Body", root, components=[comp("Animator", controller="Helicopter")]))
    hit = comp("EnemyStatus_HitBox", enemyStatus=ref(root, "EnemyStatus"))
    objs.append(obj("fuselage", "Fuselage", "body", tag="Enemy", layer="Enemy", components=[
        comp("BoxCollider", size=[2.2, 1.8, 4.6]), hit,
        mesh("composite", "HeliBody", parts=[
            part("capsule", (0, 0, 0), (2.0, 2.3, 1.7), rotation=(90, 0, 0)),
            part("sphere", (0, 0.15, 1.6), (1.5, 1.2, 1.4), "HeliGlass"),
            part("box", (-0.75, -1.1, 0), (0.1, 0.1, 3.0), "GunMetal"),
            part("box", (0.75, -1.1, 0), (0.1, 0.1, 3.0), "GunMetal")])]))
    objs.append(obj("tail", "TailBoom", "body", position=(0, 0.3, -3.6), tag="Enemy",
                    layer="Enemy", components=[
                        comp("BoxCollider", size=[0.5, 0.6, 3.2]), hit,
                        mesh("composite", "HeliBody", parts=[
                            part("box", (0, 0, 0), (0.4, 0.45, 3.2)),
                            part("box", (0, 0.6, -1.5), (0.12, 1.2, 0.6))])]))
    objs.append(obj("rotor", "Rotor", "body", position=(0, 1.15, 0), components=[
        mesh("composite", "Rotor", parts=[part("box", (0, 0, 0), (9.0, 0.05, 0.3)),
                                          part("box", (0, 0, 0), (0.3, 0.05, 9.0)),
                                          part("cylinder", (0, -0.1, 0), (0.3, 0.15, 0.3))])]))
    objs.append(obj("bulletPoint", "SlowMoBulletPoint", "body", position=(0, 0, 0.3)))
    objs.append(obj("look", "LookPoint", "body"))
    objs.append(marker("hud", root, (0, 2.6, 0), [1, 0.2, 0.2, 1]))
    objs.append(obj("arrow", "IndicatorArrow", root, position=(0, 3.4, 0),
                    rotation=(180, 0, 0), scale=(0.8, 0.8, 0.8), layer="Debris",
                    components=[mesh("cone", "PlasticRed", shadows=False)]))
    cam = (7.0, 2.5, 9.0)
    objs.append(obj("deathCam", "DeathCamera", root, position=cam,
                    rotation=look_euler(cam, (0, -2.0, 0))))
    return {"objects": objs}


# ---------------------------------------------------------------------------------------------
# Hostage


def hostage():
    root = "hostage"
    objs = [obj(root, "Hostage", components=[
        comp("HostageStatus", HostageAnim=ref(root, "Animator")),
        comp("Animator", controller="Hostage"),
        comp("FigureRenderer", material="HostageShirt", skinMaterial="SkinLight",
             gearMaterial="HostageJeans", height=1.75, pose="crouch") if WITH_RENDERERS
        else None])]
    hit = comp("HostageStatus_HitBox", hostageStatus=ref(root, "HostageStatus"))
    objs.append(obj("hostageBody", "Body", root, position=(0, 0.62, 0.05), tag="Hostage",
                    layer="Hostage", components=[comp("BoxCollider", size=[0.5, 0.95, 0.7]),
                                                 hit]))
    objs.append(obj("hostageHead", "Head", root, position=(0, 1.17, 0.08), tag="Hostage",
                    layer="Hostage", components=[comp("SphereCollider", radius=0.13), hit]))
    objs.append(obj("gag", "Gag", "hostageHead", position=(0, -0.02, 0.1),
                    scale=(0.2, 0.05, 0.08), components=[mesh("box", "Cloth")]))
    return {"objects": objs}


# ---------------------------------------------------------------------------------------------
# Explosives


def explosive(name, radius, force, height, width, material, blast):
    root = "explosive"
    return {"objects": [
        obj(root, name, tag="Explosive", layer="MissionObject", components=[
            comp("Explosive_script", PlayerFollowLookPos=ref("look"), Blast_radius=blast,
                 ExplosionForce=force, UpwardsModifier=1.0, layer=LAYERS_BLAST,
                 ExplosionFX={"template": "Explosion"}),
            comp("CapsuleCollider", radius=radius, height=height, center=[0, height / 2, 0]),
            mesh("composite", material, parts=[
                part("cylinder", (0, height / 2, 0), (width, height / 2, width)),
                part("cylinder", (0, height * 0.3, 0), (width * 1.03, 0.03, width * 1.03),
                     "PlasticBlack"),
                part("cylinder", (0, height * 0.7, 0), (width * 1.03, 0.03, width * 1.03),
                     "PlasticBlack")])]),
        # The upper part: it shows over low cover.
        obj("look", "LookPoint", root, position=(0, min(0.75, height * 0.75), 0)),
        obj("hud", "HudMarker", root, position=(0, height + 0.4, 0), components=[
            comp("OffScreenIndicatorTarget", showOnScreen=True, showOffScreen=False,
                 color=[1, 0.55, 0.1, 1])]),
    ]}


# ---------------------------------------------------------------------------------------------
# Heavy object


def hanging_container():
    """The root hangs at the top of the chain; the support (the chain, what a shot must hit)
    holds the load with a fixed joint; the load falls once the chain is shot."""
    chain = 3.0
    load_size = (3.0, 2.0, 2.2)
    load_at = (0, -chain - load_size[1] / 2, 0)  # relative to the root
    support_at = (0, -chain / 2, 0)
    cam = (6.5, -3.0, 11.0)
    objs = [obj("heavy", "HangingContainer"),
            obj("support", "Support", "heavy", position=support_at, tag="Intreactable",
                layer="MissionObject", components=[
                    comp("BoxCollider", size=[0.35, chain, 0.35]),
                    comp("Rigidbody", mass=50, isKinematic=True),
                    comp("FixedJoint", connectedBody=ref("load", "Rigidbody")),
                    mesh("composite", "ChainSteel", parts=[
                        part("cylinder", (0, 0, 0), (0.12, chain / 2, 0.12)),
                        part("box", (0, -chain / 2 + 0.1, 0), (0.6, 0.2, 0.15))])]),
            # The load is the support's first child.
            obj("load", "Load", "support", position=sub(load_at, support_at),
                layer="MissionObject", components=[
                    comp("HeavyObject_Interaction_Script", ShouldGoToLastMovePoint=True,
                         PlayerFollowLookPos=ref("look"), HudPos=ref("hud"),
                         ImapctPoint=ref("impactPoint"), Impact_radius=5.0,
                         Destroy_Delayed=2.5, InteractableCamera=ref("fallCamera", "Camera"),
                         ArrowObj=ref("arrow"), ImpactParticle={"template": "HeavyImpact"}),
                    comp("Rigidbody", mass=2000, isKinematic=True),
                    comp("BoxCollider", size=r3(load_size)),
                    mesh("composite", "PlasticBlue", parts=[
                        part("box", (0, 0, 0), load_size),
                        part("box", (0, 0, load_size[2] / 2), (2.8, 1.8, 0.05), "GunMetal")])]),
            obj("impactPoint", "ImpactPoint", "load", position=(0, -load_size[1] / 2, 0)),
            obj("look", "LookPoint", "support"),
            obj("hud", "HudMarker", "support", position=(0.6, 0, 0), components=[
                comp("OffScreenIndicatorTarget", showOnScreen=True, showOffScreen=True,
                     color=[0.3, 0.9, 1, 1])]),
            obj("arrow", "IndicatorArrow", "heavy", position=(0, 1.0, 0), rotation=(180, 0, 0),
                scale=(0.6, 0.6, 0.6), layer="Debris",
                components=[mesh("cone", "PlasticYellow", shadows=False)]),
            obj("fallCamera", "FallCamera", "heavy", position=cam, active=False,
                rotation=look_euler(cam, (0, -chain - load_size[1] - 2.0, 0)),
                components=[comp("Camera", fieldOfView=55.0, depth=3.0)])]
    return {"objects": objs}


# ---------------------------------------------------------------------------------------------
# Chest target


def chest_target():
    root = "chest"
    return {"objects": [
        obj(root, "ChestTarget", layer="MissionObject", components=[
            comp("ChestScript", TargetCollider=ref(root, "BoxCollider"), TargetIcon=ref("icon"),
                 KeyIcon=ref("key")),
            comp("BoxCollider", size=[0.9, 0.65, 0.6], center=[0, 0.33, 0]),
            mesh("composite", "ChestWood", parts=[
                part("box", (0, 0.25, 0), (0.9, 0.5, 0.6)),
                part("cylinder", (0, 0.5, 0), (0.6, 0.45, 0.6), rotation=(0, 0, 90)),
                part("box", (0, 0.35, 0.31), (0.14, 0.18, 0.04), "ChestGold")])]),
        obj("icon", "TargetIcon", root, position=(0, 1.2, 0), components=[
            comp("OffScreenIndicatorTarget", showOnScreen=True, showOffScreen=False,
                 color=[1, 0.85, 0.2, 1]),
            comp("LookAtTargetObject_Script", IconScript=True)]),
        obj("key", "KeyIcon", root, position=(0, 0.9, 0), scale=(0.3, 0.3, 0.3), components=[
            mesh("composite", "ChestGold", parts=[
                part("cylinder", (0, 0.4, 0), (0.5, 0.05, 0.5), rotation=(90, 0, 0)),
                part("box", (0, -0.2, 0), (0.12, 0.9, 0.08))], shadows=False)]),
    ]}


# ---------------------------------------------------------------------------------------------
# Effects


def effect(name, systems, seconds, sound=None):
    comps = list(systems) + [comp("SelfDestruct", delay=seconds)]
    if sound:
        comps.append(comp("AudioSource", clip=sound, playOnAwake=True, volume=1.0))
    return {"objects": [obj("effect", name, layer="Debris", rotation=(-90, 0, 0),
                            components=comps)]}


def effects():
    return {
        "Explosion": effect("Explosion", [
            particles([1.0, 0.55, 0.1, 1], 0.7, 9.0, 1.1, 60, angle=80, gravity=0.3),
            particles([0.25, 0.22, 0.2, 1], 1.6, 3.0, 1.8, 25, angle=50, gravity=-0.1)], 2.5),
        "HeliExplosion": effect("HeliExplosion", [
            particles([1.0, 0.5, 0.05, 1], 0.9, 12.0, 1.6, 90, angle=85, gravity=0.3),
            particles([0.2, 0.18, 0.16, 1], 2.0, 4.0, 2.4, 40, angle=60, gravity=-0.1)], 3.0),
        "HeavyImpact": effect("HeavyImpact", [
            particles([0.55, 0.5, 0.42, 1], 1.2, 5.0, 0.9, 70, angle=88, gravity=0.4)], 2.0,
            sound="heavy_impact"),
    }


# ---------------------------------------------------------------------------------------------


def templates():
    out = {
        "HumanSoldier": human("HumanSoldier", "EnemyUniform", "SkinTan"),
        "SoldierOfficer": human("SoldierOfficer", "EnemyUniformDark", "SkinLight",
                                build=1.12, mass_scale=1.2),
        "TargetDummy": target_dummy(),
        "Helicopter": helicopter(),
        "Hostage": hostage(),
        "ExplosiveBarrel": explosive("ExplosiveBarrel", 0.33, 900.0, 1.0, 0.62,
                                     "ExplosiveBarrel", 6.0),
        "GasCylinder": explosive("GasCylinder", 0.2, 700.0, 1.3, 0.38, "GasCylinder", 4.5),
        "HangingContainer": hanging_container(),
        "ChestTarget": chest_target(),
    }
    out.update(effects())
    return out


def main():
    root = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent
    folder = root / "content" / "templates"
    for name, doc in templates().items():
        (folder / f"{name}.json").write_text(json.dumps(doc, indent=2) + "\n")


if __name__ == "__main__":
    main()
