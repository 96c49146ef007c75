#!/usr/bin/env bash
# Headless runs repeat exactly, also where real threads are involved: the offline scenario with
# the no-connection dialogue switched on (the host's UI thread shows it and pauses the game) and
# the service stand-ins' workers, run three times from fresh data folders, print the same `sim`
# output and leave the same outbox, byte for byte.
set -u
sniper="$1"
content="$2"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail=0
for run in 1 2 3; do
    data="$dir/data$run"
    "$sniper" --data-dir "$data" --content "$content" prefs set InternetDialogueValue int 1 >/dev/null ||
        { echo "FAIL: run $run: prefs set"; exit 1; }
    "$sniper" --data-dir "$data" --content "$content" sim --scenario offline --seconds 30 \
        --calls >"$dir/out$run" 2>"$dir/err$run"
    status=$?
    if [ $status -ne 0 ]; then
        echo "FAIL: run $run: sim exited $status"
        cat "$dir/err$run"
        exit 1
    fi
    (cd "$data/outbox" && cat $(ls | sort)) >"$dir/outbox$run" 2>/dev/null
done
if ! grep -q "dialogue 'No Internet Connection' shown" "$dir/out1"; then
    echo "FAIL: the no-connection dialogue never showed"
    fail=1
fi
for run in 2 3; do
    if ! cmp -s "$dir/out1" "$dir/out$run"; then
        echo "FAIL: sim output of run $run differs from run 1:"
        diff "$dir/out1" "$dir/out$run" | head -20
        fail=1
    fi
    if ! cmp -s "$dir/outbox1" "$dir/outbox$run"; then
        echo "FAIL: outbox of run $run differs from run 1:"
        diff "$dir/outbox1" "$dir/outbox$run" | head -20
        fail=1
    fi
done
if [ $fail -eq 0 ]; then echo "repeatable: three offline runs are byte-identical"; fi
exit $fail
