#!/usr/bin/env bash
# `sim --monkey`: random touches, drags and taps across the menus and a mission for a game
# minute and a half break no invariant; the touch script it leaves, replayed from the launch with
# the command line it prints (background spells included), ends in the same stored keys and the
# same outbox, byte for byte. Errors that a scenario injects do not count as faults.
set -u
sniper="$1"
content="$2"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail=0
if ! "$sniper" --data-dir "$dir" --content "$content" sim --monkey --minutes 1.5 --seed 3 >"$dir/out" 2>"$dir/err"; then
    echo "FAIL: sim --monkey exited $?"
    cat "$dir/out" "$dir/err"
    exit 1
fi
grep -q "^monkey: seed 3: 1.5 minutes, .* every invariant held" "$dir/out" ||
    { echo "FAIL: no success line"; cat "$dir/out"; fail=1; }
replay=$(grep "^replay: sniper " "$dir/out" | sed 's/^replay: sniper //')
[ -n "$replay" ] || { echo "FAIL: no replay command"; cat "$dir/out"; exit 1; }
# shellcheck disable=SC2086
if ! "$sniper" --content "$content" $replay --quiet >"$dir/replay.out" 2>"$dir/replay.err"; then
    echo "FAIL: the replay exited $?"
    cat "$dir/replay.err"
    exit 1
fi
run="$dir/monkey/seed-3"
if ! diff <("$sniper" --data-dir "$run/data" prefs list) <("$sniper" --data-dir "$run/replay-data" prefs list); then
    echo "FAIL: the replay stored other keys"
    fail=1
fi
"$sniper" --data-dir "$run/data" prefs get SS_MN >/dev/null || { echo "FAIL: the run stored no level"; fail=1; }
if ! diff -r "$run/data/outbox" "$run/replay-data/outbox" >/dev/null; then
    echo "FAIL: the replay's outbox differs"
    fail=1
fi
# Errors a scenario injects (the second network's start-up fails) are expected, not faults.
if ! "$sniper" --data-dir "$dir/injected" --content "$content" sim --monkey --minutes 0.5 --seed 4 \
    --scenario network_init_throw >"$dir/injected.out" 2>&1; then
    echo "FAIL: an injected start-up failure broke the monkey's run"
    cat "$dir/injected.out"
    fail=1
fi
if [ $fail -eq 0 ]; then echo "monkey: all passed"; fi
exit $fail
