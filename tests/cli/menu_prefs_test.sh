#!/usr/bin/env bash
# A fresh install run headless to the main menu: `sniper prefs list` then shows every stored key
# of the menu, the shop and the try-and-unlock counters, each with its type.
set -u
sniper="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail=0
if ! "$sniper" --data-dir "$dir/d" sim --seconds 10 --quiet >"$dir/sim" 2>&1; then
    echo "FAIL: sim"; cat "$dir/sim"; exit 1
fi
"$sniper" --data-dir "$dir/d" prefs list >"$dir/list" 2>&1 || { echo "FAIL: prefs list"; exit 1; }
while read -r key type value; do
    line=$(grep -P "^\Q$key\E\t" "$dir/list")
    if [ -z "$line" ]; then
        echo "FAIL: $key is not stored"; fail=1; continue
    fi
    got_type=$(printf '%s' "$line" | cut -f2)
    got_value=$(printf '%s' "$line" | cut -f3)
    if [ "$got_type" != "$type" ]; then echo "FAIL: $key is $got_type, not $type"; fail=1; fi
    if [ "$value" != "*" ] && [ "$got_value" != "$value" ]; then
        echo "FAIL: $key = $got_value, not $value"; fail=1
    fi
done <<'KEYS'
SS_MN int 1
PrivacyPolicyAccept int 1
MissionToMenu int 0
Pref_IniSetup_TryWeapons int 1
_Music int 1
_Sound int 1
_Vibration int 1
_Sensitivty float 0.3
_Gold int 0
_Outfit_id int 0
_Gun_id int 0
_Bullet_id int 0
D_OutfitBtns_0 int 1
D_OutfitBtns_1 int 0
D_GunBtns_0 int 1
D_GunBtns_7 int 0
D_BulletBtns_0 int 1
D_BulletBtns_4 int 0
TryGun int 0
Try_Gun_id int 0
TryBullet int 0
Try_Bullet_id int 0
GunVideos_3 int 3
BulletVideos_2 int 2
KEYS
if [ $fail -eq 0 ]; then echo "menu prefs: all passed"; fi
exit $fail
