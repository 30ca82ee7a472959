#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Kvelmar's browser edition into build/web/ and serves it at
# http://127.0.0.1:8000/ (on this computer only). Installs what it needs
# first, as tools/run.sh does.
#
# Usage: tools/web.sh [--port N] [--build-only] [--stub-core]
#   --port N       serve on port N instead of 8000
#   --build-only   build the site, do not serve it
#   --stub-core    put the development stand-in of the core's module in the
#                  site (web/tests/stub): for work on the page alone; such a
#                  site shows no real frames and is never to be shipped
#
# The site is static: index.html, the page's script and style, the
# button pictures and the icon (drawn by the program's own code), the
# English texts (from translations/kvelmar_en.ts), the help files, and the
# core compiled to WebAssembly (kvelmar-core.mjs and kvelmar-core.wasm).
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
    echo "usage: tools/web.sh [--port N] [--build-only] [--stub-core]" >&2
    exit 2
}

port=8000
serve=true
stub=false
while [ $# -gt 0 ]; do
    case "$1" in
    --port)
        [ $# -ge 2 ] || usage
        port=$2
        shift
        ;;
    --build-only) serve=false ;;
    --stub-core) stub=true ;;
    *) usage ;;
    esac
    shift
done
if ! [[ "$port" =~ ^[0-9]+$ ]] || [ "$port" -lt 1 ] || [ "$port" -gt 65535 ]; then
    echo "web.sh: --port takes a port number from 1 to 65535, not \"$port\"" >&2
    exit 2
fi

tools/deps.sh --web

site=$PWD/build/web
mkdir -p build
# The page's generated files come from native tools (Qt Gui for the
# pictures, Qt Core for the translations): only those targets are built.
cmake -S . -B build/web-tools -DCMAKE_BUILD_TYPE=Release -DKVELMAR_TESTS=OFF \
    -DKVELMAR_BENCH=OFF -DKVELMAR_WEB_DIR="$site" > build/web-tools.configure.log 2>&1 ||
    { cat build/web-tools.configure.log; exit 1; }
cmake --build build/web-tools --target kvelmar_web_site -j"$(nproc)"

# The core's module: the stand-in, or the WebAssembly build of web/.
rm -f "$site"/kvelmar-core.*
if $stub; then
    cp web/tests/stub/kvelmar-core.mjs "$site/kvelmar-core.mjs"
    echo "web.sh: the site has the development stand-in of the core, not the core" >&2
elif [ -f web/CMakeLists.txt ]; then
    emcmake cmake -S web -B build/web-core -DCMAKE_BUILD_TYPE=Release \
        > build/web-core.configure.log 2>&1 || { cat build/web-core.configure.log; exit 1; }
    cmake --build build/web-core -j"$(nproc)"
    for file in build/web-core/kvelmar-core.mjs build/web-core/kvelmar-core.wasm; do
        [ -f "$file" ] || { echo "web.sh: the WebAssembly build left no $file" >&2; exit 1; }
    done
    cp build/web-core/kvelmar-core.* "$site/"
else
    echo "web.sh: the core's WebAssembly build (web/CMakeLists.txt) is not there;" \
        "--stub-core builds the page with a stand-in" >&2
    exit 1
fi
echo "Site: $site"

if $serve; then
    exec node tools/webserve.mjs "$site" --port "$port"
fi
