#!/usr/bin/env bash
# Every number and text option of the executable has a valid range: outside it is a usage error
# (exit 2) naming the option and the range, never a run that ends at once, never ends, or quietly
# falls back. `prefs` keeps any text intact: escaped in `list`, exact in `list --json`, and values
# starting with '-' need no '--'.
set -u
sniper="$1"
content="$2"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail=0
usage() {  # usage <option named in the message> <args...>: exit 2 and the option named
    local option="$1"
    shift
    "$sniper" --data-dir "$dir/d" "$@" >"$dir/out" 2>"$dir/err"
    local got=$?
    if [ "$got" != 2 ] || ! grep -qF -- "$option" "$dir/err"; then
        echo "FAIL: '$*': exit $got, expected 2 naming $option"
        cat "$dir/out" "$dir/err"
        fail=1
    fi
}
for v in inf 1e308 -5 nan 0 86401 x ""; do usage --seconds sim --seconds "$v"; done
for v in nan 0 1001 inf; do usage --fps sim --fps "$v"; done
for v in -1 18446744073709551616 1.5; do usage --seed sim --seed "$v"; done
for v in -1 x 1.5; do usage --until-scene sim --until-scene "$v"; done
for v in nan inf -1; do usage --pause-at sim --pause-at "$v"; done
for v in nan 1e308; do usage --resume-at sim --resume-at "$v"; done
for v in 0 100001 x; do usage --level sim --level "$v"; done
usage --until-scene sim --seconds 1 --until-scene 99
usage --scenario sim --scenario ""
usage --device sim --device ""
usage --data-dir --data-dir "" prefs list
usage --content --content "" content check
usage --service events --service ""

# Values and keys that look like options, and text that would break the tab-separated list.
"$sniper" --data-dir "$dir/d" prefs set k float -inf || { echo "FAIL: float -inf"; fail=1; }
"$sniper" --data-dir "$dir/d" prefs set -key string -x || { echo "FAIL: key and value '-'"; fail=1; }
"$sniper" --data-dir "$dir/d" prefs set t string $'a\tb\nc\\d' || { echo "FAIL: tab text"; fail=1; }
[ "$("$sniper" --data-dir "$dir/d" prefs get k)" = "-inf" ] || { echo "FAIL: get k"; fail=1; }
[ "$("$sniper" --data-dir "$dir/d" prefs get -key)" = "-x" ] || { echo "FAIL: get -key"; fail=1; }
"$sniper" --data-dir "$dir/d" prefs list >"$dir/out"
[ "$(wc -l <"$dir/out")" = 3 ] || { echo "FAIL: list is not one line per key"; cat "$dir/out"; fail=1; }
grep -qxF $'t\tstring\ta\\tb\\nc\\\\d' "$dir/out" || { echo "FAIL: list escaping"; cat "$dir/out"; fail=1; }
"$sniper" --data-dir "$dir/d" prefs list --json >"$dir/out"
python3 - "$dir/out" <<'PY' || fail=1
import json, sys
entries = {e["key"]: e for e in json.load(open(sys.argv[1]))}
assert entries["t"]["value"] == "a\tb\nc\\d", entries
assert entries["k"] == {"key": "k", "type": "float", "value": "-inf"}, entries
assert entries["-key"]["value"] == "-x", entries
PY
if [ $fail -eq 0 ]; then echo "options: all passed"; fi
exit $fail
