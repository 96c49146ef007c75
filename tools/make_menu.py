#!/usr/bin/env python3
"""Generates the main-menu scene from the loadout catalogue.

Writes:
  content/scenes/main_menu.json        the lobby (character, lobby gun and bullet, camera and
                                       its four framings), the menu coordinator, the shop and its
                                       try-and-unlock videos, and every screen: header, main
                                       screen, level selection, the outfit, gun and bullet
                                       screens, settings and the daily-reward dialogue
  content/templates/LevelButton.json   the button the level list copies for each level
  content/templates/ChestAndKeyManager.json, ChestAndKeyButton.json
                                       the chest-and-key bonus of the first scene (key bar,
                                       new key, chest popup) and the chest its popup copies
  content/sprites/menu.json            the menu's button, panel, item-icon and scope sprites

Reads content/catalogues/loadout.json, the table the mission generator reads too
(tools/loadout_content.py): one item button per outfit, gun and bullet, in catalogue order;
and content/materials/loadout.json for the colours of the item icons.

Design:
  * Screens are full-screen rectangles without a picture of their own, so only their buttons
    take touches; popups (settings, daily reward) bring a backdrop that blocks what is below.
  * Buttons switch screens by their scene bindings (SetActive on the screens, the lobby camera's
    framing, a click sound); the shop's back buttons return the preview to the equipped item.
  * A gun's or bullet's try-or-unlock video button sits on its buy button, so it shows exactly
    while a locked item is previewed.

Usage: tools/make_menu.py [repo_root]   (default: the repository holding this script)
"""

import json
import sys
from pathlib import Path

import rewards_content
from loadout_content import (CATALOGUE, button, call, image, load_catalogue, ref,
                             sensitivity_slider, show, text, ui)

WHITE = [1, 1, 1, 1]
GOLD = [1, 0.84, 0.2, 1]
GREY = [0.55, 0.55, 0.6, 1]

ACCESSORIES = ["GasMask", "FaceMask", "Glasses", "MaskSquare", "MaskCircle", "MaskTriangle",
               "JokerMask", "LipsMask", "SkullMask", "SmileSkullMask"]

MENU = "menu"
SHOP = "loadout"
CAMERA = "lobbyCamera"


def click_sound(name="ScreenChange"):
    return call("audioManager", "Audio_Manager", "ClickSound", string=name)


def camera(framing):
    return call(CAMERA, "CameraFocusScripts", framing)


def shop_call(method, **arg):
    return call(SHOP, "LoadOutForHumanPlayer", method, **arg)


def label_button(oid, name, parent, label, calls, pos, size, sprite="btn_small", font=26):
    return [ui(oid, name, parent, [image(sprite), button(*calls)], pos=pos, size=size),
            ui(oid + "Text", "Text", oid, [text(label, font)], size=size)]


# ---------------------------------------------------------------------------------------------
# The lobby


def mesh(material, shape="box", parts=None, shadows=True):
    fields = {"material": material, "shape": shape}
    if parts:
        fields["parts"] = parts
    if not shadows:
        fields["castShadows"] = False
    return {"type": "MeshRenderer", "fields": fields}


def part(shape, position, scale, material, rotation=None):
    p = {"shape": shape, "position": position, "scale": scale, "material": material}
    if rotation:
        p["rotation"] = rotation
    return p


# The face accessories, worn over the head of a figure facing +z (head centre near y 1.66).
ACCESSORY_PARTS = {
    "GasMask": [part("box", [0, 1.6, 0.1], [0.16, 0.12, 0.1], "MaskBlack"),
                part("cylinder", [0.08, 1.56, 0.15], [0.07, 0.04, 0.07], "GunMetal", [90, 0, 30]),
                part("cylinder", [-0.08, 1.56, 0.15], [0.07, 0.04, 0.07], "GunMetal", [90, 0, -30]),
                part("sphere", [0.045, 1.68, 0.115], [0.05, 0.05, 0.02], "LensDark"),
                part("sphere", [-0.045, 1.68, 0.115], [0.05, 0.05, 0.02], "LensDark")],
    "FaceMask": [part("box", [0, 1.6, 0.105], [0.2, 0.1, 0.04], "MaskBlack")],
    "Glasses": [part("sphere", [0.045, 1.69, 0.12], [0.055, 0.045, 0.02], "LensDark"),
                part("sphere", [-0.045, 1.69, 0.12], [0.055, 0.045, 0.02], "LensDark"),
                part("box", [0, 1.695, 0.125], [0.04, 0.01, 0.01], "GunMetal")],
    "MaskSquare": [part("box", [0, 1.66, 0.12], [0.2, 0.22, 0.03], "MaskWhite"),
                   part("box", [0, 1.69, 0.136], [0.12, 0.02, 0.01], "MaskBlack")],
    "MaskCircle": [part("sphere", [0, 1.66, 0.11], [0.22, 0.22, 0.05], "MaskWhite"),
                   part("sphere", [0, 1.66, 0.135], [0.05, 0.05, 0.01], "MaskBlack")],
    "MaskTriangle": [part("cone", [0, 1.64, 0.12], [0.24, 0.26, 0.03], "MaskRed",
                          [0, 0, 0])],
    "JokerMask": [part("box", [0, 1.66, 0.115], [0.21, 0.23, 0.03], "MaskWhite"),
                  part("box", [0, 1.6, 0.132], [0.12, 0.03, 0.01], "MaskRed"),
                  part("sphere", [0.05, 1.7, 0.132], [0.04, 0.05, 0.01], "MaskGreen"),
                  part("sphere", [-0.05, 1.7, 0.132], [0.04, 0.05, 0.01], "MaskGreen")],
    "LipsMask": [part("box", [0, 1.6, 0.118], [0.1, 0.035, 0.02], "MaskRed")],
    "SkullMask": [part("sphere", [0, 1.67, 0.06], [0.25, 0.28, 0.24], "MaskWhite"),
                  part("sphere", [0.05, 1.69, 0.175], [0.06, 0.06, 0.02], "MaskBlack"),
                  part("sphere", [-0.05, 1.69, 0.175], [0.06, 0.06, 0.02], "MaskBlack")],
    "SmileSkullMask": [part("sphere", [0, 1.67, 0.06], [0.25, 0.28, 0.24], "MaskWhite"),
                       part("sphere", [0.05, 1.69, 0.175], [0.06, 0.06, 0.02], "MaskBlack"),
                       part("sphere", [-0.05, 1.69, 0.175], [0.06, 0.06, 0.02], "MaskBlack"),
                       part("box", [0, 1.6, 0.17], [0.1, 0.02, 0.01], "MaskBlack")],
}

# The lobby gun, along its own +z; the parts in the gun's material follow the equipped gun.
LOBBY_GUN = "GunScout"
LOBBY_GUN_PARTS = [
    part("box", [0, 0, 0], [0.07, 0.1, 0.5], LOBBY_GUN),
    part("cylinder", [0, 0.02, 0.5], [0.035, 0.3, 0.035], "GunMetal", [90, 0, 0]),
    part("cylinder", [0, 0.1, 0.05], [0.06, 0.17, 0.06], LOBBY_GUN, [90, 0, 0]),
    part("sphere", [0, 0.1, 0.22], [0.07, 0.07, 0.02], "ScopeGlass"),
    part("box", [0, -0.04, -0.38], [0.06, 0.14, 0.3], LOBBY_GUN),
    part("box", [0, -0.1, 0.05], [0.04, 0.12, 0.06], "GunMetal"),
]
LOBBY_BULLET = "BulletFullMetal"
GUN_EFFECTS = ["EffectSpark", "EffectFrost", "EffectVenom", "EffectEmber"]


def lobby_objects():
    o = [{"id": "lobby", "name": "Lobby"},
         {"id": "lobbyLight", "name": "Light", "parent": "lobby", "components": [
             {"type": "SceneLighting", "fields": {
                 "sunDirection": [-0.35, -0.75, 0.55], "sunColor": [1, 0.95, 0.88, 1],
                 "sunIntensity": 1.1, "ambientSky": [0.42, 0.48, 0.6, 1],
                 "ambientGround": [0.25, 0.22, 0.2, 1], "skyTop": [0.05, 0.07, 0.12, 1],
                 "skyHorizon": [0.16, 0.2, 0.28, 1], "fogColor": [0.1, 0.12, 0.17, 1],
                 "fogStart": 14, "fogEnd": 40}}]},
         {"id": "lobbyFloor", "name": "Floor", "parent": "lobby",
          "components": [mesh("LobbyFloor", "plane", shadows=False)]},
         {"id": "lobbyWall", "name": "BackWall", "parent": "lobby", "position": [0, 2.5, 3],
          "scale": [14, 5, 0.3], "components": [mesh("LobbyWall")]}]
    for i, x in enumerate((-3.2, 3.2)):
        o.append({"id": f"lobbyStrip{i}", "name": f"LightStrip_{i}", "parent": "lobby",
                  "position": [x, 2.4, 2.8], "scale": [0.12, 3.6, 0.05],
                  "components": [mesh("LobbyLightStrip", shadows=False)]})
    o.append({"id": "lobbyStage", "name": "Stage", "parent": "lobby", "position": [0, 0.04, 0],
              "scale": [1.7, 0.04, 1.7], "components": [mesh("LobbyStage", "cylinder")]})
    # The character faces the camera (down -z); the shop dresses its figure.
    o.append({"id": "character", "name": "Character", "parent": "lobby",
              "position": [0, 0.08, 0], "rotation": [0, 180, 0], "components": [
                  {"type": "FigureRenderer", "fields": {
                      "material": "OutfitRecruit", "skinMaterial": "SkinTan",
                      "gearMaterial": "Gear", "pose": "stand"}}]})
    for acc in ACCESSORIES:
        o.append({"id": f"acc{acc}", "name": acc, "parent": "character", "active": False,
                  "components": [mesh("MaskWhite", "composite", ACCESSORY_PARTS[acc])]})
    # The lobby gun on its stand, to the character's side, and the bullet on the other.
    o.append({"id": "gunStand", "name": "GunStand", "parent": "lobby",
              "position": [1.05, 0.58, -0.2], "components": [mesh("LobbyStage", "composite", [
                  part("cylinder", [0, 0, 0], [0.05, 0.55, 0.05], "GunMetal"),
                  part("box", [0, 0.56, 0], [0.22, 0.03, 0.12], "LobbyStage"),
                  part("cylinder", [0, -0.56, 0], [0.3, 0.02, 0.3], "LobbyStage")])]})
    o.append({"id": "lobbyGun", "name": "LobbyGun", "parent": "lobby",
              "position": [1.05, 1.27, -0.2], "rotation": [0, 90, 0],
              "components": [mesh(LOBBY_GUN, "composite", LOBBY_GUN_PARTS)]})
    for i, material in enumerate(GUN_EFFECTS):
        o.append({"id": f"gunEffect{i}", "name": f"GunEffect_{i}", "parent": "lobbyGun",
                  "active": False, "position": [0, 0.02, 0.7], "components": [
                      mesh(material, "composite",
                           [part("sphere", [0, 0, 0], [0.07, 0.07, 0.07], material),
                            part("sphere", [0.06, 0.04, 0.05], [0.035, 0.035, 0.035], material),
                            part("sphere", [-0.05, -0.03, 0.09], [0.03, 0.03, 0.03], material)],
                           shadows=False)]})
    o.append({"id": "bulletStand", "name": "BulletStand", "parent": "lobby",
              "position": [-0.9, 0.46, -0.4], "components": [mesh("LobbyStage", "composite", [
                  part("cylinder", [0, 0, 0], [0.04, 0.45, 0.04], "GunMetal"),
                  part("cylinder", [0, 0.46, 0], [0.16, 0.02, 0.16], "LobbyStage"),
                  part("cylinder", [0, -0.44, 0], [0.26, 0.02, 0.26], "LobbyStage")])]})
    o.append({"id": "lobbyBullet", "name": "LobbyBullet", "parent": "lobby",
              "position": [-0.9, 0.93, -0.4], "components": [
                  mesh(LOBBY_BULLET, "composite",
                       [part("cylinder", [0, 0.06, 0], [0.05, 0.06, 0.05], LOBBY_BULLET),
                        part("cone", [0, 0.16, 0], [0.05, 0.08, 0.05], LOBBY_BULLET),
                        part("cylinder", [0, 0.0, 0], [0.055, 0.006, 0.055], "BulletTip")])]})
    # The camera's four framings: where it goes and what it looks at.
    o.append({"id": "focus", "name": "CameraFocus"})
    for fid, pos in (("Normal", [0, 1.45, -4.2]), ("Body", [0.05, 1.4, -2.4]),
                     ("Gun", [1.22, 1.42, -1.75]), ("Bullet", [-0.85, 1.06, -1.05])):
        o.append({"id": f"focus{fid}", "name": f"{fid}Foucs", "parent": "focus", "position": pos})
    for fid, pos in (("Normal", [0, 1.05, 0]), ("Body", [0, 1.12, 0]),
                     ("Gun", [1.25, 1.27, -0.2]), ("Bullet", [-0.9, 1.04, -0.4])):
        o.append({"id": f"look{fid}", "name": f"{fid}FoucsPoints", "parent": "focus",
                  "position": pos})
    o.append({"id": CAMERA, "name": "LobbyCamera", "position": [0, 1.45, -4.2], "components": [
        {"type": "Camera", "fields": {"fieldOfView": 50.0, "depth": 0.0}},
        {"type": "AudioListener"},
        {"type": "CameraFocusScripts", "fields": {
            "VDelay": 0.01, "LDelay": 4.0,
            **{f"{f}Foucs": ref(f"focus{f}") for f in ("Normal", "Body", "Gun", "Bullet")},
            **{f"{f}FoucsPoints": ref(f"look{f}") for f in ("Normal", "Body", "Gun", "Bullet")},
        }}]})
    return o


# ---------------------------------------------------------------------------------------------
# Screens


def header():
    o = [ui("header", "Header", "menuCanvas", pos=[0, 320], size=[1280, 80])]
    o.append(ui("headerBar", "Bar", "header", [image("bar_header", blocks=False)],
                size=[1280, 80]))
    o.append(ui("goldIcon", "GoldIcon", "header", [image("icon_gold", blocks=False)],
                pos=[420, 0], size=[50, 50]))
    o.append(ui("goldText", "GoldText", "header", [text("0", 32, GOLD)], pos=[505, 0],
                size=[130, 50]))
    o += label_button("freeCoinsBtn", "FreeCoinsButton", "header", "+1000 FREE",
                      [call(MENU, "MainMenuManager_script", "ShowRewardedVideo",
                            string="MenuCanvas/CoinBurst")],
                      pos=[-520, 0], size=[220, 60], sprite="btn_free_coins", font=24)
    o.append(ui("settingsBtn", "SettingsButton", "header", [
        image("btn_settings"), button(show("settingsPanel"))],
        pos=[600, 0], size=[60, 60]))
    return o


def main_screen():
    s = "mainScreen"
    o = [ui(s, "MainScreen", "menuCanvas", size=[1280, 720])]
    o.append(ui("title", "Title", s, [text("SNIPER", 64, WHITE)], pos=[0, 230], size=[600, 90]))
    o.append(ui("playBtn", "PlayButton", s, [
        image("btn_menu_play"),
        button(show("levelScreen"), show(s, False), click_sound(),
               call("levelScreen", "LevelSelectionScript", "CheckSkipLevelSelectionScreen"))],
        pos=[0, -250], size=[320, 100]))
    o.append(ui("playBtnText", "Text", "playBtn", [text("PLAY", 44)], size=[320, 100]))
    for bid, name, label, screen, framing, y in (
            ("outfitsBtn", "OutfitsButton", "OUTFITS", "outfitScreen", "ChangeToBody", 120),
            ("gunsBtn", "GunsButton", "GUNS", "gunScreen", "ChangeToGun", 20),
            ("bulletsBtn", "BulletsButton", "BULLETS", "bulletScreen", "ChangeToBullet", -80)):
        o += label_button(bid, name, s, label,
                          [show(screen), show(s, False), camera(framing), click_sound()],
                          pos=[-500, y], size=[220, 80], sprite="btn_shop", font=30)
    o += label_button("dailyBtn", "DailyRewardButton", s, "DAILY",
                      [call(MENU, "MainMenuManager_script", "OpenDailyRewardDialogue")],
                      pos=[500, 120], size=[200, 80], sprite="btn_daily", font=30)
    for bid, name, label, method, y in (("privacyBtn", "PrivacyButton", "Privacy", "OnPrivacyPolicy", -20),
                                        ("rateBtn", "RateUsButton", "Rate us", "OnRateUs", -90),
                                        ("moreGamesBtn", "MoreGamesButton", "More games",
                                         "OnMoreGames", -160),
                                        ("exitBtn", "ExitButton", "Exit", "ExitGame", -250)):
        o += label_button(bid, name, s, label, [call(MENU, "MainMenuManager_script", method)],
                          pos=[500, y], size=[200, 56],
                          sprite="btn_exit" if method == "ExitGame" else "btn_link")
    return o


def level_button_template():
    """The button the level list copies; its references point inside each copy."""
    return {"objects": [
        {"id": "button", "name": "LevelButton", "components": [
            {"type": "RectTransform", "fields": {"sizeDelta": [260, 100]}},
            {"type": "Image", "fields": {"sprite": "level_locked"}},
            {"type": "AnimationPlayer", "fields": {"clip": "Pulse", "playAutomatically": False}},
            {"type": "LevelButton", "fields": {
                "_animation": ref("button", "AnimationPlayer"),
                "LockImage": ref("lock"), "SelectedImage": ref("selected"),
                "LevelImage": ref("button", "Image"),
                "LevelText": ref("label", "Text"), "LevelNoText": ref("number", "Text"),
                "LockedColor": GREY}}]},
        {"id": "selected", "name": "Selected", "parent": "button", "active": False, "components": [
            {"type": "RectTransform", "fields": {"sizeDelta": [270, 110]}},
            {"type": "Image", "fields": {"sprite": "level_frame", "raycastTarget": False}}]},
        {"id": "label", "name": "LevelText", "parent": "button", "components": [
            {"type": "RectTransform", "fields": {"anchoredPosition": [-55, 0],
                                                 "sizeDelta": [120, 50]}},
            {"type": "Text", "fields": {"text": "LEVEL", "fontSize": 26, "alignment": 4,
                                        "raycastTarget": False}}]},
        {"id": "number", "name": "LevelNoText", "parent": "button", "components": [
            {"type": "RectTransform", "fields": {"anchoredPosition": [55, 0],
                                                 "sizeDelta": [90, 60]}},
            {"type": "Text", "fields": {"text": "00", "fontSize": 40, "alignment": 4,
                                        "raycastTarget": False}}]},
        {"id": "lock", "name": "Lock", "parent": "button", "components": [
            {"type": "RectTransform", "fields": {"anchoredPosition": [110, 32],
                                                 "sizeDelta": [36, 36]}},
            {"type": "Image", "fields": {"sprite": "icon_lock", "raycastTarget": False}}]},
    ]}


def level_screen():
    s = "levelScreen"
    o = [ui(s, "LevelSelectionScreen", "menuCanvas", [{
        "type": "LevelSelectionScript",
        "fields": {
            "PlayBtn": ref("levelPlayBtn", "Button"),
            "levelButton": {"template": "LevelButton"},
            "LevelButtonParent": ref("levelGrid", "RectTransform"),
            "scrollRect": ref("levelScroll", "ScrollRect"),
            "SelectedSprite": "level_current", "UnlockedSprite": "level_passed",
            "LockedSprite": "level_locked",
            "gameAnalyticsHandler": ref("gameAnalytics", "GameAnalyticsHandler"),
        }}], active=False, size=[1280, 720])]
    o.append(ui("levelPanel", "Panel", s, [image("panel_levels", blocks=False)], pos=[0, -30],
                size=[720, 560]))
    o.append(ui("levelTitle", "Title", s, [text("SELECT LEVEL", 40)], pos=[0, 210],
                size=[600, 60]))
    o.append(ui("levelScroll", "LevelScroll", s, [
        {"type": "ScrollRect", "fields": {"content": ref("levelGrid", "RectTransform"),
                                          "viewport": ref("levelViewport", "RectTransform"),
                                          "horizontal": False, "vertical": True,
                                          "movementType": 2}}], pos=[0, -10], size=[600, 380]))
    o.append(ui("levelViewport", "Viewport", "levelScroll", [
        {"type": "RectMask2D"}, image("panel_scroll", color=[1, 1, 1, 0.05])], size=[600, 380]))
    grid = ui("levelGrid", "Content", "levelViewport", [
        {"type": "GridLayoutGroup", "fields": {"cellSize": [260, 100], "spacing": [20, 20],
                                               "constraint": 1, "constraintCount": 2,
                                               "childAlignment": 1,
                                               "padding": {"top": 10, "bottom": 10}}},
        {"type": "ContentSizeFitter", "fields": {"verticalFit": 2}}], size=[600, 380])
    grid["components"][0]["fields"].update(
        {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 380]})
    o.append(grid)
    o.append(ui("levelPlayBtn", "PlayButton", s, [image("btn_menu_play"), {"type": "Button"}],
                pos=[0, -250], size=[260, 80]))
    o.append(ui("levelPlayBtnText", "Text", "levelPlayBtn", [text("PLAY", 38)], size=[260, 80]))
    o += label_button("levelBackBtn", "BackButton", s, "Back",
                      [show("mainScreen"), show(s, False), click_sound()],
                      pos=[-300, -250], size=[160, 64], sprite="btn_back")
    o += label_button("moreBulletsBtn", "MoreBulletsButton", s, "+3 BULLETS",
                      [call(SHOP, "UnlockAndTryScript", "ShowVideoMoreBullets")],
                      pos=[300, -250], size=[200, 64], sprite="btn_video", font=24)
    o.append(ui("moreBulletsTxt", "MoreBulletsText", s,
                [text("+3 bullets in your next mission!", 28, GOLD)], active=False,
                pos=[0, -190], size=[600, 44]))
    return o


def item_screen(kind, items, buttons_of, title):
    """The outfit, gun or bullet screen: arrows, the item list, buy (and play) and video."""
    K = {"outfit": "Outfit", "gun": "Gun", "bullet": "Bullet"}[kind]
    s = f"{kind}Screen"
    goto = {"outfit": "GotoSuit", "gun": "GotoGun", "bullet": "GotoBullet"}[kind]
    change = f"Change{K}"
    state_field = {"outfit": "Outfitis", "gun": "Gunis", "bullet": "Bulletis"}[kind]
    lists = {"outfit": ("OutfitLockedObjs", "OutfitUnLockedObjs", "OutfitSelectedObjs"),
             "gun": ("GunLockedObjs", "GunUnLockedObjs", "GunSelectedObjs"),
             "bullet": ("BulletLockedObjs", "BulletUnLockedObjs", "BulletSelectedObjs")}[kind]
    o = [ui(s, f"{K}Screen", "menuCanvas", active=False, size=[1280, 720])]
    o.append(ui(f"{kind}Title", "Title", s, [text(title, 44)], pos=[0, 240], size=[600, 60]))
    for bid, name, sprite, step, x in ((f"{kind}PrevBtn", "PreviousButton", "arrow_left", -1, -580),
                                       (f"{kind}NextBtn", "NextButton", "arrow_right", 1, 580)):
        o.append(ui(bid, name, s, [image(sprite), button(shop_call(goto, int=step),
                                                         click_sound())],
                    pos=[x, -220], size=[90, 90]))
    scroll, view, content = f"{kind}Scroll", f"{kind}Viewport", f"{kind}List"
    o.append(ui(scroll, f"{K}Scroll", s, [
        {"type": "ScrollRect", "fields": {"content": ref(content, "RectTransform"),
                                          "viewport": ref(view, "RectTransform"),
                                          "horizontal": True, "vertical": False,
                                          "movementType": 2}}], pos=[0, -220], size=[1000, 150]))
    o.append(ui(view, "Viewport", scroll, [{"type": "RectMask2D"},
                                           image("panel_scroll", color=[1, 1, 1, 0.05])],
                size=[1000, 150]))
    lst = ui(content, "Content", view, [
        {"type": "HorizontalLayoutGroup", "fields": {"spacing": 16, "childAlignment": 3,
                                                     "padding": {"left": 12, "right": 12}}},
        {"type": "ContentSizeFitter", "fields": {"horizontalFit": 2}}], size=[1000, 150])
    lst["components"][0]["fields"].update(
        {"anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5], "sizeDelta": [1000, 0]})
    o.append(lst)
    for i, item in enumerate(items):
        b = f"{kind}Btn{i}"
        daily = buttons_of(item) == "DailyRewardPurchase"
        o.append(ui(b, f"{K}Btn_{i}", content, [
            image(f"icon_{kind}_{i}"),
            button(shop_call(change, int=i), click_sound()),
            {"type": f"{K}BtnData", "fields": {
                state_field: 0, "IsIAP": 1 if daily else 0,
                lists[0]: [ref(f"{b}Locked")], lists[1]: [ref(f"{b}Unlocked")],
                lists[2]: [ref(f"{b}Selected")]}}], size=[120, 120]))
        o.append(ui(f"{b}Selected", "Selected", b, [image("item_frame", blocks=False)],
                    active=False, size=[130, 130]))
        o.append(ui(f"{b}Name", "Name", b, [text(item["name"], 16)], pos=[0, 48],
                    size=[120, 24]))
        o.append(ui(f"{b}Locked", "Locked", b, active=False, size=[120, 120]))
        o.append(ui(f"{b}Lock", "Lock", f"{b}Locked", [image("icon_lock", blocks=False)],
                    pos=[36, 10], size=[36, 36]))
        price = "Daily" if daily else str(item["Price"])
        o.append(ui(f"{b}Price", "Price", f"{b}Locked", [text(price, 20, GOLD)], pos=[0, -44],
                    size=[120, 28]))
        o.append(ui(f"{b}Unlocked", "Unlocked", b, active=False, size=[120, 120]))
        o.append(ui(f"{b}Owned", "Owned", f"{b}Unlocked", [image("icon_owned", blocks=False)],
                    pos=[40, -40], size=[28, 28]))
    # Buy, its currency icons and price, and (guns, bullets) the video that tries or unlocks.
    buy = f"{kind}BuyBtn"
    o.append(ui(buy, "BuyButton", s, [image("btn_buy"), button(shop_call(f"OnBuy{K}Btn"),
                                                                click_sound("BuyBtnSound"))],
                active=False, pos=[440, 40], size=[240, 80]))
    o.append(ui(f"{buy}Gold", "GoldIcon", buy, [image("icon_gold", blocks=False)],
                pos=[-80, 0], size=[40, 40]))
    o.append(ui(f"{buy}Dollar", "DollarIcon", buy, [image("icon_dollar", blocks=False)],
                active=False, pos=[-80, 0], size=[40, 40]))
    o.append(ui(f"{buy}Price", "PriceText", buy, [text("BUY", 30, GOLD)], pos=[20, 0],
                size=[150, 60]))
    video = f"{kind}VideoBtn"
    if kind == "outfit":
        o.append(ui(video, "VideoButton", buy, [
            image("btn_video"), button(call(SHOP, "UnlockAndTryScript", "ShowVideo_OutFit"))],
            pos=[0, -100], size=[240, 70]))
        o.append(ui(f"{video}Text", "Text", video, [text("Unlock by video", 22)],
                    size=[240, 70]))
    else:
        o.append(ui(video, "VideoButton", buy, [
            image("btn_video"),
            button(call(SHOP, "UnlockAndTryScript", f"ShowVideo_{K}"))],
            pos=[0, -100], size=[240, 80]))
        o.append(ui(f"{video}Text", "Text", video, [text("Try", 22)], size=[240, 80]))
        o += label_button(f"{kind}PlayBtn", "PlayButton", s, "PLAY",
                          [show("levelScreen"), show(s, False), camera("ChangeToNormal"),
                           click_sound()], pos=[440, 40], size=[240, 80], sprite="btn_menu_play",
                          font=34)
    o.append(ui(f"{kind}BuyEffect", "BuyEffect", s, [image("effect_buy", blocks=False)],
                active=False, pos=[0, 40], size=[400, 400]))
    o += label_button(f"{kind}BackBtn", "BackButton", s, "Back",
                      [shop_call(f"{K}BackBtnCheck"), show("mainScreen"), show(s, False),
                       camera("ChangeToNormal"), click_sound()],
                      pos=[-560, 240], size=[140, 60], sprite="btn_back")
    return o


def settings_panel():
    p = "settingsPanel"
    o = [ui(p, "SettingsPanel", "menuCanvas", [
        image("panel_backdrop", color=[0, 0, 0, 0.6]),
        {"type": "ScreenPopSound_Script", "fields": {"SoundVal": "ScreenPop"}},
        {"type": "Settings_Script", "fields": {
            "BtnMusic": ref("musicBtn", "Button"), "BtnSound": ref("soundBtn", "Button"),
            "BtnVibration": ref("vibrationBtn", "Button"),
            "SliderSessitivty": ref("sensSlider", "Slider"),
            "OnImg": "toggle_on", "OffImg": "toggle_off", "MinSensitvityValue": 0.2}}],
        active=False, size=[1280, 720])]
    o.append(ui("settingsBox", "Panel", p, [image("panel_settings")], size=[640, 460]))
    o.append(ui("settingsTitle", "Title", "settingsBox", [text("SETTINGS", 40)], pos=[0, 180],
                size=[400, 60]))
    for bid, name, label, method, x in (("musicBtn", "MusicButton", "Music", "OnBtnMusic", -180),
                                        ("soundBtn", "SoundButton", "Sound", "OnBtnSound", 0),
                                        ("vibrationBtn", "VibrationButton", "Vibration",
                                         "OnBtnVibration", 180)):
        o.append(ui(bid, name, "settingsBox", [
            image("toggle_on"), button(call(p, "Settings_Script", method), click_sound())],
            pos=[x, 60], size=[110, 110]))
        o.append(ui(bid + "Label", "Label", "settingsBox", [text(label, 24)], pos=[x, -20],
                    size=[160, 36]))
    o += sensitivity_slider(("sensLabel", "sensSlider", "sensFill", "sensHandle", "sensValue"),
                            "settingsBox", p, -90, -140)
    o.append(ui("settingsClose", "CloseButton", "settingsBox", [
        image("btn_close"), button(show(p, False), click_sound())], pos=[280, 190],
        size=[56, 56]))
    return o


def menu_canvas(catalogue):
    o = [{"id": "menuCanvas", "name": "MenuCanvas",
          "components": [{"type": "Canvas", "fields": {"sortingOrder": 0, "screenMatchMode": 1}}]}]
    o += main_screen()
    o += level_screen()
    o += item_screen("outfit", catalogue["outfits"], lambda it: it.get("IsIAP"), "OUTFITS")
    o += item_screen("gun", catalogue["guns"], lambda it: it.get("IsIAP"), "GUNS")
    o += item_screen("bullet", catalogue["bullets"], lambda it: it.get("IsIAP"), "BULLETS")
    o += header()
    o += settings_panel()
    o += rewards_content.daily_dialogue(SHOP)
    return o


# ---------------------------------------------------------------------------------------------
# The coordinator and the shop


def menu_object():
    return {"id": MENU, "name": "MainMenuManager", "components": [{
        "type": "MainMenuManager_script",
        "fields": {
            "unlockAndTryScript": ref(SHOP, "UnlockAndTryScript"),
            "cameraFocusScripts": ref(CAMERA, "CameraFocusScripts"),
            "levelSelection": ref("levelScreen", "LevelSelectionScript"),
            "MainScreenObjs": ref("mainScreen"),
            "HeaderScreenObjs": ref("header"),
            "GoldText": ref("goldText", "Text"),
            "ScreenItemsToTurnOn": [ref("levelScreen"), ref("header")],
            "ScreenItemsToTurnOff": [ref("mainScreen")],
            "ThingsToOff": [ref("mainScreen")],
            "ThingsToOn": [],
            "DailyRewardDialogue": ref("dailyRewardDialogue"),
            "dailyRewardSystem": ref(SHOP, "DailyRewardSystem"),
            "playBtns": [ref("playBtn", "Image"), ref("levelPlayBtn", "Image")],
            "normalSprite": "btn_menu_play",
            "testSprite": "btn_menu_play_test",
        }}]}


def shop_object(catalogue):
    kinds = {"outfit": catalogue["outfits"], "gun": catalogue["guns"],
             "bullet": catalogue["bullets"]}
    f = {
        "unlockAndTryScript": ref(SHOP, "UnlockAndTryScript"),
        "OutfitParts": [ref("character")],
        "MaskSquare": ref("accMaskSquare"), "MaskCircle": ref("accMaskCircle"),
        "MaskTriangle": ref("accMaskTriangle"), "JokerMask": ref("accJokerMask"),
        "LipsMask": ref("accLipsMask"), "SkullMask": ref("accSkullMask"),
        "SmileSkullMask": ref("accSmileSkullMask"),
        "GasMaskOBJ": ref("accGasMask"), "FaceMaskOBJ": ref("accFaceMask"),
        "GlassesOBJ": ref("accGlasses"),
        "GunParts": [ref("lobbyGun")],
        "BulletParts": [ref("lobbyBullet")],
        "Catalogue": CATALOGUE,
        "IsGame": False,
        "GoldText": ref("goldText", "Text"),
        "GunParticleEffects": [ref(f"gunEffect{i}") for i in range(4)],
        "gameAnalyticsHandler": ref("gameAnalytics", "GameAnalyticsHandler"),
    }
    for kind, items in kinds.items():
        K = kind.capitalize()
        f[f"All{K}Btns"] = [ref(f"{kind}Btn{i}", f"{K}BtnData") for i in range(len(items))]
        f[f"{K}BuyBtn"] = ref(f"{kind}BuyBtn")
        f[f"{K}BuyBtnDollerIcon"] = ref(f"{kind}BuyBtnDollar")
        f[f"{K}BuyBtnGoldIcon"] = ref(f"{kind}BuyBtnGold")
        f[f"{K}BuyBtnPriceText"] = ref(f"{kind}BuyBtnPrice", "Text")
        f[f"{K}BuyEffect"] = ref(f"{kind}BuyEffect")
        if kind != "outfit":
            f[f"{K}PlayBtn"] = ref(f"{kind}PlayBtn")
    lists = {"outfit": ("Outfit", "Outfit"), "gun": ("Gun", "Gun"), "bullet": ("Bullets", "Bullets")}
    for kind, (prefix, _) in lists.items():
        f[f"{prefix}contentPanel"] = ref(f"{kind}List", "RectTransform")
        f[f"{prefix}scrollRect"] = ref(f"{kind}Scroll", "ScrollRect")
        # The lists are anchored at their left edge: half the view's width brings the shown item
        # to the middle.
        f[f"{prefix}anchorpos_offset"] = -500.0
    unlock = {
        "loadOutForHumanPlayer": ref(SHOP, "LoadOutForHumanPlayer"),
        "Catalogue": CATALOGUE,
        "GunTryAndUnlockVideoButton": ref("gunVideoBtn"),
        "GunTryAndUnlockVideoText": ref("gunVideoBtnText", "Text"),
        "BulletsTryAndUnlockVideoButton": ref("bulletVideoBtn"),
        "BulletTryAndUnlockVideoText": ref("bulletVideoBtnText", "Text"),
        "AdBtnOutfit": ref("outfitVideoBtn"),
        "MoreBulletsTxt": ref("moreBulletsTxt"),
        "gameAnalyticsHandler": ref("gameAnalytics", "GameAnalyticsHandler"),
    }
    return {"id": SHOP, "name": "LoadOut", "components": [
        {"type": "LoadOutForHumanPlayer", "fields": f},
        {"type": "UnlockAndTryScript", "fields": unlock},
        rewards_content.daily_system()]}


def audio_object():
    def entry(name, clip, volume=1.0, loop=False, awake=False, kind=0):
        return {"name": name, "clip": clip, "vloume": volume, "pitch": 1.0, "loop": loop,
                "awake": awake, "AudioType": kind}
    return {"id": "audioManager", "name": "Audio_Manager", "components": [{
        "type": "Audio_Manager",
        "fields": {"NormalSoundVolume": 0.5, "NormalMusicVolume": 0.6, "Audios": [
            entry("MenuBG", "menu_music", 0.6, loop=True, awake=True, kind=1),
            entry("ScreenChange", "screen_change"),
            entry("ScreenPop", "screen_change"),
            entry("BuyBtnSound", "button_click"),
            entry("GunFire", "gun_fire"),
            entry("CoinInBank", "coin_in_bank"),
        ]}}]}


def main_menu_scene(catalogue):
    objs = [menu_object(), audio_object(),
            {"id": "gameAnalytics", "name": "GameAnalyticsHandler",
             "components": [{"type": "GameAnalyticsHandler"}]},
            shop_object(catalogue), rewards_content.key_bar_buttons()]
    objs += lobby_objects()
    objs += menu_canvas(catalogue)
    objs += coin_burst()
    objs.append({"id": "adsOverlay", "name": "AdsOverlay", "components": [{
        "type": "AdsOverlayScript",
        "fields": {"gameAnalyticsHandler": ref("gameAnalytics", "GameAnalyticsHandler")}}]})
    return {"name": "MainMenu", "objects": objs}


def coin_burst():
    """The coins of a grant: they burst out mid-screen, above every screen, and fly to the
    header's coin icon; the burst is off until a grant enables it."""
    o = [ui("coinBurst", "CoinBurst", "menuCanvas", [
        {"type": "CoinAnim", "enabled": False, "fields": {
            "upperCoinPos": ref("goldIcon"), "IsInGame": False, "RandomRangeValue": 80}}],
        size=[10, 10])]
    for i in range(10):
        o.append(ui(f"burstCoin{i}", "Coin", "coinBurst", [image("icon_gold", blocks=False)],
                    active=False, size=[44, 44]))
    return o


def write_scene_lines(path, doc):
    """One object per line: compact, still easy to diff."""
    lines = ",\n".join("    " + json.dumps(o, separators=(", ", ": ")) for o in doc["objects"])
    path.write_text('{\n  "name": ' + json.dumps(doc["name"]) + ',\n  "objects": [\n' + lines +
                    "\n  ]\n}\n")


# ---------------------------------------------------------------------------------------------
# The menu's sprites (content/sprites/menu.json)


def rounded(top, bottom, border=None, width=3, radius=0.28, icon="", icon_color=None,
            scale=0.5, shape="rounded", shadow=True, gloss=True):
    d = {"shape": shape, "radius": radius, "top": top, "bottom": bottom, "shadow": shadow,
         "gloss": gloss}
    d["border"] = border or [0, 0, 0, 0]
    d["borderWidth"] = width if border else 0
    # Always named: a sprite file entry starts from the look its name's prefix gives, icon
    # included.
    d["icon"] = icon
    if icon:
        d["iconScale"] = scale
        if icon_color:
            d["iconColor"] = icon_color
    return d


def shade(color, f):
    return [round(min(1.0, c * f), 3) for c in color[:3]] + [1]


SCOPE_RETICLES = [([0.05, 0.05, 0.05, 0.95], [0.9, 0.12, 0.1, 1]),
                  ([0.05, 0.05, 0.05, 0.95], [0.2, 0.9, 0.3, 1]),
                  ([0.1, 0.5, 0.1, 0.95], [0.95, 0.9, 0.2, 1]),
                  ([0.6, 0.1, 0.1, 0.95], [0.95, 0.95, 0.95, 1])]


def menu_sprites(catalogue, materials):
    green = ([0.45, 0.86, 0.3, 1], [0.2, 0.62, 0.16, 1], [0.08, 0.3, 0.06, 1])
    orange = ([1.0, 0.72, 0.2, 1], [0.92, 0.45, 0.08, 1], [0.45, 0.2, 0.02, 1])
    purple = ([0.62, 0.42, 0.95, 1], [0.38, 0.2, 0.75, 1], [0.18, 0.08, 0.38, 1])
    blue = ([0.35, 0.62, 0.98, 1], [0.16, 0.36, 0.82, 1], [0.06, 0.15, 0.4, 1])
    red = ([0.95, 0.35, 0.3, 1], [0.75, 0.14, 0.12, 1], [0.35, 0.05, 0.04, 1])
    grey = ([0.55, 0.57, 0.62, 1], [0.36, 0.38, 0.42, 1], [0.18, 0.19, 0.22, 1])
    gold = ([1.0, 0.86, 0.36, 1], [0.88, 0.6, 0.12, 1], [1, 1, 1, 0.9])
    clear = [0, 0, 0, 0]
    sp = {
        "bar_header": rounded([0.04, 0.06, 0.1, 0.85], [0.04, 0.06, 0.1, 0.7], shape="box",
                              shadow=False, gloss=False),
        "icon_gold": {"shape": "none", "icon": "coin", "iconScale": 0.95,
                      "iconColor": [1.0, 0.82, 0.2, 1]},
        "btn_menu_play": rounded(*green, width=4),
        "btn_menu_play_test": rounded(*orange, width=4),
        "btn_free_coins": rounded(*orange),
        "btn_settings": rounded([0.22, 0.25, 0.32, 1], [0.12, 0.14, 0.19, 1],
                                [1, 1, 1, 0.35], 2, shape="circle", icon="gear", scale=0.6),
        "btn_shop": rounded(*blue),
        "btn_daily": rounded(*orange),
        "btn_link": rounded([0.25, 0.28, 0.36, 0.95], [0.14, 0.16, 0.22, 0.95],
                            [1, 1, 1, 0.2], 2, gloss=False),
        "btn_exit": rounded(*red),
        "btn_buy": rounded(*green),
        "btn_video": rounded(*purple),
        "btn_back": rounded(*grey),
        "btn_close": rounded(*red, shape="circle", icon="close", scale=0.55),
        "toggle_on": rounded(*green, shape="circle", icon="check", scale=0.55),
        "toggle_off": rounded(*grey, shape="circle", icon="close", scale=0.5),
        "slider_track": rounded([0.1, 0.11, 0.14, 1], [0.16, 0.17, 0.2, 1], shape="pill",
                                shadow=False, gloss=False),
        "slider_fill": rounded(*green[:2], shape="pill", shadow=False),
        "slider_handle": rounded([1, 1, 1, 1], [0.82, 0.84, 0.88, 1], shape="circle"),
        "panel_scroll": rounded(clear, clear, shape="box", shadow=False, gloss=False),
        "panel_backdrop": rounded([0, 0, 0, 1], [0, 0, 0, 1], shape="box", shadow=False,
                                  gloss=False),
        "level_current": rounded(*gold, width=4, radius=0.2),
        "level_passed": rounded(*green, radius=0.2),
        "level_locked": rounded(*grey, radius=0.2, gloss=False),
        "level_frame": rounded(clear, clear, [1, 1, 1, 0.95], 4, radius=0.2, shadow=False,
                               gloss=False),
        "icon_owned": {"shape": "none", "icon": "check", "iconScale": 0.9,
                       "iconColor": [0.4, 1.0, 0.4, 1]},
        "item_frame": rounded(clear, clear, [1.0, 0.82, 0.2, 1], 5, radius=0.18, shadow=False,
                              gloss=False),
        "effect_buy": {"shape": "ring", "top": [1, 0.85, 0.3, 0.9], "bottom": [1, 0.6, 0.1, 0.6],
                       "icon": "star", "iconScale": 0.4, "iconColor": [1, 0.9, 0.4, 1]},
    }
    sp.update(rewards_content.reward_sprites(rounded, gold, clear))
    sp.update(rewards_content.chest_sprites(rounded, gold, clear))
    kinds = (("outfit", catalogue["outfits"], "OutfitMat", "star"),
             ("gun", catalogue["guns"], "GunMat", "crosshair"),
             ("bullet", catalogue["bullets"], "BulletMat", "bullet"))
    for kind, items, field, icon in kinds:
        for i, item in enumerate(items):
            color = materials.get(item[field], {}).get("color", [0.5, 0.5, 0.5, 1])
            sp[f"icon_{kind}_{i}"] = rounded(shade(color, 1.25), shade(color, 0.75),
                                             [1, 1, 1, 0.5], 2, radius=0.2, icon=icon,
                                             icon_color=[1, 1, 1, 0.9], scale=0.55)
    for i, gun in enumerate(catalogue["guns"]):
        reticle, dot = SCOPE_RETICLES[i % len(SCOPE_RETICLES)]
        sp[gun["ScopeSprite"]] = {"shape": "scope", "top": reticle, "bottom": dot,
                                  "border": [0.02, 0.02, 0.025, 1],
                                  **({"iconColor": [1, 1, 1, 1]} if i % 2 else {})}
    return {"sprites": sp}


def main():
    root = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent
    content = root / "content"
    catalogue = load_catalogue(root)
    materials = json.loads((content / "materials" / "loadout.json").read_text())["materials"]
    sprites = menu_sprites(catalogue, materials)
    (content / "sprites" / "menu.json").write_text(
        '{\n  "sprites": {\n' + ",\n".join(
            f"    {json.dumps(k)}: {json.dumps(v)}" for k, v in sprites["sprites"].items()) +
        "\n  }\n}\n")
    write_scene_lines(content / "scenes" / "main_menu.json", main_menu_scene(catalogue))
    (content / "templates" / "LevelButton.json").write_text(
        json.dumps(level_button_template(), indent=2) + "\n")
    manager = rewards_content.chest_and_key_manager_template()["objects"]
    (content / "templates" / "ChestAndKeyManager.json").write_text(
        '{\n  "objects": [\n' + ",\n".join(
            "    " + json.dumps(o, separators=(", ", ": ")) for o in manager) + "\n  ]\n}\n")
    (content / "templates" / "ChestAndKeyButton.json").write_text(
        json.dumps(rewards_content.chest_and_key_button_template(), indent=2) + "\n")


if __name__ == "__main__":
    main()
