#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Saves one period of the GIF driver's scenes natively and in the
# WebAssembly module, the way the page saves an animation (TGifExport, a
# few frames at a time, the live view drawing between them), and checks
# that the module's files are byte for byte those `kvelmar --render
# FILE.gif` writes for the same scenes: the same frames, palettes and
# encoder. Also that the module's quantised frames (more than 256 colours)
# equal the native ones. Exits 1 on the first difference, naming it.
#
# Usage: gifcompare.sh KVELMAR NATIVE_GIFS MODULE_JS MESH_DIR
#   KVELMAR      the desktop program (its --render)
#   NATIVE_GIFS  kvelmar_gifs of the native build of web/
#   MODULE_JS    kvelmar_gifs.js of the emscripten build of web/
#   MESH_DIR     the folder of the mesh files (the native build's meshes/)
set -euo pipefail

if [ $# -ne 4 ]; then
    echo "usage: gifcompare.sh KVELMAR NATIVE_GIFS MODULE_JS MESH_DIR" >&2
    exit 2
fi
kvelmar=$1
native=$2
module=$3
meshes=$4

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
mkdir -p "$out/render" "$out/native" "$out/module"

run() { # log name, command...
    local log=$out/$1.log
    shift
    if ! "$@" > "$log" 2>&1; then
        cat "$log" >&2
        echo "gifcompare.sh: failed: $*" >&2
        exit 1
    fi
}

same() { # what, expected file, file
    if ! cmp "$2" "$3" > "$out/cmp" 2>&1; then
        echo "gifcompare.sh: $1: $(cat "$out/cmp") ($(stat -c %s "$2") and $(stat -c %s "$3") bytes)" >&2
        exit 1
    fi
}

run native "$native" "$meshes" "$out/native"
# Emscripten 3.1.6's loader fetches the .wasm when the runtime has a fetch,
# which node 18 and later have and which cannot read a file path.
run module node --no-experimental-fetch "$module" "$meshes" "$out/module"

count=0
while IFS=$'\t' read -r name options; do
    # shellcheck disable=SC2086 # the options are words
    run "render-$name" "$kvelmar" --render "$out/render/$name.gif" $options --data-dir "$meshes"
    same "$name: the module's GIF differs from kvelmar --render's" \
        "$out/render/$name.gif" "$out/module/$name.gif"
    same "$name: the native driver's GIF differs from kvelmar --render's" \
        "$out/render/$name.gif" "$out/native/$name.gif"
    count=$((count + 1))
done < <("$native" --list)
[ "$count" -gt 0 ] || { echo "gifcompare.sh: the driver lists no scenes" >&2; exit 1; }
same "many-colours: the module's quantised GIF differs from the native one" \
    "$out/native/many-colours.gif" "$out/module/many-colours.gif"
echo "The module's GIFs equal kvelmar --render's, byte for byte: $count scenes" \
    "($(grep '^gif ' "$out/module.log" | awk '$1 == "gif" && NF == 4 { f += $3 } END { print f }') frames)," \
    "and the quantised frames equal the native ones."
