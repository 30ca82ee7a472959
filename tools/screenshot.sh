#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes docs/screenshot.png again: starts Kvelmar under a virtual X server
# (Xvfb), shows the circular membrane filled, with two nodal circles, in the
# full wave field (a still picture, the same every time), and takes a
# picture of the window. It builds nothing; tools/run.sh builds the program.
#
# Usage: tools/screenshot.sh [KVELMAR-BINARY [OUTPUT.png]]
#   default binary: build/app/bin/kvelmar, default output: docs/screenshot.png
#   KVELMAR_SCALE=2 takes the picture at device pixel ratio 2
#   (QT_SCALE_FACTOR) on a screen of 2048 x 1536, e.g. for
#   docs/screenshot-scale2.png.
#   KVELMAR_EXACT=1 shows the exact modes instead: the circle filled with
#   one nodal circle and two nodal diameters, (m, N) = (2, 1), in the full
#   wave field, e.g. for docs/screenshot-exact.png.
#
# It waits on the window, never for a fixed time: for the window to be
# shown and focused, then for its view to show the picture `kvelmar
# --render` draws of the same scene (30 s at most for each).
#
# Needs xvfb-run and Xvfb (xvfb), xauth, import and compare (imagemagick),
# xwininfo (x11-utils) and xdotool: tools/deps.sh --screenshots.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
# inside_xvfb, need_tools, run_inside_xvfb, start_kvelmar
source "$repo/tools/xvfb-prelude.sh"
# wait_for, wait_for_kvelmar_window
source "$repo/tools/xwindow.sh"

# Everything below runs inside the virtual X server.
take_screenshot() {
    local binary=$1 output=$2 scale=${KVELMAR_SCALE:-1}
    # In Hungarian whatever language the menu last chose: the keys below
    # open the Hungarian menus. KVELMAR_SCALE sets Qt's scale factor.
    [ "$scale" = 1 ] || export QT_SCALE_FACTOR=$scale
    local scene=(--object circle --display filled --nodes 2 --state full-field)
    # Ctrl+K: the circle; Ctrl+F: filled; Tab from the size input to the
    # node count and Up twice: two nodal circles; Alt+Z, Down, Down, Return:
    # Szimuláció > Teljes hullámtér. In the exact modes one nodal circle,
    # then Tab on to the nodal diameters and Up twice: two.
    local keys=(ctrl+k ctrl+f Tab Up Up alt+z Down Down Return)
    local modes=classic
    if [ -n "${KVELMAR_EXACT:-}" ]; then
        modes=exact
        scene=(--object circle --display filled --nodes 1 --diameters 2 --state full-field)
        keys=(ctrl+k ctrl+f Tab Up Tab Up Up alt+z Down Down Return)
    fi
    start_kvelmar "$binary" --lang hu --modes "$modes"
    local id=""
    wait_for_kvelmar_window "$pid" screenshot.sh

    # The view, below the menu bar (the window less the client area's 440
    # logical pixels), shows what --render draws of the scene.
    env -u QT_SCALE_FACTOR "$binary" --render "$output.expected.png" --scale "$scale" \
        --modes "$modes" "${scene[@]}" 2>/dev/null
    local height
    height=$(xwininfo -id "$id" | awk '/Height:/ { print $2 }')
    local view="[$((480 * scale))x$((406 * scale))+0+$((height - 440 * scale))]"

    for key in "${keys[@]}"; do
        xdotool key "$key"
        sleep 0.3
    done
    shows_scene() {
        import -window "$id" "png:$output"
        [ "$(compare -metric AE "$output$view" "$output.expected.png" null: 2>&1 || true)" = 0 ]
    }
    local shown=0
    wait_for shows_scene || shown=1
    rm -f "$output.expected.png"
    [ "$shown" = 0 ] || { echo "screenshot.sh: the view never showed the scene" \
        "--render draws; $output is the window as it was then" >&2; exit 1; }
}

if inside_xvfb "$@"; then
    shift
    take_screenshot "$@"
    exit 0
fi

need_tools screenshot.sh xvfb-run:xvfb Xvfb:xvfb xauth:xauth import:imagemagick \
    compare:imagemagick xwininfo:x11-utils xdotool:xdotool
binary=$(realpath -m "${1:-$repo/build/app/bin/kvelmar}")
output=$(realpath -m "${2:-$repo/docs/screenshot.png}")
if [ ! -x "$binary" ]; then
    echo "screenshot.sh: no program at $binary (tools/run.sh builds it)" >&2
    exit 1
fi

mkdir -p "$(dirname "$output")"
screen=1024x768
if [ -n "${KVELMAR_SCALE:-}" ]; then
    screen=2048x1536
fi
settings=$(mktemp -d)
trap 'rm -rf "$settings"' EXIT
run_inside_xvfb "$screen" "$settings" "$binary" "$output"
echo "Wrote $output ($(stat -c %s "$output") bytes)"
