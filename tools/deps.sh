#!/usr/bin/env bash
# Installs the Debian 12 packages Kvelmar needs to build, test and benchmark,
# but only those that are missing, so a second run costs nothing.
set -euo pipefail

packages=(
    build-essential cmake g++ pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev
    libgif-dev
    libbenchmark-dev
    clang libclang-rt-14-dev
    fonts-dejavu-core
)
if [ "${1:-}" = "--screenshots" ]; then
    packages+=(xvfb xauth x11-utils imagemagick)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
