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
        "frame_day_claim": rounded(clear, clear, gold[0], 5, radius=0.16, shadow=False,
                                   gloss=False),
        "veil_day_claimed": rounded([0, 0, 0, 0.55], [0, 0, 0, 0.55], radius=0.16,
                                    shadow=False, gloss=False),
    }
