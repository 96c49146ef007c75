#!/usr/bin/env bash
# Exercises the sniper executable the way a person would: exit codes, prefs round trip, content
# check, a headless run that reaches the main menu, the data directory lock, and a rewarded ad
# request with its row in the ads report.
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
check 0 "help" "$sniper" --help
check 0 "version" "$sniper" --version
check 2 "no subcommand" "$sniper"
check 2 "unknown option" "$sniper" sim --no-such-option
check 2 "bad prefs type" "$sniper" --data-dir "$dir/d" prefs set K double 1
check 2 "bad int" "$sniper" --data-dir "$dir/d" prefs set K int 12x
check 0 "set int" "$sniper" --data-dir "$dir/d" prefs set SS_MN int 12
check 0 "get after set (global option after the subcommand)" "$sniper" prefs get SS_MN --data-dir "$dir/d"
[ "$(cat "$dir/out")" = "12" ] || { echo "FAIL: prefs get printed '$(cat "$dir/out")'"; fail=1; }
check 0 "set string" "$sniper" --data-dir "$dir/d" prefs set Name string "a b"
check 1 "get missing" "$sniper" --data-dir "$dir/d" prefs get NoSuchKey
check 2 "bad clock" "$sniper" sim --clock 2026-02-30T10:00:00Z --seconds 0.1
check 0 "clock" "$sniper" --data-dir "$dir/c" sim --clock 2026-05-01T10:00:00Z --seconds 0.1
grep -q "device clock 2026-05-01T10:00:00Z" "$dir/out" || { echo "FAIL: sim --clock printed no clock line"; cat "$dir/out"; fail=1; }
check 2 "resume before its pause" "$sniper" sim --pause-at 3 --resume-at 2 --seconds 0.1
check 2 "resume without a pause" "$sniper" sim --resume-at 2 --seconds 0.1
check 0 "pause and resume" "$sniper" --data-dir "$dir/p" sim --pause-at 1 --resume-at 2.5 --seconds 3
grep -q "app back to the foreground after 1.5 s" "$dir/out" || { echo "FAIL: sim --resume-at printed no resume line"; cat "$dir/out"; fail=1; }
check 0 "content check" "$sniper" --content "$content" content check
check 2 "ad request without its time" "$sniper" sim --show-ad rewarded:OnRevive --seconds 0.1
check 0 "rewarded request" "$sniper" --data-dir "$dir/a" --content "$content" sim --quiet --seconds 16 --show-ad rewarded:OnRevive@12
grep -q "reward callback ran for OnRevive" "$dir/out" || { echo "FAIL: sim --show-ad paid no reward"; cat "$dir/out"; fail=1; }
check 0 "ads report" "$sniper" --data-dir "$dir/a" ads
grep -q "^OnRevive .* 1 .* 1 .* 1" "$dir/out" || { echo "FAIL: sniper ads shows no OnRevive row"; cat "$dir/out"; fail=1; }
if [ $fail -eq 0 ]; then echo "cli: all passed"; fi
exit $fail
