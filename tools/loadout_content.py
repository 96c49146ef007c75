"""The loadout's shared content pieces, for both scene generators.

The catalogue table content/catalogues/loadout.json (outfits, guns, bullets, try packs) is the one
source both generators read: tools/make_menu.py makes the shop's item buttons from it, and
tools/make_missions.py places the mission's loadout (which dresses the player rig with the
equipped or lent items) and the mission-start try-pack popup. The components read the same table
at run time, so a scene and the table cannot disagree on what an index means.
"""

import json
from pathlib import Path

CATALOGUE = "loadout"

# Ids the mission generator owns in the controller scene for the loadout.
MISSION_ROOTS = {"missionLoadout", "tryPackDisplay"}

# The try pack's gun (along its +z) and bullet; the parts in the renderer's material take the
# pack's materials.
PACK_GUN_PARTS = [
    {"shape": "box", "position": [0, 0, 0], "scale": [0.07, 0.1, 0.5], "material": "GunMetal"},
    {"shape": "cylinder", "position": [0, 0.02, 0.45], "rotation": [90, 0, 0],
     "scale": [0.035, 0.25, 0.035], "material": "GunMetal"},
    {"shape": "cylinder", "position": [0, 0.1, 0.05], "rotation": [90, 0, 0],
     "scale": [0.06, 0.17, 0.06], "material": "GunMetal"},
    {"shape": "sphere", "position": [0, 0.1, 0.22], "scale": [0.07, 0.07, 0.02],
     "material": "ScopeGlass"},
    {"shape": "box", "position": [0, -0.04, -0.36], "scale": [0.06, 0.14, 0.28],
     "material": "GunMetal"},
]
PACK_BULLET_PARTS = [
    {"shape": "cylinder", "position": [0, 0, 0], "scale": [0.05, 0.06, 0.05],
     "material": "BulletBrass"},
    {"shape": "cone", "position": [0, 0.1, 0], "scale": [0.05, 0.08, 0.05],
     "material": "BulletBrass"},
]
PACK_EFFECTS = ["EffectSpark", "EffectEmber", "EffectFrost"]


def mesh_renderer(material, shape="box", parts=None, shadows=True):
    fields = {"material": material, "shape": shape}
    if parts:
        fields["parts"] = parts
    if not shadows:
        fields["castShadows"] = False
    return {"type": "MeshRenderer", "fields": fields}


def load_catalogue(root):
    """The catalogue table of the repository at `root`."""
    path = Path(root) / "content" / "catalogues" / f"{CATALOGUE}.json"
    return json.loads(path.read_text())


def ref(oid, component=None):
    r = {"ref": oid}
    if component:
        r["component"] = component
    return r


def ui(oid, name, parent, components=None, active=True, pos=None, size=None):
    o = {"id": oid, "name": name, "parent": parent}
    if not active:
        o["active"] = False
    comps = [{"type": "RectTransform", "fields": {
        "anchoredPosition": pos or [0, 0], "sizeDelta": size or [200, 60]}}]
    o["components"] = comps + (components or [])
    return o


def text(value, size=28, color=None):
    fields = {"text": value, "fontSize": size, "alignment": 4}
    if color:
        fields["color"] = color
    # Labels never take touches: the button under them does.
    fields["raycastTarget"] = False
    return {"type": "Text", "fields": fields}


def image(sprite="", blocks=True, color=None):
    fields = {"sprite": sprite}
    if not blocks:
        fields["raycastTarget"] = False
    if color:
        fields["color"] = color
    return {"type": "Image", "fields": fields}


def sensitivity_slider(ids, parent, panel, label_y, slider_y):
    """The aim sensitivity label, its slider (0 to 1, 0.3 at first) and the value beside it, as
    the menu's settings and the pause screen show them. ids names the label, slider, fill, handle
    and value objects; panel is the object holding Settings_Script."""
    label_id, slider_id, fill_id, handle_id, value_id = ids
    return [
        ui(label_id, "SensitivityLabel", parent, [text("Aim sensitivity", 24)],
           pos=[-100, label_y], size=[260, 36]),
        ui(slider_id, "SensitivitySlider", parent, [
            image("slider_track"),
            {"type": "Slider", "fields": {
                "minValue": 0.0, "maxValue": 1.0, "value": 0.3,
                "fillRect": ref(fill_id, "RectTransform"),
                "handleRect": ref(handle_id, "RectTransform"),
                # The label first: the panel may move the slider again (to the minimum), and
                # the label then follows that second change last.
                "onValueChanged": [call(value_id, "SetTextOnValue", "SetTextOnValueFunction"),
                                   call(panel, "Settings_Script", "OnSliderSessitivty")]}}],
           pos=[-40, slider_y], size=[400, 36]),
        ui(fill_id, "Fill", slider_id, [image("slider_fill", blocks=False)], size=[0, 36]),
        ui(handle_id, "Handle", slider_id, [image("slider_handle", blocks=False)],
           size=[36, 48]),
        ui(value_id, "Value", parent, [text("0.3", 26), {"type": "SetTextOnValue"}],
           pos=[230, slider_y], size=[90, 40]),
    ]


def call(target, component, method, **arg):
    c = {"target": ref(target, component), "method": method}
    c.update(arg)
    return c


def show(oid, shown=True):
    return {"object": ref(oid), "method": "SetActive", "bool": shown}


def button(*calls):
    return {"type": "Button", "fields": {"onClick": list(calls)}}


def mission_objects(catalogue, canvas="missionCanvas", rig="rig", loaders=("oldLoader",
                                                                             "newLoader")):
    """The mission's loadout and the try-pack popup of the controller scene."""
    packs = catalogue["tryPacks"]
    objs = [{"id": "missionLoadout", "name": "PlayerLoadOut", "components": [{
        "type": "LoadOutForHumanPlayer",
        "fields": {
            "IsGame": True,
            "Catalogue": CATALOGUE,
            # The rig's figure and the gun it carries (seen from the back camera), the bullet
            # the bullet camera follows (each flight copies it) and the scope overlay.
            "GunParts": [ref(f"{rig}/showCase"), ref(f"{rig}/gun")],
            "BulletParts": [ref(f"{rig}/slowMoBullet")],
            "OutfitParts": [ref(rig)],
            "ScopeImage": ref(f"{rig}/scopeOverlay", "Image"),
            "gameAnalyticsHandler": ref("gameAnalytics", "GameAnalyticsHandler"),
        }}]}]
    # The pack's gun and bullet on show in front of the back camera while the popup is up.
    objs.append({"id": "tryPackDisplay", "name": "TryPackDisplay", "parent": f"{rig}/backCamera",
                 "active": False, "position": [0.0, 0.0, 1.3], "rotation": [0, 0, 0]})
    objs.append({"id": "tryPackGun", "name": "TryPackGun", "parent": "tryPackDisplay",
                 "position": [0, 0.06, 0], "rotation": [10, 70, 0], "components": [
                     mesh_renderer("GunMetal", "composite", PACK_GUN_PARTS)]})
    objs.append({"id": "tryPackBullet", "name": "TryPackBullet", "parent": "tryPackDisplay",
                 "position": [0.42, -0.12, 0], "rotation": [0, 0, -20], "components": [
                     mesh_renderer("BulletBrass", "composite", PACK_BULLET_PARTS)]})
    for i, _ in enumerate(packs):
        glow = PACK_EFFECTS[i % len(PACK_EFFECTS)]
        objs.append({"id": f"tryPackEffect{i}", "name": f"PackEffect_{i}",
                     "parent": "tryPackDisplay", "active": False, "position": [-0.05, 0.1, 0],
                     "components": [mesh_renderer(glow, "composite", [
                         {"shape": "sphere", "position": [0, 0, 0], "scale": [0.05, 0.05, 0.05],
                          "material": glow},
                         {"shape": "sphere", "position": [0.06, 0.03, 0], "scale": [0.03, 0.03, 0.03],
                          "material": glow}], shadows=False)]})
    popup = "tryPackPopup"
    objs.append(ui(popup, "InGameTryPacks", canvas, [image("panel_backdrop", color=[0, 0, 0, 0.3]), {
        "type": "TryWeaponAndBulletScript",
        "fields": {
            "Catalogue": CATALOGUE,
            "PackDatas": [{"Gunparticles": ref(f"tryPackEffect{i}")} for i in range(len(packs))],
            "GunsParts": [ref("tryPackGun")],
            "BulletParts": [ref("tryPackBullet")],
            "gameAnalyticsHandler": ref("gameAnalytics", "GameAnalyticsHandler"),
            "Display": ref("tryPackDisplay"),
        }}], active=False, size=[1280, 720]))
    # A title card above and the answers below; between them the pack itself shows in the world.
    objs.append(ui("tryPackPanel", "Panel", popup, size=[1280, 720]))
    objs.append(ui("tryPackCard", "TitleCard", "tryPackPanel", [image("panel_try_pack")],
                   pos=[0, 250], size=[720, 150]))
    objs.append(ui("tryPackTitle", "Title", "tryPackCard", [text("TRY PACK", 44)],
                   pos=[0, 28], size=[600, 60]))
    objs.append(ui("tryPackInfo", "Info", "tryPackCard",
                   [text("Watch a video and play this mission with the pack's gun and bullets",
                         22)], pos=[0, -32], size=[680, 50]))
    objs.append(ui("tryPackClaim", "ClaimButton", "tryPackPanel", [
        image("btn_video"), button(call(popup, "TryWeaponAndBulletScript", "ShowVideo"))],
        pos=[0, -200], size=[300, 80]))
    objs.append(ui("tryPackClaimText", "Text", "tryPackClaim", [text("TRY IT", 30)],
                   size=[300, 80]))
    objs.append(ui("tryPackNo", "NoThanksButton", "tryPackPanel", [
        image("btn_small"), button(call(popup, "TryWeaponAndBulletScript", "NoThanks"))],
        pos=[0, -290], size=[220, 50]))
    objs.append(ui("tryPackNoText", "Text", "tryPackNo", [text("No thanks", 22)], size=[220, 50]))
    return objs
