#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those missing. Idempotent; quiet when
# everything is already there.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config clang-format ccache
    nlohmann-json3-dev libsqlite3-dev libbullet-dev libsdl2-dev libcli11-dev libfmt-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    # the window: SDL2 with its fonts, OpenGL through libepoxy, screenshots compressed with zlib
    libsdl2-ttf-dev libepoxy-dev fonts-dejavu-core zlib1g-dev
    # the window's tests: a virtual display and the Mesa software driver
    xvfb xauth libgl1-mesa-dri libglx-mesa0
    # the window's focus test moves the X input focus itself
    libx11-dev
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q >/dev/null
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null
