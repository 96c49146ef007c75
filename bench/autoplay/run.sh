#!/usr/bin/env bash
# Wall time of the autoplay bot over every mission of both sets, side by side on every core:
# `sniper sim --autoplay --set both --jobs $(nproc)`, with its summary (missions won, game seconds
# simulated, the real-time factor per engine) and the wall seconds. Not a test: figures only.
#
# Usage: bench/autoplay/run.sh [JOBS]   (from the repository root; builds the release executable)
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs="${1:-$(nproc)}"
make release >/dev/null
exe=build/release/app/sniper
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
start=$(date +%s.%N)
status=0
"$exe" --data-dir "$data" sim --autoplay --set both --jobs "$jobs" --report "$data/report.json" \
    >"$data/out" || status=$?
end=$(date +%s.%N)
tail -n 3 "$data/out"
grep -F "fault" "$data/out" || true
awk -v s="$start" -v e="$end" -v j="$jobs" -v n="$(nproc)" 'BEGIN { printf "wall %.2f s with --jobs %s on %s cores\n", e - s, j, n }'
exit $status
