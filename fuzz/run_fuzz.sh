#!/usr/bin/env bash
# run_fuzz.sh TARGET WORK_DIR RUNS SEED_DIR...: fuzzes one reader from a fresh corpus seeded with
# the shipped files of its kind. A fixed seed and number of inputs keep the short run in
# `make test` repeatable; FUZZ_SECONDS=N (as `make fuzz` sets) fuzzes for N seconds instead.
# Inputs that crash are left in WORK_DIR as crash-*.
set -u
target="$1"
work="$2"
runs="$3"
shift 3
rm -rf "$work"
mkdir -p "$work/corpus"
for dir in "$@"; do
    [ -d "$dir" ] && find "$dir" -maxdepth 1 -type f \( -name '*.json' -o -name '*.jsonl' \) \
        -exec cp {} "$work/corpus/" \;
done
limit=(-runs="$runs" -seed=1)
if [ -n "${FUZZ_SECONDS:-}" ]; then limit=(-max_total_time="$FUZZ_SECONDS"); fi
cd "$work" && exec "$target" "${limit[@]}" -max_len=65536 -timeout=20 -rss_limit_mb=2048 \
    -print_final_stats=1 corpus
