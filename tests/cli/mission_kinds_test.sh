#!/usr/bin/env bash
# `sim --level N --input FILE` wins missions with the shipped touch scripts: the hanging container
# dropped on a squad (with the fire bullets offered free on level 4), a mission played with fire
# bullets taken by video, and five firing positions that end with a helicopter (a barrel, a hostage
# and soldiers on the way), and the window benchmark's scripts through the most crowded mission of
# each set. The test_enemies suite plays every shipped script, one per kind.
set -u
sniper="$1"
content="$2"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail=0
extra=()  # more sim options for the next play
play() {  # play <script> <level> <expected ending line> <expected line...>
    local script="$1" level="$2"
    shift 2
    if ! "$sniper" --data-dir "$dir/$script" --content "$content" sim --level "$level" \
        --input "$content/inputs/$script.json" --seconds 200 "${extra[@]}" >"$dir/out" 2>"$dir/err"; then
        echo "FAIL: $script: sim exited $?"
        cat "$dir/err"
        fail=1
        return
    fi
    for want in "$@"; do
        grep -qF "$want" "$dir/out" || { echo "FAIL: $script: no '$want'"; cat "$dir/out"; fail=1; }
    done
}
play heavy_object 4 "Perk bullet chosen: fire" "Load lands" \
    "Mission won: 2 kills, 0 head shots, 140 coins"
play perk_fire 18 "Perk bullets offered by video" "Perk bullet chosen: fire" \
    "HumanSoldier killed with fire bullets" "Mission won: 3 kills, 0 head shots, 340 coins"
play helicopter 29 "Helicopter killed by the bullet camera" "Mission won: 5 kills, 0 head shots, 480 coins"
for set in old new; do
    printf '{"description": "the %s set", "remote_config": {"values": {"newLevels": "%s"}}}\n' \
        "$set" "$([ $set = new ] && echo true || echo false)" >"$dir/$set.scenario.json"
done
extra=(--scenario "$dir/old.scenario.json")
play mission36_old 36 "Mission won: 9 kills"
extra=(--scenario "$dir/new.scenario.json")
play mission54_new 54 "Perk bullets offered by video" "Mission won: 9 kills"
if [ $fail -eq 0 ]; then echo "mission kinds: all passed"; fi
exit $fail
