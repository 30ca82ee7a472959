#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the mouse on the view under a virtual X server (Xvfb), as a user
# would use it: shows the circular membrane's full wave field, drags on the
# view with the left button, then double-clicks it. The drag must change the
# view's picture and the double-click must bring back the start picture,
# pixel for pixel. It builds nothing; tools/run.sh builds the program.
#
# Usage: tools/check-view-turn.sh [KVELMAR-BINARY [OUTPUT-DIR]]
#   default binary: build/app/bin/kvelmar; the three window pictures
#   (start.png, turned.png, back.png) go to OUTPUT-DIR, by default a
#   temporary folder that is removed afterwards.
#
# Needs xvfb-run and Xvfb (xvfb), xauth, xdotool, import and compare
# (imagemagick) and xwininfo (x11-utils): tools/deps.sh --screenshots.
set -euo pipefail

if [ "${1:-}" = "--inside-xvfb" ]; then
    inside=1
    shift
else
    inside=0
fi

repo=$(cd "$(dirname "$0")/.." && pwd)
binary=$(realpath -m "${1:-$repo/build/app/bin/kvelmar}")

run_inside() {
    local out=$1
    unset QT_QPA_PLATFORM # the X server, not the offscreen platform
    "$binary" &
    local pid=$!
    trap 'kill "$pid" 2>/dev/null || true' EXIT

    local id=""
    for _ in $(seq 100); do
        id=$(xwininfo -root -tree 2>/dev/null |
            awk '/\("kvelmar" "Kvelmar"\)/ && !/ 1x1\+/ { print $1; exit }' ||
            true)
        [ -n "$id" ] && break
        sleep 0.1
    done
    [ -n "$id" ] || { echo "check-view-turn.sh: no Kvelmar window appeared" >&2; exit 1; }
    sleep 1.5 # the first frames
    local wx wy
    wx=$(xwininfo -id "$id" | awk '/Absolute upper-left X/ { print $4 }')
    wy=$(xwininfo -id "$id" | awk '/Absolute upper-left Y/ { print $4 }')

    # Ctrl+K: the circle; Ctrl+F: filled; Alt+Z, Down, Down, Return:
    # Szimuláció > Teljes hullámtér.
    for key in ctrl+k ctrl+f alt+z Down Down Return; do
        xdotool key "$key"
        sleep 0.3
    done
    sleep 1
    import -window "$id" "png:$out/start.png"

    # Drag from the middle of the view 60 pixels right and 24 up.
    local cx=$((wx + 240)) cy=$((wy + 230))
    xdotool mousemove "$cx" "$cy"
    sleep 0.2
    xdotool mousedown 1
    for i in $(seq 12); do
        xdotool mousemove $((cx + 5 * i)) $((cy - 2 * i))
        sleep 0.05
    done
    xdotool mouseup 1
    sleep 1
    import -window "$id" "png:$out/turned.png"

    xdotool click --repeat 2 --delay 80 1
    sleep 1
    import -window "$id" "png:$out/back.png"

    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    trap - EXIT
}

if [ "$inside" = 1 ]; then
    run_inside "$2"
    exit 0
fi

missing=()
for tool in xvfb-run:xvfb Xvfb:xvfb xauth:xauth xdotool:xdotool import:imagemagick \
    compare:imagemagick xwininfo:x11-utils; do
    command -v "${tool%%:*}" > /dev/null || missing+=("${tool%%:*} (package ${tool#*:})")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "check-view-turn.sh: missing: ${missing[*]}" >&2
    echo "tools/deps.sh --screenshots installs them." >&2
    exit 1
fi
[ -x "$binary" ] || { echo "check-view-turn.sh: no program at $binary" >&2; exit 1; }

if [ -n "${2:-}" ]; then
    out=$(realpath -m "$2")
    mkdir -p "$out"
else
    out=$(mktemp -d)
    trap 'rm -rf "$out"' EXIT
fi
xvfb-run -a -s "-screen 0 1024x768x24" "$repo/tools/check-view-turn.sh" --inside-xvfb \
    "$binary" "$out"

# The view: 480 x 406 below the menu bar; the rows 20 to 419 lie inside it
# whatever the menu bar's height.
view='[480x400+0+20]'
differs() { compare -metric AE "$out/$1$view" "$out/$2$view" null: 2>&1 || true; }
turned=$(differs start.png turned.png)
back=$(differs start.png back.png)
echo "pixels changed by the drag: $turned; left changed after the double-click: $back"
if [ "$turned" = 0 ] || [ "$back" != 0 ]; then
    echo "check-view-turn.sh: FAILED" >&2
    exit 1
fi
echo "check-view-turn.sh: passed"
