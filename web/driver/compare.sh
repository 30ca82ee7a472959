#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Draws the scene driver's scenes, its soups of awkward polygons and its
# numbers read and written as text natively and in the WebAssembly module,
# and compares every checksum: the module must give the native frames, bit
# for bit. Exits 1 on the first difference, printing it.
#
# Usage: compare.sh NATIVE_DRIVER MODULE_JS MESH_DIR [FRAMES]
#   NATIVE_DRIVER  kvelmar_scenes of the native build of web/
#   MODULE_JS      kvelmar_scenes.js of the emscripten build of web/
#   MESH_DIR       the folder of the mesh files (the native build's meshes/)
#   FRAMES         frames per scene (default 60)
set -euo pipefail

if [ $# -lt 3 ] || [ $# -gt 4 ]; then
    echo "usage: compare.sh NATIVE_DRIVER MODULE_JS MESH_DIR [FRAMES]" >&2
    exit 2
fi
native=$1
module=$2
meshes=$3
frames=${4:-60}

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# Emscripten 3.1.6's loader fetches the .wasm when the runtime has a fetch,
# which node 18 and later have and which cannot read a file path.
"$native" "$meshes" --frames "$frames" --numbers --soups | grep -v '^time ' > "$out/native"
node --no-experimental-fetch "$module" "$meshes" --frames "$frames" --numbers --soups |
    grep -v '^time ' > "$out/module"

if ! cmp -s "$out/native" "$out/module"; then
    echo "The module's checksums differ from the native ones (native <, module >):" >&2
    diff "$out/native" "$out/module" | head -20 >&2
    exit 1
fi
echo "The module draws the native frames: $(grep -c '^frame ' "$out/native") frames equal."
