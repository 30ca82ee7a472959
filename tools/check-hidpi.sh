#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks under a virtual X server (Xvfb) that the window's view shows the
# same pixels as the headless picture:
#   1. QT_SCALE_FACTOR=2: the view equals `kvelmar --render --scale 2`;
#   2. F11 on a 1920 x 1080 screen: the view fills the screen beside the
#      panel and equals `kvelmar --render --view-size` of its size.
# The scene in both: the circular membrane, filled, two nodal circles, full
# wave field, in the classic modes.
#   3. The exact modes chosen in the Szimuláció menu, the circle filled with
#      one nodal circle and two nodal diameters, full wave field: the view
#      equals `kvelmar --render --modes exact` of that scene.
# It waits on the window, never for a fixed time: for the window
# to be shown and focused, for its full-screen size, and then for the screen
# to show the picture (30 s at most; the screen as it was then is reported).
# tools/test.sh runs it.
#
# Usage: tools/check-hidpi.sh [KVELMAR-BINARY]   (default build/app/bin/kvelmar)
# Needs xvfb-run, Xvfb, xauth, import (imagemagick), xwininfo (x11-utils),
# xdotool and python3: tools/deps.sh --screenshots.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
scene=(--object circle --display filled --nodes 2 --state full-field)
exact_scene=(--modes exact --object circle --display filled --nodes 1 --diameters 2
             --state full-field)
# inside_xvfb, need_tools, run_inside_xvfb, start_kvelmar
source "$repo/tools/xvfb-prelude.sh"
# wait_for, wait_for_kvelmar_window
source "$repo/tools/xwindow.sh"

# Compares the picture with the screen grab at (left, top) and counts the
# rows that differ; exits 0 when none does.
compare() {
    python3 - "$1" "$2" "$3" "$4" <<'PYTHON'
import sys
def read(path):
    data = open(path, "rb").read()
    magic, w, h, depth, pixels = data.split(maxsplit=4)
    w, h = int(w), int(h)
    return w, h, data[len(data) - 3 * w * h:]
sw, sh, screen = read(sys.argv[1])
pw, ph, picture = read(sys.argv[2])
left, top = int(sys.argv[3]), int(sys.argv[4])
def rows_differing(left, top):
    return sum(screen[3 * ((y + top) * sw + left):3 * ((y + top) * sw + left + pw)] !=
               picture[3 * y * pw:3 * (y + 1) * pw] for y in range(ph))
# The window's reported place may be a pixel or two off: look around it.
differ, left, top = min((rows_differing(x, y), x, y)
                        for y in range(max(top - 3, 0), min(top + 4, sh - ph + 1))
                        for x in range(max(left - 3, 0), min(left + 4, sw - pw + 1)))
print(f"view {pw} x {ph} at ({left}, {top}) on a {sw} x {sh} screen: {differ} rows differ")
sys.exit(1 if differ else 0)
PYTHON
}

if inside_xvfb "$@"; then
    binary=$2 scale=$3 fullscreen=$4 exact=$5 work=$6
    export QT_SCALE_FACTOR=$scale
    # Hungarian and the classic modes, whatever the menu chose last: the
    # keys below open the Hungarian menus and switch the modes on.
    start_kvelmar "$binary" --lang hu --modes classic

    id=""
    wait_for_kvelmar_window "$pid" check-hidpi.sh

    # The window's height less the client area's 440 logical pixels: the
    # menu bar, in device pixels.
    height=$(xwininfo -id "$id" | awk '/Height:/ { print $2 }')
    menubar=$((height - 440 * scale))

    # Ctrl+K: the circle; Ctrl+F: filled; Tab from the size input to the
    # node count and Up twice: two nodal circles; Alt+Z, Down, Down,
    # Return: Szimuláció > Teljes hullámtér. The window takes them in order.
    # The exact modes: Alt+Z, Up (round to the menu's last item), Return:
    # Szimuláció > Pontos módusok; then one nodal circle, and Tab on to the
    # nodal diameters, Up twice: two.
    if [ "$exact" = 1 ]; then
        xdotool key ctrl+k ctrl+f alt+z Up Return Tab Up Tab Up Up alt+z Down Down Return
    else
        xdotool key ctrl+k ctrl+f Tab Up Up alt+z Down Down Return
    fi
    if [ "$exact" = 1 ]; then
        env -u QT_SCALE_FACTOR "$binary" --render "$work/expected.ppm" --scale "$scale" \
            "${exact_scene[@]}" 2>/dev/null
    elif [ "$fullscreen" = 1 ]; then
        xdotool key F11
        full_size() { xwininfo -id "$id" | grep -q -- "-geometry 1920x1080+0+0"; }
        wait_for full_size || { echo "check-hidpi.sh: F11 did not fill the screen" >&2; exit 1; }
        width=$((1920 - 154))
        height=$((1080 - menubar - 34))
        env -u QT_SCALE_FACTOR "$binary" --render "$work/expected.ppm" \
            --view-size "${width}x${height}" "${scene[@]}" 2>/dev/null
    else
        env -u QT_SCALE_FACTOR "$binary" --render "$work/expected.ppm" --scale "$scale" \
            "${scene[@]}" 2>/dev/null
    fi

    # The screen until it shows the picture.
    shows_picture() {
        local x y
        read -r x y < <(xwininfo -id "$id" | awk '/Absolute upper-left X:/ { x = $4 }
                                                /Absolute upper-left Y:/ { y = $4 }
                                                END { print x, y }')
        import -window root -depth 8 "ppm:$work/screen.ppm"
        compare "$work/screen.ppm" "$work/expected.ppm" "$x" $((y + menubar)) > "$work/result"
    }
    wait_for shows_picture && status=0 || status=1
    cat "$work/result"
    exit $status
fi

need_tools check-hidpi.sh xvfb-run:xvfb Xvfb:xvfb xauth:xauth import:imagemagick \
    xwininfo:x11-utils xdotool:xdotool python3:python3
binary=$(realpath -m "${1:-$repo/build/app/bin/kvelmar}")
[ -x "$binary" ] || { echo "check-hidpi.sh: no program at $binary" >&2; exit 1; }
work=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT

# Each case with settings of its own: a case does not see another's.
status=0
echo "1. QT_SCALE_FACTOR=2"
run_inside_xvfb 2048x1536 "$work/settings-1" "$binary" 2 0 0 "$work" || status=1
echo "2. F11 on a 1920 x 1080 screen"
run_inside_xvfb 1920x1080 "$work/settings-2" "$binary" 1 1 0 "$work" || status=1
echo "3. The exact modes from the menu"
run_inside_xvfb 1024x768 "$work/settings-3" "$binary" 1 0 1 "$work" || status=1
if [ "$status" = 0 ]; then
    echo "check-hidpi.sh: passed"
else
    echo "check-hidpi.sh: FAILED (KEEP=1 keeps the screen grabs in the work folder)" >&2
fi
exit $status
