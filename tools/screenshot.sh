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
# Needs xvfb-run and Xvfb (xvfb), xauth, import (imagemagick) and xwininfo
# (x11-utils). The keys that set the window up are typed with xdotool when
# it is installed, otherwise through the X test extension from python3; with
# neither, the picture shows the window as it starts (the string as a
# wireframe).
set -euo pipefail

if [ "${1:-}" = "--inside-xvfb" ]; then
    inside=1
    shift
else
    inside=0
fi

repo=$(cd "$(dirname "$0")/.." && pwd)
binary=$(realpath -m "${1:-$repo/build/app/bin/kvelmar}")
output=$(realpath -m "${2:-$repo/docs/screenshot.png}")

# Everything below runs inside the virtual X server.
take_screenshot() {
    unset QT_QPA_PLATFORM # the X server, not the offscreen platform
    # In Hungarian whatever language the menu last chose: the keys below
    # open the Hungarian menus. KVELMAR_SCALE sets Qt's scale factor.
    if [ -n "${KVELMAR_SCALE:-}" ]; then
        export QT_SCALE_FACTOR=$KVELMAR_SCALE
    fi
    local modes=classic
    [ -n "${KVELMAR_EXACT:-}" ] && modes=exact
    "$binary" --lang hu --modes "$modes" &
    local pid=$!
    trap 'kill "$pid" 2>/dev/null || true' EXIT

    # The main window is the top-level window of class "kvelmar" with a real
    # size (Qt also makes a 1x1 helper window with the same title).
    local id=""
    for _ in $(seq 100); do
        id=$(xwininfo -root -tree 2>/dev/null |
            awk '/\("kvelmar" "Kvelmar"\)/ && !/ 1x1\+/ { print $1; exit }' ||
            true)
        [ -n "$id" ] && break
        kill -0 "$pid" 2>/dev/null || { echo "screenshot.sh: $binary ended before its window appeared" >&2; exit 1; }
        sleep 0.1
    done
    [ -n "$id" ] || { echo "screenshot.sh: no Kvelmar window appeared within 10 s" >&2; exit 1; }
    sleep 1 # the first frames

    # Ctrl+K: the circle; Ctrl+F: filled; Tab from the size input to the
    # node count and Up twice: two nodal circles; Alt+Z, Down, Down, Return:
    # Szimuláció > Teljes hullámtér. In the exact modes one nodal circle,
    # then Tab on to the nodal diameters and Up twice: two.
    local keys=(ctrl+k ctrl+f Tab Up Up alt+z Down Down Return)
    if [ "$modes" = exact ]; then
        keys=(ctrl+k ctrl+f Tab Up Tab Up Up alt+z Down Down Return)
    fi
    if command -v xdotool > /dev/null; then
        xdotool search --class kvelmar windowfocus --sync 2>/dev/null || true
        for key in "${keys[@]}"; do
            xdotool key "$key"
            sleep 0.3
        done
    elif command -v python3 > /dev/null; then
        python3 - "${keys[@]}" <<'PYTHON' || echo "screenshot.sh: could not type the keys; the picture shows the window as it starts" >&2
# Types key combinations through the X test extension (libXtst), which Xvfb
# offers; the pointer is put in the middle of the screen, over the centred
# window, so the keys reach it even without a window manager.
import ctypes, sys, time
x11 = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XFlush.argtypes = [ctypes.c_void_p]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
display = x11.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the display")
names = {"ctrl": "Control_L", "alt": "Alt_L"}
xtst.XTestFakeMotionEvent(display, -1, 512, 384, 0)
for combo in sys.argv[1:]:
    codes = [x11.XKeysymToKeycode(display, x11.XStringToKeysym(names.get(k, k).encode()))
             for k in combo.split("+")]
    for code in codes:
        xtst.XTestFakeKeyEvent(display, code, True, 0)
    for code in reversed(codes):
        xtst.XTestFakeKeyEvent(display, code, False, 0)
    x11.XFlush(display)
    time.sleep(0.3)
PYTHON
    else
        echo "screenshot.sh: neither xdotool nor python3 found; the picture shows the window as it starts" >&2
    fi
    sleep 1 # the full-field frame and the inputs' repaint

    import -window "$id" "png:$output"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    trap - EXIT
}

if [ "$inside" = 1 ]; then
    take_screenshot
    exit 0
fi

missing=()
for tool in xvfb-run:xvfb Xvfb:xvfb xauth:xauth import:imagemagick xwininfo:x11-utils; do
    command -v "${tool%%:*}" > /dev/null || missing+=("${tool%%:*} (package ${tool#*:})")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "screenshot.sh: missing: ${missing[*]}" >&2
    echo "tools/deps.sh --screenshots installs them." >&2
    exit 1
fi
if [ ! -x "$binary" ]; then
    echo "screenshot.sh: no program at $binary (tools/run.sh builds it)" >&2
    exit 1
fi

mkdir -p "$(dirname "$output")"
screen=1024x768x24
if [ -n "${KVELMAR_SCALE:-}" ]; then
    screen=2048x1536x24
fi
xvfb-run -a -s "-screen 0 $screen" "$repo/tools/screenshot.sh" --inside-xvfb "$binary" "$output"
echo "Wrote $output ($(stat -c %s "$output") bytes)"
