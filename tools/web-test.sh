#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The browser edition's tests: builds the site (tools/web.sh --build-only)
# and the native program whose --render pictures are the reference, then
#   - the site's module against --render, in node (web/tests/module.mjs):
#     a table of scenes, every frame compared pixel for pixel;
#   - the scene driver's scenes, soups of awkward polygons and numbers as
#     text, native and in WebAssembly (web/driver/compare.sh);
#   - the page in Debian's chromium, headless (web/tests/run.mjs, through
#     puppeteer-core installed from web/tests/package-lock.json, with no
#     browser download).
# Nothing leaves 127.0.0.1. Fails on any failed test; none is skipped.
#
# Usage: tools/web-test.sh [--native-build DIR] [--only TEXT]
#   --native-build DIR  the program's build to take kvelmar and the native
#                       tools from (default build/web-tools; tools/test.sh
#                       passes its own)
#   --only TEXT         only the page tests whose name contains TEXT
set -euo pipefail
cd "$(dirname "$0")/.."

native=build/web-tools
run_options=()
while [ $# -gt 0 ]; do
    case "$1" in
    --native-build)
        native=$2
        shift
        ;;
    --only)
        run_options+=(--only "$2")
        shift
        ;;
    *)
        echo "usage: tools/web-test.sh [--native-build DIR] [--only TEXT]" >&2
        exit 2
        ;;
    esac
    shift
done

# deps.sh --web, NODE_PATH, node_module
source tools/emscripten-env.sh
tools/web.sh --build-only --native-build "$native"
cmake --build "$native" --target kvelmar -j"$(nproc)"
kvelmar=$native/bin/kvelmar

# The test packages, exactly as the lock file has them; puppeteer-core
# brings no browser (the packaged chromium is used).
(cd web/tests && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --prefer-offline \
    --loglevel=error)

echo "== The site's module against kvelmar --render, in node"
node_module web/tests/module.mjs --site build/web --kvelmar "$kvelmar"
echo "== The scene driver, native and in WebAssembly"
cmake -S web -B build/web-native -DCMAKE_BUILD_TYPE=Release > build/web-native.configure.log 2>&1 ||
    { cat build/web-native.configure.log; exit 1; }
cmake --build build/web-native -j"$(nproc)" > build/web-native.build.log 2>&1 ||
    { cat build/web-native.build.log; exit 1; }
cmake --build build/web-core --target kvelmar_scenes -j"$(nproc)" > build/web-core.driver.log 2>&1 ||
    { cat build/web-core.driver.log; exit 1; }
web/driver/compare.sh build/web-native/driver/kvelmar_scenes build/web-core/driver/kvelmar_scenes.js \
    build/web-native/meshes 20
echo "== The page in chromium, headless"
node web/tests/run.mjs --site build/web --kvelmar "$kvelmar" "${run_options[@]}"
