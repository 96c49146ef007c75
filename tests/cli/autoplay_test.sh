#!/usr/bin/env bash
# `sim --autoplay`: the bot wins the first missions of both sets through the main menu's Play,
# one line per mission and a summary; the report and every mission's outbox are the same byte
# for byte with one job and with several (each mission has an engine of its own); a mission
# range outside the set is a usage error.
set -u
sniper="$1"
content="$2"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail=0
for jobs in 1 3; do
    if ! "$sniper" --data-dir "$dir/data$jobs" --content "$content" sim --autoplay --set both \
        --missions 1-2 --jobs $jobs --report "$dir/report$jobs.json" >"$dir/out$jobs" 2>"$dir/err$jobs"; then
        echo "FAIL: --jobs $jobs: sim --autoplay exited $?"
        cat "$dir/out$jobs" "$dir/err$jobs"
        exit 1
    fi
done
for want in "old level  1  won" "old level  2  won" "new level  1  won" "new level  2  won" \
    "old: 2 of 2 won" "new: 2 of 2 won" "4 missions, 0 not won"; do
    grep -qF "$want" "$dir/out1" || { echo "FAIL: no '$want'"; cat "$dir/out1"; fail=1; }
done
grep -q '"result": "won"' "$dir/report1.json" || { echo "FAIL: the report holds no win"; fail=1; }
if ! diff <(grep -v '"timing"' "$dir/report1.json") <(grep -v '"timing"' "$dir/report3.json"); then
    echo "FAIL: the report differs between --jobs 1 and --jobs 3"
    fail=1
fi
for mission in old-01 old-02 new-01 new-02; do
    if ! diff -r "$dir/data1/autoplay/$mission/outbox" "$dir/data3/autoplay/$mission/outbox" >/dev/null; then
        echo "FAIL: $mission: the outbox differs between --jobs 1 and --jobs 3"
        fail=1
    fi
done
"$sniper" --data-dir "$dir/data1" --content "$content" sim --autoplay --set old --missions 90-99 \
    >/dev/null 2>"$dir/err"
[ $? -eq 2 ] || { echo "FAIL: an empty mission range is not a usage error"; fail=1; }
if [ $fail -eq 0 ]; then echo "autoplay: all passed"; fi
exit $fail
