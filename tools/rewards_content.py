"""The reward features' scene pieces, for tools/make_menu.py.

The daily-reward dialogue of the main-menu scene: seven day tiles (days 1 to 4 on the top row,
5 to 7 below), each with its reward's picture and label, and three overlays the calendar switches
by the day's status: upcoming (a lock), claimable (a glowing frame and the Claim button) and
claimed (a dark veil with a tick). The calendar component sits on the shop's object, so a claimed
item shows unlocked in the shop at once; it fills the tiles from content/rewards/daily_rewards.json.

Design:
  * Only the Claim button of the due day is shown, and the calendar refuses any other day's claim
    as well, so a stray tap cannot pay twice.
  * Tile labels and pictures come from the reward table at run time; the scene holds none.
"""

from loadout_content import CATALOGUE, button, call, image, ref, show, text, ui

WHITE = [1, 1, 1, 1]
GOLD = [1, 0.84, 0.2, 1]

DAILY_TABLE = "daily_rewards"
DIALOGUE = "dailyRewardDialogue"

# Tile centres in the dialogue's panel: a row of four above a row of three.
DAY_POSITIONS = [(-330, 85), (-110, 85), (110, 85), (330, 85), (-220, -110), (0, -110),
                 (220, -110)]
TILE = [200, 180]


def day_tile(i, shop, system):
    t = f"day{i}"
    x, y = DAY_POSITIONS[i]
    o = [ui(t, f"Day{i + 1}", "dailyBox", [
        image("panel_day", blocks=False),
        {"type": "DailyRewardBtnData", "fields": {
            "DayId": i + 1,
            "ClaimBtn": ref(f"{t}Claim", "Button"),
            "GoldText": ref("goldText", "Text"),
            "NextObjs": [ref(f"{t}Lock")],
            "ClaimObjs": [ref(f"{t}Glow"), ref(f"{t}Claim")],
            "ClaimedObjs": [ref(f"{t}Done")],
            "RewardImage": ref(f"{t}Icon", "Image"),
            "RewardText": ref(f"{t}Reward", "Text"),
            # The menu's coin burst (the free coins' too): a Coin day plays it as it pays; the
            # other kinds never enable it, so every tile may carry it whatever its day's reward.
            "CoinStarter": ref("coinBurst", "CoinAnim"),
        }}], pos=[x, y], size=TILE)]
    o.append(ui(f"{t}Glow", "ClaimGlow", t, [image("frame_day_claim", blocks=False)],
                active=False, size=[TILE[0] + 12, TILE[1] + 12]))
    o.append(ui(f"{t}Label", "DayLabel", t, [text(f"DAY {i + 1}", 24, GOLD)], pos=[0, 66],
                size=[180, 34]))
    o.append(ui(f"{t}Icon", "RewardImage", t, [image("icon_gold", blocks=False)], pos=[0, 14],
                size=[64, 64]))
    o.append(ui(f"{t}Reward", "RewardText", t, [text("", 22)], pos=[0, -34], size=[190, 30]))
    o.append(ui(f"{t}Lock", "Upcoming", t, [image("icon_lock", blocks=False)], pos=[70, 60],
                size=[30, 30]))
    o.append(ui(f"{t}Claim", "ClaimButton", t, [
        image("btn_buy"), button(call(shop, system, "NextDayFuntion", int=i))],
        active=False, pos=[0, -68], size=[150, 40]))
    o.append(ui(f"{t}ClaimText", "Text", f"{t}Claim", [text("CLAIM", 24)], size=[150, 40]))
    o.append(ui(f"{t}Done", "Claimed", t, [image("veil_day_claimed", blocks=False)],
                active=False, size=TILE))
    o.append(ui(f"{t}DoneMark", "Tick", f"{t}Done", [image("icon_owned", blocks=False)],
                pos=[0, 10], size=[72, 72]))
    return o


def daily_dialogue(shop):
    """The dialogue; its calendar is the `DailyRewardSystem` on the object `shop`."""
    d = DIALOGUE
    o = [ui(d, "DailyRewardDialogue", "menuCanvas", [image("panel_backdrop",
                                                           color=[0, 0, 0, 0.6])],
            active=False, size=[1280, 720])]
    o.append(ui("dailyBox", "Panel", d, [image("panel_daily")], size=[900, 520]))
    o.append(ui("dailyTitle", "Title", "dailyBox", [text("DAILY REWARD", 42)], pos=[0, 218],
                size=[600, 60]))
    o.append(ui("dailyClose", "CloseButton", "dailyBox", [
        image("btn_close"), button(show(d, False), show("mainScreen"), click_sound())],
        pos=[410, 220], size=[56, 56]))
    for i in range(len(DAY_POSITIONS)):
        o += day_tile(i, shop, "DailyRewardSystem")
    o.append(ui("dailyTimer", "TimerText", "dailyBox", [text("", 30, WHITE)], pos=[0, -232],
                size=[600, 40]))
    return o


def click_sound(name="ScreenChange"):
    return call("audioManager", "Audio_Manager", "ClickSound", string=name)


def daily_system():
    """The calendar component, for the shop's object (enabled when the dialogue opens)."""
    return {"type": "DailyRewardSystem", "enabled": False, "fields": {
        "DailyRewardButton": ref("dailyBtn"),
        "AllDailyRewardsBtnData": [ref(f"day{i}", "DailyRewardBtnData")
                                   for i in range(len(DAY_POSITIONS))],
        "TimerText": ref("dailyTimer", "Text"),
        "gameAnalyticsHandler": ref("gameAnalytics", "GameAnalyticsHandler"),
        "RewardTable": DAILY_TABLE,
        "Catalogue": CATALOGUE,
    }}


def reward_sprites(rounded, gold, clear):
    """The reward pieces' sprites for content/sprites/menu.json."""
    return {
        "panel_day": rounded([0.2, 0.24, 0.33, 0.95], [0.11, 0.13, 0.19, 0.95],
                             [1, 1, 1, 0.25], 2, radius=0.16, gloss=False),
        "frame_day_claim": rounded([1.0, 0.86, 0.36, 0.3], [1.0, 0.6, 0.12, 0.3], gold[0], 5,
                                   radius=0.16, shadow=False, gloss=False),
        "veil_day_claimed": rounded([0, 0, 0, 0.55], [0, 0, 0, 0.55], radius=0.16,
                                    shadow=False, gloss=False),
    }


# ---------------------------------------------------------------------------------------------
# The chest-and-key bonus: the persistent manager of the first scene, with its own canvas (the key
# bar of missions and the menu, the new key's flight and the popup of nine chests), and the chest
# the popup copies nine times.
#
# Design:
#   * The canvas draws above the menu and the mission's screens (sorting order 5) and below the
#     kit's loading and ad canvases.
#   * Key pictures sit at the centre of their slots, so putting a flown key back is setting its
#     local position to zero.
#   * Prize copies fly to three counters on the bar that covers the menu header while the popup
#     is up; the gold counter sits where the header's own coin icon is.

CHEST_TABLE = "chest_and_key"
POPUP_KEYS = 3
HEADER_Y = 320


def chest_and_key_manager_template():
    o = [{"id": "manager", "name": "ChestAndKeyManager", "components": [{
        "type": "ChestAndKeyManager", "fields": {
            "KeyInGameShowBase": ref("keyBar"),
            "KeyInGameShowAnimator": ref("keyBar", "Animator"),
            "KeysBasesInGamePlay": [ref(f"barSlot{i}", "Animator") for i in range(3)],
            "KeysInGamePlay": [ref(f"barKey{i}") for i in range(3)],
            "NewKeyShow": ref("newKey"),
            "NewKeyEndPos": ref("newKeyEnd"),
            "NewAddKeyMoveDuration": 0.98,
            "ShowTargetAfterLevels": 3,
            "ChestAndKeyPopup": ref("popup"),
            "Header_MaskDummy": ref("headerMask"),
            "KeysBases": [ref(f"popupSlot{i}") for i in range(POPUP_KEYS)],
            "Keys": [ref(f"popupKey{i}") for i in range(POPUP_KEYS)],
            "KeysUsedMoveDuration": 0.3,
            "BtnClaimExtraKeys": ref("extraKeysBtn", "Button"),
            "BtnNext": ref("nextBtn", "Button"),
            "BtnNext_OnChestEmpty": ref("allOpenedBtn", "Button"),
            "BestPrizeImage": ref("bestPrizeImage", "Image"),
            "ChestAndKeyButtonPrefab": {"template": "ChestAndKeyButton"},
            "PrefabSpawnPos": ref("chestGrid"),
            "Gold": "icon_gold", "Gold_Pro": "icon_gold_pro", "Med": "icon_med",
            "Gold_TopPos": ref("goldCounter"), "Gold_Pro_TopPos": ref("goldProCounter"),
            "Med_TopPos": ref("medCounter"),
            "RewardTable": CHEST_TABLE,
            "OnScreenPostions": ref("onScreen"),
            "HeaderGoldText": ref("goldCounterText", "Text"),
            "ExtraKeysText": ref("extraKeysBtnText", "Text"),
        }}]},
        {"id": "canvas", "name": "ChestAndKeyCanvas", "parent": "manager",
         "components": [{"type": "Canvas", "fields": {"sortingOrder": 5}}]}]
    # The key bar: three slots with a key picture each.
    o.append(ui("keyBar", "KeyBar", "canvas", [
        image("panel_keybar", blocks=False),
        {"type": "Animator", "fields": {"controller": "KeyBar"}}],
        active=False, pos=[-250, HEADER_Y - 2], size=[220, 66]))
    for i in range(3):
        o.append(ui(f"barSlot{i}", f"KeySlot_{i}", "keyBar", [
            image("key_slot", blocks=False),
            {"type": "Animator", "enabled": False, "fields": {"controller": "KeySlot"}}],
            pos=[-66 + 66 * i, 0], size=[56, 56]))
        o.append(ui(f"barKey{i}", "Key", f"barSlot{i}", [image("icon_key", blocks=False)],
                    active=False, size=[46, 46]))
    o.append(ui("newKeyEnd", "NewKeyEndPos", "keyBar", size=[10, 10]))
    o.append(ui("newKey", "NewKey", "canvas", [image("icon_key", blocks=False)], active=False,
                size=[72, 72]))
    o.append(ui("onScreen", "OnScreenPosition", "canvas", size=[10, 10]))
    # The bar over the menu header while the popup is up, with the prizes' counters.
    o.append(ui("headerMask", "HeaderMask", "canvas", [image("bar_chest_header")], active=False,
                pos=[0, HEADER_Y], size=[1280, 80]))
    o.append(ui("headerTitle", "Title", "headerMask", [text("CHEST AND KEY", 34, GOLD)],
                pos=[-330, 0], size=[420, 50]))
    for cid, name, sprite, x in (("medCounter", "MedCounter", "icon_med", 80),
                                 ("goldProCounter", "GoldProCounter", "icon_gold_pro", 250),
                                 ("goldCounter", "GoldCounter", "icon_gold", 420)):
        o.append(ui(cid, name, "headerMask", [image(sprite, blocks=False)], pos=[x, 0],
                    size=[50, 50]))
    # The coin balance beside its counter, where the header shows it.
    o.append(ui("goldCounterText", "GoldText", "headerMask", [text("0", 32, GOLD)],
                pos=[505, 0], size=[130, 50]))
    # The popup.
    p = "popup"
    o.append(ui(p, "ChestAndKeyPopup", "canvas", [image("panel_backdrop", color=[0, 0, 0, 0.7])],
                active=False, pos=[0, -40], size=[1280, 640]))
    o.append(ui("popupBox", "Panel", p, [image("panel_chests")], size=[1040, 600]))
    o.append(ui("popupTitle", "Title", "popupBox", [text("OPEN THE CHESTS WITH YOUR KEYS", 34)],
                pos=[-150, 262], size=[640, 50]))
    o.append(ui("chestGrid", "Chests", "popupBox", [
        {"type": "GridLayoutGroup", "fields": {"cellSize": [160, 150], "spacing": [14, 12],
                                               "constraint": 1, "constraintCount": 3,
                                               "childAlignment": 4}}],
        pos=[-180, -20], size=[520, 480]))
    o.append(ui("bestPrize", "BestPrize", "popupBox", [image("panel_best_prize", blocks=False)],
                pos=[300, 120], size=[300, 230]))
    o.append(ui("bestPrizeTitle", "Title", "bestPrize", [text("BEST PRIZE", 28, GOLD)],
                pos=[0, 88], size=[260, 40]))
    o.append(ui("bestPrizeImage", "BestPrizeImage", "bestPrize", [image("", blocks=False)],
                pos=[0, -12], size=[140, 140]))
    o.append(ui("popupKeys", "Keys", "popupBox", size=[300, 70], pos=[300, -30]))
    for i in range(POPUP_KEYS):
        o.append(ui(f"popupSlot{i}", f"KeySlot_{i}", "popupKeys", [image("key_slot",
                                                                         blocks=False)],
                    pos=[-80 + 80 * i, 0], size=[64, 64]))
        o.append(ui(f"popupKey{i}", "Key", f"popupSlot{i}", [image("icon_key", blocks=False)],
                    active=False, size=[54, 54]))
    for bid, name, label, sprite, y, size in (
            ("extraKeysBtn", "ClaimExtraKeysButton", "+3 KEYS", "btn_video", -130, [260, 70]),
            ("nextBtn", "NextButton", "NO THANKS", "btn_back", -215, [220, 56]),
            ("allOpenedBtn", "NextOnChestEmptyButton", "CONTINUE", "btn_menu_play", -170,
             [260, 76])):
        o.append(ui(bid, name, "popupBox", [image(sprite), {"type": "Button"}], active=False,
                    pos=[300, y], size=size))
        o.append(ui(bid + "Text", "Text", bid, [text(label, 28)], size=size))
    return {"objects": o}


def chest_and_key_button_template():
    """The chest the popup copies; its references point inside each copy."""
    return {"objects": [
        {"id": "chest", "name": "Chest", "components": [
            {"type": "RectTransform", "fields": {"sizeDelta": [160, 150]}},
            {"type": "Image", "fields": {"sprite": "chest_closed"}},
            {"type": "Button"},
            {"type": "AnimationPlayer", "fields": {"clip": "PopIn", "playAutomatically": False}},
            {"type": "ChestAndKeyButton", "fields": {
                "myButton": ref("chest", "Button"),
                "ChestAnimation": ref("chest", "AnimationPlayer"),
                "MultiValueBase": ref("badge"), "MultiValueText": ref("badgeText", "Text"),
                "ShowIcon": ref("prize", "Image"), "ShowIconToMove": ref("prizeCopy", "Image"),
                "ShowIconToMoveSpeed": 0.65,
                "AmmountText": ref("amount", "Text"),
                "OpenedObjs": ref("opened"),
                "ChestImage": ref("chest", "Image"), "OpenSprite": "chest_open"}}]},
        ui("badge", "MultiValue", "chest", [image("badge_multi", blocks=False)], active=False,
           pos=[52, 52], size=[64, 40]),
        ui("badgeText", "Text", "badge", [text("", 24)], size=[64, 40]),
        ui("opened", "Prize", "chest", active=False, size=[160, 150]),
        ui("prize", "PrizeImage", "opened", [image("icon_gold", blocks=False)], pos=[0, 12],
           size=[70, 70]),
        ui("amount", "AmountText", "opened", [text("", 28, GOLD)], pos=[0, -46],
           size=[150, 36]),
        ui("prizeCopy", "PrizeCopy", "chest", [image("icon_gold", blocks=False)], active=False,
           pos=[0, 12], size=[56, 56]),
    ]}


def chest_sprites(rounded, gold, clear):
    wood = ([0.72, 0.45, 0.2, 1], [0.45, 0.26, 0.1, 1], [0.95, 0.75, 0.3, 1])
    return {
        "chest_closed": rounded(*wood, 4, radius=0.18, icon="chest", scale=0.62,
                                icon_color=[1.0, 0.85, 0.35, 1]),
        "chest_open": rounded([0.35, 0.24, 0.14, 1], [0.22, 0.14, 0.08, 1],
                              [0.95, 0.75, 0.3, 0.6], 3, radius=0.18, gloss=False),
        "icon_key": {"shape": "none", "icon": "key", "iconScale": 0.95,
                     "iconColor": [1.0, 0.82, 0.25, 1]},
        "key_slot": rounded([0, 0, 0, 0.45], [0, 0, 0, 0.45], [1, 1, 1, 0.25], 2,
                            shape="circle", shadow=False, gloss=False),
        "icon_gold_pro": {"shape": "none", "icon": "coin", "iconScale": 0.95,
                          "iconColor": [0.7, 0.5, 1.0, 1]},
        "icon_med": {"shape": "none", "icon": "heart", "iconScale": 0.9,
                     "iconColor": [1.0, 0.35, 0.35, 1]},
        "badge_multi": rounded([0.95, 0.3, 0.25, 1], [0.7, 0.1, 0.08, 1], [1, 1, 1, 0.8], 2,
                               shape="pill"),
        "panel_keybar": rounded([0, 0, 0, 0.5], [0, 0, 0, 0.35], [1, 0.82, 0.25, 0.6], 2,
                                shape="pill", shadow=False, gloss=False),
        "bar_chest_header": rounded([0.08, 0.06, 0.03, 1], [0.05, 0.04, 0.02, 1],
                                    shape="box", shadow=False, gloss=False),
        "panel_best_prize": rounded([0.3, 0.22, 0.08, 0.9], [0.15, 0.1, 0.04, 0.9], gold[0], 3,
                                    radius=0.1, gloss=False),
    }


def key_bar_buttons():
    """Slides the key bar out on the shop's screens and the popups, back in on leaving them."""
    off = ["outfitsBtn", "gunsBtn", "bulletsBtn", "dailyBtn", "settingsBtn"]
    on = ["outfitBackBtn", "gunBackBtn", "bulletBackBtn", "dailyClose", "settingsClose"]
    return {"id": "keyBarButtons", "name": "ChestAndKeyMainMenuButtonCheck", "components": [{
        "type": "ChestAndKeyMainMenuButtonCheck", "fields": {
            "TurnOnKeyShowBase": [ref(b, "Button") for b in on],
            "TurnOffKeyShowBase": [ref(b, "Button") for b in off]}}]}
