#!/usr/bin/env bash
# `sim --monkey`: random touches, drags and taps across the menus and a mission for a game
# minute and a half break no invariant; the touch script it leaves, replayed from the launch with
# the command line it prints (background spells, and the scenario and frame rate when given,
# included), ends in the same stored keys and the same outbox, byte for byte, even from a data folder whose
# name a shell would split (the printed words are quoted). Errors that a scenario injects
# do not count as faults.
set -u
sniper="$1"
content="$2"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail=0
# replays NAME SEED: runs the command the monkey printed in $dir/NAME.out and compares the ends.
replays() {
    local name=$1 seed=$2 replay run
    replay=$(grep "^replay: sniper " "$dir/$name.out" | sed 's/^replay: sniper //')
    [ -n "$replay" ] || { echo "FAIL: $name: no replay command"; cat "$dir/$name.out"; fail=1; return; }
    if ! eval "\"\$sniper\" $replay --quiet" >"$dir/$name.replay.out" 2>"$dir/$name.replay.err"; then
        echo "FAIL: $name: the replay exited $?"
        cat "$dir/$name.replay.err"
        fail=1
        return
    fi
    run="$dir/$name/monkey/seed-$seed"
    if ! diff <("$sniper" --data-dir "$run/data" prefs list) <("$sniper" --data-dir "$run/replay-data" prefs list); then
        echo "FAIL: $name: the replay stored other keys"
        fail=1
    fi
    "$sniper" --data-dir "$run/data" prefs get SS_MN >/dev/null || { echo "FAIL: $name: the run stored no level"; fail=1; }
    if ! diff -r "$run/data/outbox" "$run/replay-data/outbox" >/dev/null; then
        echo "FAIL: $name: the replay's outbox differs"
        fail=1
    fi
}
if ! "$sniper" --data-dir "$dir/plain 'run'" --content "$content" sim --monkey --minutes 1.5 --seed 3 >"$dir/plain 'run'.out" 2>"$dir/err"; then
    echo "FAIL: sim --monkey exited $?"
    cat "$dir/plain 'run'.out" "$dir/err"
    exit 1
fi
grep -q "^monkey: seed 3: 1.5 minutes, .* every invariant held" "$dir/plain 'run'.out" ||
    { echo "FAIL: no success line"; cat "$dir/plain 'run'.out"; fail=1; }
replays "plain 'run'" 3
# A run with a scenario and its own frame rate replays with both (here no ad ever fills, so no
# impression is counted).
if ! "$sniper" --data-dir "$dir/no-fill" --content "$content" sim --monkey --minutes 1 --seed 4 \
    --scenario "$content/scenarios/no_fill.json" --fps 30 >"$dir/no-fill.out" 2>&1; then
    echo "FAIL: the monkey's run without fill exited $?"
    cat "$dir/no-fill.out"
    fail=1
fi
grep -q "^monkey: seed 4: 1.0 minutes, 18.. frames" "$dir/no-fill.out" ||
    { echo "FAIL: the run at 30 frames a second took another number of frames"; cat "$dir/no-fill.out"; fail=1; }
replays no-fill 4
# Errors a scenario injects (the second network's start-up fails) are expected, not faults.
if ! "$sniper" --data-dir "$dir/injected" --content "$content" sim --monkey --minutes 0.5 --seed 4 \
    --scenario network_init_throw >"$dir/injected.out" 2>&1; then
    echo "FAIL: an injected start-up failure broke the monkey's run"
    cat "$dir/injected.out"
    fail=1
fi
if [ $fail -eq 0 ]; then echo "monkey: all passed"; fi
exit $fail
