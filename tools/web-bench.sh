#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The core in WebAssembly against the native core: builds the scene driver
# of web/ natively and as a module for node, draws the same scenes with
# both in one run (alternating, several runs), checks that every frame is
# the same, and prints each scene's milliseconds per frame in both, then a
# line `ratio R`: the module's time over the native one for the filled,
# running 8000-quad circle in the 480 x 406 view (the aim is R <= 1.5), and
# a line `ratio-mix R`: the same for that circle running a mix of all
# its 121 modes and partners (the aim is R <= 1.5 too). Last it builds the
# site and times the page's first frame in headless chromium, from the
# start of navigation (web/tests/firstframe.mjs): the medians of cold visits
# (a new profile, nothing cached) and warm ones (the service worker's
# cache) as lines `first-frame-cold MS` and `first-frame-warm MS` (the aim
# for a cold visit is at most 1000 ms). A benchmark to run by hand, not a
# timed test; the machine should be quiet.
#
# Usage: tools/web-bench.sh [--frames N] [--runs K]
#   --frames N  frames per scene and run (default 300)
#   --runs K    runs of each build; each scene's median counts (default 3)
set -euo pipefail
cd "$(dirname "$0")/.."

frames=300
runs=3
while [ $# -gt 0 ]; do
    case "$1" in
    --frames) frames=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    *)
        echo "usage: web-bench.sh [--frames N] [--runs K]" >&2
        exit 2
        ;;
    esac
done

# deps.sh --web, NODE_PATH, node_module
source tools/emscripten-env.sh

jobs=$(nproc)
native=build/web-bench/native
module=build/web-bench/module
mkdir -p build/web-bench
echo "== Building natively ($native) and as WebAssembly ($module)"
cmake -S web -B "$native" -DCMAKE_BUILD_TYPE=Release > "$native.configure.log" 2>&1 ||
    { cat "$native.configure.log"; exit 1; }
cmake --build "$native" -j"$jobs" > "$native.build.log" 2>&1 || { cat "$native.build.log"; exit 1; }
emcmake cmake -S web -B "$module" -DCMAKE_BUILD_TYPE=Release > "$module.configure.log" 2>&1 ||
    { cat "$module.configure.log"; exit 1; }
cmake --build "$module" -j"$jobs" > "$module.build.log" 2>&1 || { cat "$module.build.log"; exit 1; }
meshes=$native/meshes
echo "module: $(stat -c %s "$module/driver/kvelmar_scenes.wasm") bytes of WebAssembly"

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
echo "== Drawing $frames frames of each scene, $runs runs, native and module in turn"
for run in $(seq "$runs"); do
    "$native/driver/kvelmar_scenes" "$meshes" --frames "$frames" > "$out/native.$run"
    node_module "$module/driver/kvelmar_scenes.js" "$meshes" --frames "$frames" > "$out/module.$run"
    if ! cmp -s <(grep '^frame ' "$out/native.$run") <(grep '^frame ' "$out/module.$run"); then
        echo "The module's frames differ from the native ones (native <, module >):" >&2
        diff <(grep '^frame ' "$out/native.$run") <(grep '^frame ' "$out/module.$run") | head -20 >&2
        exit 1
    fi
done
echo "Every frame of the module equals the native one."
web/driver/compare.sh "$native/driver/kvelmar_scenes" "$module/driver/kvelmar_scenes.js" \
    "$meshes" 20

# Each scene's median over the runs, native and module, and their ratio.
cat "$out"/native.* | awk '$1 == "time" { print "native", $2, $3 }' > "$out/times"
cat "$out"/module.* | awk '$1 == "time" { print "module", $2, $3 }' >> "$out/times"
sort -k1,1 -k2,2 -k3,3g "$out/times" | awk -v runs="$runs" '
    { key = $1 " " $2; n[key]++; v[key, n[key]] = $3; if (!($2 in seen)) { seen[$2] = 1; order[++scenes] = $2 } }
    END {
        printf "%-30s %12s %12s %8s\n", "scene", "native ms", "module ms", "ratio"
        for (i = 1; i <= scenes; i++) {
            s = order[i]
            a = v["native " s, int((n["native " s] + 1) / 2)]
            b = v["module " s, int((n["module " s] + 1) / 2)]
            printf "%-30s %12.3f %12.3f %8.2f\n", s, a, b, b / a
            if (s == "circle-filled-running") ratio = b / a
            if (s == "circle-mix-all") mixRatio = b / a
        }
        printf "ratio %.2f\n", ratio
        printf "ratio-mix %.2f\n", mixRatio
    }'

echo "== The page's first frame, cold and warm visits"
tools/web.sh --build-only > build/web-bench/site.log 2>&1 || { cat build/web-bench/site.log; exit 1; }
(cd web/tests && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --prefer-offline \
    --loglevel=error)
node web/tests/firstframe.mjs --site build/web --visits 5
