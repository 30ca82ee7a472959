#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the mouse on the view under a virtual X server (Xvfb), as a user
# would use it: shows the circular membrane's full wave field, drags on the
# view with the left button, then double-clicks it. The drag must change the
# view's picture and the double-click must bring back the start picture,
# pixel for pixel. It builds nothing; tools/run.sh builds the program, and
# tools/test.sh runs this check.
#
# It waits on the window, never for a fixed time: for the window to be shown
# and focused, for the view to show the full wave field as `kvelmar --render`
# draws it, for the turned picture to settle, and for the start picture to
# come back (30 s at most for each).
#
# Usage: tools/check-view-turn.sh [KVELMAR-BINARY [OUTPUT-DIR]]
#   default binary: build/app/bin/kvelmar; the three window pictures
#   (start.png, turned.png, back.png) go to OUTPUT-DIR, by default a
#   temporary folder that is removed afterwards.
#
# Needs xvfb-run and Xvfb (xvfb), xauth, xdotool, import and compare
# (imagemagick) and xwininfo (x11-utils): tools/deps.sh --screenshots.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
# inside_xvfb, need_tools, run_inside_xvfb, start_kvelmar
source "$repo/tools/xvfb-prelude.sh"
# wait_for, wait_for_kvelmar_window
source "$repo/tools/xwindow.sh"

# Pixels that differ between two pictures (a number; ImageMagick's compare
# exits with 1 when they differ, which is no error here).
differs() { compare -metric AE "$1" "$2" null: 2>&1 || true; }

run_inside() {
    local binary=$1 out=$2
    # In Hungarian and the classic modes whatever the menu chose last: the
    # keys below open the Hungarian menus, and the picture is compared with
    # a classic one.
    start_kvelmar "$binary" --lang hu --modes classic

    local id=""
    wait_for_kvelmar_window "$pid" check-view-turn.sh
    local wx wy height
    wx=$(xwininfo -id "$id" | awk '/Absolute upper-left X/ { print $4 }')
    wy=$(xwininfo -id "$id" | awk '/Absolute upper-left Y/ { print $4 }')
    height=$(xwininfo -id "$id" | awk '/Height:/ { print $2 }')
    # The view, 480 x 406, below the menu bar (the window less the client
    # area's 440 pixels).
    local view="[480x406+0+$((height - 440))]"

    # The view takes the same picture as --render of the scene.
    "$binary" --render "$out/expected.png" --object circle --display filled \
        --state full-field 2>/dev/null

    # Ctrl+K: the circle; Ctrl+F: filled; Alt+Z, Down, Down, Return:
    # Szimuláció > Teljes hullámtér. The window takes them in order.
    xdotool key ctrl+k ctrl+f alt+z Down Down Return
    shows_full_field() {
        import -window "$id" "png:$out/start.png"
        [ "$(differs "$out/start.png$view" "$out/expected.png")" = 0 ]
    }
    wait_for shows_full_field ||
        { echo "check-view-turn.sh: the view never showed the full wave field" >&2; exit 1; }

    # Drag from the middle of the view 60 pixels right and 24 up, in steps.
    local cx=$((wx + 240)) cy=$((wy + 230))
    xdotool mousemove --sync "$cx" "$cy" mousedown 1
    for i in $(seq 12); do
        xdotool mousemove --sync $((cx + 5 * i)) $((cy - 2 * i))
    done
    xdotool mouseup 1
    # Turned, and still: two grabs in a row alike and unlike the start.
    import -window "$id" "png:$out/turned.png"
    settled_turned() {
        cp "$out/turned.png" "$out/previous.png"
        import -window "$id" "png:$out/turned.png"
        [ "$(differs "$out/turned.png$view" "$out/previous.png$view")" = 0 ] &&
            [ "$(differs "$out/turned.png$view" "$out/start.png$view")" != 0 ]
    }
    wait_for settled_turned || true # judged below, from the pictures

    xdotool click --repeat 2 --delay 80 1
    back_at_start() {
        import -window "$id" "png:$out/back.png"
        [ "$(differs "$out/back.png$view" "$out/start.png$view")" = 0 ]
    }
    wait_for back_at_start || true # judged below, from the pictures
    rm -f "$out/previous.png"

    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    trap - EXIT
    echo "$view" > "$out/view"
}

if inside_xvfb "$@"; then
    shift
    run_inside "$@"
    exit 0
fi

need_tools check-view-turn.sh xvfb-run:xvfb Xvfb:xvfb xauth:xauth xdotool:xdotool \
    import:imagemagick compare:imagemagick xwininfo:x11-utils
binary=$(realpath -m "${1:-$repo/build/app/bin/kvelmar}")
[ -x "$binary" ] || { echo "check-view-turn.sh: no program at $binary" >&2; exit 1; }

if [ -n "${2:-}" ]; then
    out=$(realpath -m "$2")
    mkdir -p "$out"
else
    out=$(mktemp -d)
    trap 'rm -rf "$out"' EXIT
fi
run_inside_xvfb 1024x768 "$out/settings" "$binary" "$out"

view=$(cat "$out/view")
turned=$(differs "$out/start.png$view" "$out/turned.png$view")
back=$(differs "$out/start.png$view" "$out/back.png$view")
echo "pixels changed by the drag: $turned; left changed after the double-click: $back"
if [ "$turned" = 0 ] || [ "$back" != 0 ]; then
    echo "check-view-turn.sh: FAILED" >&2
    exit 1
fi
echo "check-view-turn.sh: passed"
