#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The browser edition's GIF against the desktop's: builds the GIF driver of
# web/ natively and as a WebAssembly module (giflib from Debian's source
# package, tools/giflib-source.sh), and the desktop program unless one is
# given, then runs web/driver/gifcompare.sh: the module's saved animations
# must be byte for byte those of `kvelmar --render FILE.gif`.
#
# Usage: tools/web-gif-test.sh [--kvelmar PROGRAM]
#   --kvelmar PROGRAM  a desktop program already built (e.g. the test
#                      suite's build/release/bin/kvelmar); without it,
#                      build/web-gif/desktop is built (the program only)
set -euo pipefail
cd "$(dirname "$0")/.."

kvelmar=
while [ $# -gt 0 ]; do
    case "$1" in
    --kvelmar)
        [ $# -ge 2 ] || { echo "usage: web-gif-test.sh [--kvelmar PROGRAM]" >&2; exit 2; }
        kvelmar=$2
        shift 2
        ;;
    *)
        echo "usage: web-gif-test.sh [--kvelmar PROGRAM]" >&2
        exit 2
        ;;
    esac
done

# deps.sh --web, NODE_PATH, node_module
source tools/emscripten-env.sh

jobs=$(nproc)
dir=build/web-gif
mkdir -p "$dir"
configure() { # folder, configure command...
    local folder=$1
    shift
    "$@" > "$folder.configure.log" 2>&1 || { cat "$folder.configure.log"; exit 1; }
}
if [ -z "$kvelmar" ]; then
    echo "== Building the desktop program ($dir/desktop)"
    configure "$dir/desktop" cmake -S . -B "$dir/desktop" -DCMAKE_BUILD_TYPE=Release \
        -DKVELMAR_TESTS=OFF -DKVELMAR_BENCH=OFF
    cmake --build "$dir/desktop" --target kvelmar -j"$jobs" > "$dir/desktop.build.log" 2>&1 ||
        { cat "$dir/desktop.build.log"; exit 1; }
    kvelmar=$dir/desktop/bin/kvelmar
fi
echo "== Building the GIF driver natively ($dir/native) and as WebAssembly ($dir/module)"
configure "$dir/native" cmake -S web -B "$dir/native" -DCMAKE_BUILD_TYPE=Release
cmake --build "$dir/native" --target kvelmar_gifs kvelmar_scene_meshes -j"$jobs" \
    > "$dir/native.build.log" 2>&1 || { cat "$dir/native.build.log"; exit 1; }
configure "$dir/module" emcmake cmake -S web -B "$dir/module" -DCMAKE_BUILD_TYPE=Release
cmake --build "$dir/module" --target kvelmar_gifs -j"$jobs" > "$dir/module.build.log" 2>&1 ||
    { cat "$dir/module.build.log"; exit 1; }

echo "== Saving the scenes' animations with kvelmar --render, natively and in the module"
web/driver/gifcompare.sh "$kvelmar" "$dir/native/driver/kvelmar_gifs" \
    "$dir/module/driver/kvelmar_gifs.js" "$dir/native/meshes"
