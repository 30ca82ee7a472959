#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Kvelmar's browser edition into build/web/ and serves it at
# http://127.0.0.1:8000/ (on this computer only). Installs what it needs
# first, as tools/run.sh does.
#
# Usage: tools/web.sh [--port N] [--build-only] [--native-build DIR]
#   --port N             serve on port N instead of 8000
#   --build-only         build the site, do not serve it
#   --native-build DIR   take the native tools (the pictures, the texts, the
#                        meshes) from the program's build in DIR instead of
#                        build/web-tools (tools/test.sh passes its own)
#
# The site is a static folder: index.html, the page's script (main.js with
# the modules it imports bundled in, tools/pagebundle.h) and style, the
# button pictures and the icon (drawn by the program's own code), the
# English texts (from translations/kvelmar_en.ts), the help files, the
# core compiled to WebAssembly (kvelmar-core.mjs, .wasm, and .data with the
# mesh files) with giflib's copyright, the app's manifests and the service
# worker that keeps the site for use offline (tools/webcache.mjs). Any web
# server can serve it as it is.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
    echo "usage: tools/web.sh [--port N] [--build-only] [--native-build DIR]" >&2
    exit 2
}

port=8000
serve=true
native=build/web-tools
while [ $# -gt 0 ]; do
    case "$1" in
    --port)
        [ $# -ge 2 ] || usage
        port=$2
        shift
        ;;
    --native-build)
        [ $# -ge 2 ] || usage
        native=$2
        shift
        ;;
    --build-only) serve=false ;;
    *) usage ;;
    esac
    shift
done
if ! [[ "$port" =~ ^[0-9]+$ ]] || [ "$port" -lt 1 ] || [ "$port" -gt 65535 ]; then
    echo "web.sh: --port takes a port number from 1 to 65535, not \"$port\"" >&2
    exit 2
fi

# deps.sh --web, NODE_PATH, node_module
source tools/emscripten-env.sh

site=$PWD/build/web
jobs=$(nproc)
mkdir -p build
# The page's generated files and the meshes come from native tools (Qt Gui
# for the pictures, Qt Core for the texts, the mesh generator): only those
# targets are built.
# A build folder of its own is made without the tests and the benchmark;
# one that is there keeps its settings.
settings=()
if [ ! -f "$native/CMakeCache.txt" ]; then
    settings=(-DCMAKE_BUILD_TYPE=Release -DKVELMAR_TESTS=OFF -DKVELMAR_BENCH=OFF)
fi
cmake -S . -B "$native" "${settings[@]}" -DKVELMAR_WEB_DIR="$site" \
    > "$native.web-configure.log" 2>&1 || { cat "$native.web-configure.log"; exit 1; }
cmake --build "$native" --target kvelmar_web_site kvelmar_meshes -j"$jobs"
# The page's modules are bundled into main.js (tools/pagebundle.h): it must
# parse as one module (a name declared twice in it would stop the page).
node --input-type=module --check < "$site/main.js" ||
    { echo "web.sh: the bundled $site/main.js does not parse" >&2; exit 1; }

# The core's module, with the native build's meshes in it.
emcmake cmake -S web -B build/web-core -DCMAKE_BUILD_TYPE=Release \
    -DKVELMAR_MESH_DIR="$PWD/$native/bin" > build/web-core.configure.log 2>&1 ||
    { cat build/web-core.configure.log; exit 1; }
cmake --build build/web-core --target kvelmar_core -j"$jobs"
cp build/web-core/kvelmar-core.mjs build/web-core/kvelmar-core.wasm build/web-core/kvelmar-core.data \
    build/web-core/giflib-copyright.txt "$site/"
# Last, as it lists every file: the app's manifests and the service
# worker with the site's files and their version.
node tools/webcache.mjs "$site"
echo "Site: $site"

if $serve; then
    exec node tools/webserve.mjs "$site" --port "$port"
fi
