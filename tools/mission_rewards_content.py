"""The controller scene's reward pieces, written by make_missions.py: the perk-bullet offer, the
revive countdown on the chance panel, the victory multiplier with its coin burst, the defeat
screen's skip-level video and the game-side ad placements.

The zone values of the multiplier are the events of its sweep clip (content/animations/
MultiplierSweep.json, written here too): the pointer slides over the five zone pictures of the
victory screen and calls MultiplierEvent with the value of each zone as it enters it.
"""

import json

from loadout_content import button, call, image, ref, text, ui

# Left to right, the zones of the victory screen's bar (its five RewardImg pictures).
MULTIPLIER_ZONES = [2, 3, 5, 3, 2]
ZONE_WIDTH = 130
# The bar's centre in the victory screen's reward area (the reward picture sits left of it).
BAR_X = 60
# Seconds for one pass of the pointer over the bar (there and back is one loop of the clip).
SWEEP_PASS = 2.0

OWNED_ROOTS = {"perkBullets", "adsOverlay"}


def multiplier_sweep_clip():
    """The pointer's slide over the bar, with an event where it enters each zone."""
    half = ZONE_WIDTH * len(MULTIPLIER_ZONES) / 2
    events = []
    per_zone = SWEEP_PASS / len(MULTIPLIER_ZONES)
    for i, value in enumerate(MULTIPLIER_ZONES):
        events.append({"time": round(i * per_zone, 3), "function": "MultiplierEvent",
                       "int": value})
    for i, value in enumerate(reversed(MULTIPLIER_ZONES)):
        events.append({"time": round(SWEEP_PASS + i * per_zone, 3),
                       "function": "MultiplierEvent", "int": value})
    return {"length": 2 * SWEEP_PASS, "wrapMode": "Loop",
            "curves": [{"component": "Transform", "field": "localPosition.x",
                        "keys": [[0, BAR_X - half], [SWEEP_PASS, BAR_X + half],
                                 [2 * SWEEP_PASS, BAR_X - half]]}],
            "events": events}


def write_clips(content):
    (content / "animations" / "MultiplierSweep.json").write_text(
        json.dumps(multiplier_sweep_clip(), indent=2) + "\n")


def perk_objects(canvas="missionCanvas"):
    popup = "perkPopup"
    objs = [{"id": "perkBullets", "name": "PerkBulletManager", "components": [{
        "type": "PerkBulletManager",
        "fields": {
            "PerkPopupBase": ref(popup),
            "FreePreksItems": [ref("perkFreeInfo")],
            "RewardedPreksItems": [ref("perkVideoInfo")] +
                                  [ref(f"perk{k}Video") for k in ("Fire", "Ice", "Lightning")],
            "PerkBullet_Fire": ref("perkFire", "Button"),
            "PerkBullet_Ice": ref("perkIce", "Button"),
            "PerkBullet_Lighting": ref("perkLightning", "Button"),
            "NoThanks": ref("perkNo", "Button"),
        }}]}]
    objs.append(ui(popup, "PerkBulletsPopup", canvas,
                   [image("panel_backdrop", color=[0, 0, 0, 0.45])], active=False,
                   size=[1280, 720]))
    objs.append(ui("perkPanel", "Panel", popup, [image("panel_perks")], size=[820, 460]))
    objs.append(ui("perkTitle", "Title", "perkPanel", [text("PERK BULLETS", 44)],
                   pos=[0, 180], size=[700, 60]))
    objs.append(ui("perkFreeInfo", "FreeInfo", "perkPanel",
                   [text("Pick one for this mission, free!", 24)], pos=[0, 125],
                   size=[700, 40]))
    objs.append(ui("perkVideoInfo", "VideoInfo", "perkPanel",
                   [text("Watch a video to load one for this mission", 24)], pos=[0, 125],
                   size=[700, 40]))
    for i, (key, label, sprite) in enumerate((("Fire", "FIRE", "perk_fire"),
                                              ("Ice", "ICE", "perk_ice"),
                                              ("Lightning", "LIGHTNING", "perk_lightning"))):
        bid = f"perk{key}"
        objs.append(ui(bid, f"{key}BulletButton", "perkPanel", [image(sprite), button()],
                       pos=[-240 + 240 * i, 0], size=[200, 160]))
        objs.append(ui(f"{bid}Text", "Text", bid, [text(label, 26)], pos=[0, -58],
                       size=[200, 40]))
        objs.append(ui(f"{bid}Video", "VideoBadge", bid, [image("badge_video", blocks=False)],
                       pos=[78, 62], size=[52, 52]))
    objs.append(ui("perkNo", "PerkNoThanksButton", "perkPanel",
                   [image("btn_no_thanks"), button()], pos=[0, -170], size=[240, 56]))
    objs.append(ui("perkNoText", "Text", "perkNo", [text("No thanks", 24)], size=[240, 56]))
    return objs


def chance_panel_components():
    """The revive countdown rides on the chance panel: its ring clip (fill 0 to 1 over 5 s)
    starts the countdown when the panel shows."""
    return [image("panel_revive"),
            {"type": "ChanceTimeout_Script", "fields": {
                "TimeOutFiller": ref("reviveFiller", "Image"),
                "TimeOutText": ref("reviveSeconds", "Text"), "TotalTime": 5}},
            {"type": "AnimationPlayer", "fields": {"clip": "ReviveRing",
                                                   "playAutomatically": True}}]


def chance_panel_children(panel="chancePanal"):
    return [
        ui("reviveTitle", "Title", panel, [text("OUT OF BULLETS!", 44)], pos=[0, 230],
           size=[700, 60]),
        ui("reviveInfo", "Info", panel, [text("Watch a video for 3 more bullets", 26)],
           pos=[0, 180], size=[700, 40]),
        ui("reviveRingBack", "RingBack", panel, [image("ring_revive_back", blocks=False)],
           pos=[0, 30], size=[220, 220]),
        ui("reviveFiller", "Filler", panel, [{"type": "Image", "fields": {
            "sprite": "ring_revive", "type": 3, "fillMethod": 4, "fillOrigin": 2,
            "fillAmount": 0, "raycastTarget": False}}], pos=[0, 30], size=[220, 220]),
        ui("reviveRingHole", "RingHole", panel, [image("ring_revive_hole", blocks=False)],
           pos=[0, 30], size=[170, 170]),
        ui("reviveSeconds", "Seconds", panel, [text("5", 80)], pos=[0, 30], size=[170, 170]),
        ui("reviveClaim", "ReviveButton", panel, [
            image("btn_revive"), button(call(panel, "ChanceTimeout_Script", "OnClaimBullets"))],
           pos=[0, -150], size=[340, 80]),
        ui("reviveClaimText", "Text", "reviveClaim", [text("REVIVE", 32)], pos=[20, 0],
           size=[300, 80]),
        ui("reviveNo", "ReviveNoThanksButton", panel, [
            image("btn_no_thanks"), button(call(panel, "ChanceTimeout_Script", "OnNothanksBtn"))],
           pos=[0, -240], size=[240, 56]),
        ui("reviveNoText", "Text", "reviveNo", [text("No thanks", 24)], size=[240, 56]),
    ]


def multiplier_objects(area="winReward", panel="winPanal"):
    """The pointer over the zone pictures, the offered reward, the claim button's binding and
    the coin burst that flies to the header."""
    pointer = "multiplierPointer"
    objs = [ui(pointer, "MultiplierPointer", area, [
        image("multiplier_pointer", blocks=False),
        {"type": "AnimationPlayer", "fields": {"clip": "MultiplierSweep",
                                               "playAutomatically": True}},
        {"type": "VictoryRewardMultiplier", "fields": {
            "m_animation": ref(pointer, "AnimationPlayer"),
            "goldHeaderText": ref("winHeaderMoney", "Text"),
            "rewardValueText": ref("rewardValueText", "Text"),
            "zoneTexts": [ref(f"rewardZoneText{i}", "Text")
                          for i in range(len(MULTIPLIER_ZONES))],
            "rewardClaimBtn": ref("rewardClaimBtn", "Button"),
            "rewardAnimation": ref("winCoinBurst", "CoinAnim"),
            "gameAnalyticsHandler": ref("gameAnalytics", "GameAnalyticsHandler")}}],
        pos=[BAR_X - ZONE_WIDTH * len(MULTIPLIER_ZONES) / 2, 40], size=[14, 84])]
    for i in range(len(MULTIPLIER_ZONES)):
        objs.append(ui(f"rewardZoneText{i}", "Value", f"rewardImg{i}",
                       [text(f"x{MULTIPLIER_ZONES[i]}", 30)], size=[ZONE_WIDTH, 60]))
    # The offer sits in the big reward picture, left of the bar.
    objs.append(ui("rewardValueTitle", "RewardTitle", "bigRewardImg", [text("REWARD", 18)],
                   pos=[0, 36], size=[110, 26]))
    objs.append(ui("rewardValueText", "RewardValueText", "bigRewardImg", [text("0", 38)],
                   pos=[0, -12], size=[110, 50]))
    objs.append(ui("rewardClaimText", "Text", "rewardClaimBtn", [text("CLAIM", 28)],
                   pos=[16, 0], size=[200, 60]))
    burst = "winCoinBurst"
    objs.append({**ui(burst, "CoinBurst", panel, [
        {"type": "CoinAnim", "fields": {"upperCoinPos": ref("winHeaderCoin"), "IsInGame": True,
                                        "RandomRangeValue": 60}}],
        pos=[0, 0], size=[10, 10])})
    objs[-1]["components"][1]["enabled"] = False
    for i in range(10):
        objs.append(ui(f"winCoin{i}", "Coin", burst, [image("coin", blocks=False)],
                       active=False, size=[44, 44]))
    objs.append(ui("winHeaderCoin", "CoinIcon", panel, [image("coin", blocks=False)],
                   pos=[450, 320], size=[44, 44]))
    return objs


def claim_button():
    """The claim button of the multiplier (its picture is the session's RewardClaimBtn)."""
    return {"type": "Button", "fields": {"onClick": [
        call("multiplierPointer", "VictoryRewardMultiplier", "OnClickCollectRewardFunction")]}}


def defeat_objects(panel="losePanal"):
    return [ui("skipLevel", "SkipLevelButton", panel, [
        image("btn_skip_level"), button(call("adsOverlay", "AdsOverlayScript",
                                             "OnDefeatClaimBtn"))], pos=[0, -120],
        size=[300, 70]),
        ui("skipLevelText", "Text", "skipLevel", [text("SKIP LEVEL", 28)], pos=[20, 0],
           size=[260, 70])]


def overlay_object(loaders=("oldLoader", "newLoader")):
    return {"id": "adsOverlay", "name": "AdsOverlay", "components": [{
        "type": "AdsOverlayScript",
        "fields": {"oldaddtiveScript": ref(loaders[0], "AddtiveScript"),
                   "newaddtiveScript": ref(loaders[1], "AddtiveScript"),
                   "defeatClaimBtn": ref("skipLevel", "Button"),
                   "gameAnalyticsHandler": ref("gameAnalytics", "GameAnalyticsHandler")}}]}


def zone_position(i):
    """Centre of zone picture `i` in the reward area."""
    return [BAR_X + ZONE_WIDTH * (i - (len(MULTIPLIER_ZONES) - 1) / 2), 40]
