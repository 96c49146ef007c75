#!/usr/bin/env bash
# Reads the include lines of the source tree and fails on any include across a forbidden layer:
# the engine layer includes neither the kit nor the game, the kit does not include the game, only
# the front-end includes SDL or GL, and no source reaches another folder by a relative path (which
# would slip past the build's per-layer include roots).
set -uo pipefail
src="${1:?usage: check_includes.sh SRC_DIR}"
status=0

forbid() { # forbid DIR PATTERN WHAT
    local hits
    hits=$(grep -rnE --include='*.h' --include='*.cpp' "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]($2)" "$1" 2>/dev/null)
    if [ -n "$hits" ]; then
        echo "forbidden include ($3):"
        echo "$hits"
        status=1
    fi
}

forbid "$src/platform" 'kit/|game/|render/' 'the engine layer sees neither the kit, the game nor the front-end'
forbid "$src/kit" 'game/|render/' 'the kit does not see the game or the front-end'
forbid "$src/game" 'render/' 'the game does not see the front-end'
for dir in "$src/game"/*/; do
    [ "$(basename "$dir")" = autoplay ] && continue
    forbid "$dir" 'game/autoplay/' 'the game does not see the autoplay drivers that play it'
done
forbid "$src/platform/input" 'platform/ui/' 'input sits below the UI (pointer events live in input/)'
for dir in "$src/platform" "$src/kit" "$src/game"; do
    forbid "$dir" 'SDL|GL/|epoxy/|imgui' 'only the front-end includes SDL or GL'
done
forbid "$src" '\.\./' 'relative include across folders'

[ $status -eq 0 ] && echo "layers: every include stays inside its layer"
exit $status
