#!/usr/bin/env bash
# `sniper content check` lists every problem of every file, with the same readers the run uses:
# a broken copy of the content folder fails with each problem named, and what the check passes
# the run accepts.
set -u
sniper="$1"
content="$2"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail=0
c="$dir/content"
cp -r "$content" "$c"

expect() {  # expect <text>: the last check printed <text>
    grep -qF -- "$1" "$dir/out" || { echo "FAIL: content check did not report: $1"; fail=1; }
}

cat >"$c/scenarios/typo.json" <<'JSON'
{"description": "x", "frist_ad_network": {}, "consent": {"geography": 5}}
JSON
# The run refuses what the check refused, and says why.
"$sniper" --content "$c" --data-dir "$dir/data" sim --seconds 1 --scenario typo >"$dir/out" 2>&1
[ $? = 1 ] || { echo "FAIL: sim ran a scenario the check refused"; fail=1; }
expect "frist_ad_network: unknown field"

cat >"$c/scenarios/twice.json" <<'JSON'
{"description": "x", "description": "y"}
JSON
mkdir "$c/scenarios/folder.json"
mkdir "$c/animations/Folder.json"
python3 - "$c/physics/layers.json" <<'PY'
import json, sys
p = sys.argv[1]
d = json.load(open(p))
d["40"] = "Far"
json.dump(d, open(p, "w"))
PY
sed -i 's/"processorCount": [0-9]*/"processorCount": -4/' "$c/devices/tablet.json"
python3 - "$c/settings/services.json" <<'PY'
import json, sys
p = sys.argv[1]
d = json.load(open(p))
d["ping_address"] = 8
json.dump(d, open(p, "w"))
PY

"$sniper" --content "$c" --data-dir "$dir/data" content check >"$dir/out" 2>"$dir/err"
[ $? = 1 ] || { echo "FAIL: a broken content folder passed"; fail=1; }
expect "typo.json: field frist_ad_network: unknown field"
expect "typo.json: field consent.geography: expected one of"
expect "twice.json: field description: the key \"description\" is given twice"
expect "folder.json: is a folder, expected a JSON file"
expect "tablet.json: field processorCount: expected a whole number from 1 to 1000000"
expect "services.json: field ping_address: expected a string"
expect "animations/Folder.json: is a folder, expected a JSON file"
expect "layers.json: field 40: the key must be a layer number from 0 to 31"

rm -rf "$c/devices"
"$sniper" --content "$c" --data-dir "$dir/data" content check >"$dir/out" 2>"$dir/err"
expect "devices: the device profile folder is missing"

# The game's own checks run once the engine's content is sound: the reward files' checks and the
# mission rewards' checks both report, each problem once.
r="$dir/rewards"
cp -r "$content" "$r"
echo '{}' >"$r/rewards/extra.json"
sed -i 's/"every": 2/"every": 0/' "$r/rewards/perk_offers.json"
"$sniper" --content "$r" --data-dir "$dir/data" content check >"$dir/out" 2>"$dir/err"
[ $? = 1 ] || { echo "FAIL: broken reward files passed"; fail=1; }
expect "extra.json: is no reward file"
expect "perk_offers.json: field rewarded.every"
[ "$(grep -c "perk_offers.json: field rewarded.every" "$dir/out")" = 1 ] ||
    { echo "FAIL: a perk offer problem was not reported exactly once"; fail=1; }

if [ $fail -eq 0 ]; then echo "content check: all passed"; fi
exit $fail
