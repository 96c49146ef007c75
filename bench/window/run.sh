#!/usr/bin/env bash
# Frame times of the window: the most crowded mission of each mission set, played for 600 frames
# at 1280x720 under Xvfb with the Mesa software driver, on two cores. Prints, per set, the mean
# and 95th-percentile frame time and our own CPU time per frame (the main thread's: the engine's
# frame and the renderer's work, not the driver's rasterising threads), and the whole process's
# CPU time per frame (the driver's threads included: steadier than frame times on a machine
# shared with other work). Not a test: figures only.
#
# Usage: bench/window/run.sh [FRAMES]   (from the repository root; builds the release executable)
#   CORES=0,1   the two cores to run on (taskset's list)    JOBS=N   build jobs
# A mission plays its shipped touch script (content/inputs/mission<N>_<set>.json, written by
# tools/make_touch_scripts.py), so the frames show a fight: the offer declined, the walk, the
# scope and the shots. The last measured frame is saved as build/release/bench-window/<set>.png.
set -euo pipefail
cd "$(dirname "$0")/../.."
frames="${1:-600}"
cores="${CORES:-0,1}"
make release >/dev/null
exe=build/release/app/sniper
out=build/release/bench-window
mkdir -p "$out"

for set in old new; do
    # The mission whose environment holds the most enemies, hostages and explosives.
    read -r level scene < <(python3 - "$set" <<'PY'
import json, sys
envs = {e["buildIndex"]: e for e in json.load(open("content/missions/environments.json"))["environments"]}
def crowd(e):
    s = e["spawns"]
    return s["enemy"]["TotalNumberOfEnemys"] + s["TotalNumberOfHostages"] + s["TotalNumberOfExplosives"]
missions = json.load(open(f"content/missions/{sys.argv[1]}_missions.json"))["missions"]
best = max((m for m in missions if m["level"] > 0), key=lambda m: (crowd(envs[m["Connected_Scene"]]), m["level"]))
print(best["level"], best["Connected_Scene"])
PY
)
    newLevels=$([ "$set" = new ] && echo true || echo false)
    scenario="$out/$set.scenario.json"
    printf '{"description": "bench: the %s mission set", "remote_config": {"values": {"newLevels": "%s"}}}\n' \
        "$set" "$newLevels" > "$scenario"
    input=()
    script="content/inputs/mission${level}_${set}.json"
    if [ -f "$script" ]; then input=(--input "$script"); fi
    rm -rf "$out/data-$set"
    LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 1280x720x24" taskset -c "$cores" "$exe" \
        --data-dir "$out/data-$set" play --level "$level" --scenario "$scenario" "${input[@]}" \
        --size 1280x720 --frames "$frames" --frames-report "$out/$set.json" \
        --last-frame "$out/$set.png" >/dev/null
    python3 - "$set" "$level" "$scene" "$out/$set.json" "${input[1]:-}" "$out/$set.png" <<'PY'
import json, sys
r = json.load(open(sys.argv[4]))
print(f"{sys.argv[1]} set, level {sys.argv[2]} (scene {sys.argv[3]}): {r['frames']} frames at "
      f"{r['width']}x{r['height']}: mean {r['frameMeanMs']:.2f} ms ({r['fps']:.1f} fps), "
      f"p95 {r['frameP95Ms']:.2f} ms; our CPU per frame mean {r['cpuMeanMs']:.2f} ms, "
      f"p95 {r['cpuP95Ms']:.2f} ms; process CPU per frame mean {r['processCpuMeanMs']:.2f} ms, "
      f"p95 {r['processCpuP95Ms']:.2f} ms; 3D at {r['renderScale'] * 100:.0f} %; "
      f"{'script ' + sys.argv[5] if sys.argv[5] else 'no script'}; last frame {sys.argv[6]}")
PY
done
