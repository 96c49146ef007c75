#!/usr/bin/env bash
# Plays a mission from the command line: `sim --level` opens it after the start-up and `--input`
# replays the shipped touch script that wins mission 1 of the new set; bad arguments are refused.
set -u
sniper="$1"
content="$2"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail=0
check() {  # check <expected exit code> <description> <command...>
    local want="$1" what="$2"
    shift 2
    "$@" >"$dir/out" 2>"$dir/err"
    local got=$?
    if [ "$got" != "$want" ]; then
        echo "FAIL: $what: exit $got, expected $want"
        cat "$dir/out" "$dir/err"
        fail=1
    fi
}
expect() {  # expect <text> <description>
    grep -qF "$1" "$dir/out" || { echo "FAIL: $2: no '$1' in the output"; cat "$dir/out"; fail=1; }
}
check 0 "the shipped script wins mission 1" "$sniper" --data-dir "$dir/a" --content "$content" \
    sim --level 1 --input "$content/inputs/mission1_new.json" --seconds 30
expect "scene 2 DesertOutpost_1" "mission 1 of the new set plays in its environment"
expect "Shot hit Head (EnemyHead)" "the drag aims at the head"
expect "Bullet camera flies" "the last enemy gets the bullet camera"
expect "Mission won: 1 kills, 1 head shots, 110 coins" "the mission is won"
check 0 "a later level opens straight away" "$sniper" --data-dir "$dir/b" --content "$content" \
    sim --level 12 --seconds 12
expect "scene 37 Controller" "the controller scene opens for level 12"
[ "$("$sniper" --data-dir "$dir/b" prefs get SS_MN)" = "12" ] || { echo "FAIL: level 12 not stored"; fail=1; }
check 2 "level 0" "$sniper" --data-dir "$dir/c" sim --level 0 --seconds 1
check 2 "a missing script" "$sniper" --data-dir "$dir/c" sim --input "$dir/none.json" --seconds 1
echo '{"touches": [{"time": 2, "id": 0, "phase": "began", "position": [1, 1]}, {"time": 1, "id": 0, "phase": "lifted", "position": [1]}]}' >"$dir/bad.json"
check 2 "a broken script" "$sniper" --data-dir "$dir/c" sim --input "$dir/bad.json" --seconds 1
grep -q "touches\[1\]" "$dir/err" || { echo "FAIL: the broken entry is not named"; cat "$dir/err"; fail=1; }
if [ $fail -eq 0 ]; then echo "mission: all passed"; fi
exit $fail
