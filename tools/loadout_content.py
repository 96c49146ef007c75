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
            # The rig's gun in the scope view, the bullet the bullet camera follows (each flight
            # copies it), the body seen from the back camera and the scope overlay.
            "GunParts": [ref(f"{rig}/gun")],
            "BulletParts": [ref(f"{rig}/slowMoBullet")],
            "OutfitParts": [ref(f"{rig}/body")],
            "ScopeImage": ref(f"{rig}/scopeOverlay", "Image"),
            "gameAnalyticsHandler": ref("gameAnalytics", "GameAnalyticsHandler"),
        }}]}]
    # The pack's gun and bullet on show, in front of the popup.
    objs.append({"id": "tryPackDisplay", "name": "TryPackDisplay", "position": [0, -50, 0]})
    objs.append({"id": "tryPackGun", "name": "TryPackGun", "parent": "tryPackDisplay",
                 "position": [0, 0.1, 2]})
    objs.append({"id": "tryPackBullet", "name": "TryPackBullet", "parent": "tryPackDisplay",
                 "position": [0.5, -0.2, 2]})
    for i, _ in enumerate(packs):
        objs.append({"id": f"tryPackEffect{i}", "name": f"PackEffect_{i}",
                     "parent": "tryPackDisplay", "active": False, "position": [0, 0.1, 2]})
    popup = "tryPackPopup"
    objs.append(ui(popup, "InGameTryPacks", canvas, [image("panel_backdrop", color=[0, 0, 0, 0.6]), {
        "type": "TryWeaponAndBulletScript",
        "fields": {
            "Catalogue": CATALOGUE,
            "PackDatas": [{"Gunparticles": ref(f"tryPackEffect{i}")} for i in range(len(packs))],
            "GunsParts": [ref("tryPackGun")],
            "BulletParts": [ref("tryPackBullet")],
            "gameAnalyticsHandler": ref("gameAnalytics", "GameAnalyticsHandler"),
        }}], active=False, size=[1280, 720]))
    objs.append(ui("tryPackPanel", "Panel", popup, [image("panel_try_pack")], size=[700, 460]))
    objs.append(ui("tryPackTitle", "Title", "tryPackPanel", [text("TRY PACK", 44)],
                   pos=[0, 180], size=[600, 70]))
    objs.append(ui("tryPackInfo", "Info", "tryPackPanel",
                   [text("Watch a video and play this mission with a gun and bullets of the pack",
                         22)], pos=[0, 110], size=[620, 60]))
    objs.append(ui("tryPackClaim", "ClaimButton", "tryPackPanel", [
        image("btn_video"), button(call(popup, "TryWeaponAndBulletScript", "ShowVideo"))],
        pos=[0, -120], size=[300, 80]))
    objs.append(ui("tryPackClaimText", "Text", "tryPackClaim", [text("TRY IT", 30)],
                   size=[300, 80]))
    objs.append(ui("tryPackNo", "NoThanksButton", "tryPackPanel", [
        image("btn_small"), button(call(popup, "TryWeaponAndBulletScript", "NoThanks"))],
        pos=[0, -200], size=[220, 50]))
    objs.append(ui("tryPackNoText", "Text", "tryPackNo", [text("No thanks", 22)], size=[220, 50]))
    return objs
