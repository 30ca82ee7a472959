#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks under a virtual X server (Xvfb) that the window's view shows the
# same pixels as the headless picture:
#   1. QT_SCALE_FACTOR=2: the view equals `kvelmar --render --scale 2`;
#   2. F11 on a 1920 x 1080 screen: the view fills the screen beside the
#      panel and equals `kvelmar --render --view-size` of its size.
# The scene in both: the circular membrane, filled, two nodal circles, full
# wave field.
#
# Usage: tools/check-hidpi.sh [KVELMAR-BINARY]   (default build/app/bin/kvelmar)
# Needs xvfb-run, Xvfb, xauth, import and convert (imagemagick), xwininfo
# (x11-utils), xdotool and python3; tools/deps.sh --screenshots.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)

if [ "${1:-}" = "--inside-xvfb" ]; then
    binary=$2 scale=$3 fullscreen=$4 work=$5
    unset QT_QPA_PLATFORM
    export QT_SCALE_FACTOR=$scale
    "$binary" &
    pid=$!
    trap 'kill "$pid" 2>/dev/null || true' EXIT
    id=""
    for _ in $(seq 100); do
        id=$(xwininfo -root -tree 2>/dev/null |
            awk '/\("kvelmar" "Kvelmar"\)/ && !/ 1x1\+/ { print $1; exit }' || true)
        [ -n "$id" ] && break
        sleep 0.1
    done
    [ -n "$id" ] || { echo "check-hidpi.sh: no window" >&2; exit 1; }
    sleep 1
    xdotool search --class kvelmar windowfocus --sync 2>/dev/null || true
    # The window's height less the client area's 440 logical pixels: the
    # menu bar, in device pixels.
    height=$(xwininfo -id "$id" | awk '/Height:/ { print $2 }')
    echo $((height - 440 * scale)) > "$work/menubar"
    for key in ctrl+k ctrl+f Tab Up Up alt+z Down Down Return; do
        xdotool key "$key"
        sleep 0.3
    done
    if [ "$fullscreen" = 1 ]; then
        xdotool key F11
        sleep 1.5
    fi
    sleep 1
    # The window's place on the screen, for cutting the view out.
    xwininfo -id "$id" | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 } END { print x, y }' > "$work/origin"
    import -window root -depth 8 "ppm:$work/screen.ppm"
    exit 0
fi

binary=$(realpath -m "${1:-$repo/build/app/bin/kvelmar}")
work=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT; echo "work: $work"
scene=(--object circle --display filled --nodes 2 --state full-field)

# Compares the picture with the screen grab at (left, top) and counts the
# rows that differ.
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

status=0
echo "1. QT_SCALE_FACTOR=2"
xvfb-run -a -s "-screen 0 2048x1536x24" "$0" --inside-xvfb "$binary" 2 0 "$work"
"$binary" --render "$work/scale2.ppm" --scale 2 "${scene[@]}" 2>/dev/null
menubar=$(cat "$work/menubar")
read -r x y < "$work/origin"
compare "$work/screen.ppm" "$work/scale2.ppm" "$x" $((y + menubar)) || status=1

echo "2. F11 on a 1920 x 1080 screen"
xvfb-run -a -s "-screen 0 1920x1080x24" "$0" --inside-xvfb "$binary" 1 1 "$work"
menubar=$(cat "$work/menubar")
width=$((1920 - 154))
height=$((1080 - menubar - 34))
"$binary" --render "$work/full.ppm" --view-size "${width}x${height}" "${scene[@]}" 2>/dev/null
read -r x y < "$work/origin"
compare "$work/screen.ppm" "$work/full.ppm" "$x" $((y + menubar)) || status=1
exit $status
