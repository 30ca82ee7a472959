#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures how much of one core Kvelmar takes in the window at its normal
# pace: starts it under a virtual X server (Xvfb), drives it with xdotool
# to four scenes, then starts it again with the circle's every mode in a
# mix (all 121 of them, --mix, at amplitude 0.1 each) and runs that, and
# prints the share of one core each scene takes over SECONDS seconds
# (default 10), read from the process's own CPU time.
#
# Usage: tools/cpu-share.sh [KVELMAR-BINARY [SECONDS]]
#   default binary: build/app/bin/kvelmar
# Extra arguments for the program can be given in KVELMAR_ARGS.
# Needs xvfb-run, Xvfb, xauth, xdotool, xwininfo (tools/deps.sh --screenshots).
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
# inside_xvfb, need_tools, run_inside_xvfb, start_kvelmar
source "$repo/tools/xvfb-prelude.sh"
# wait_for_kvelmar_window
source "$repo/tools/xwindow.sh"

if inside_xvfb "$@"; then
    shift
    binary=$1
    seconds=$2
    # shellcheck disable=SC2086
    start_kvelmar "$binary" ${KVELMAR_ARGS:-}
    id=""
    wait_for_kvelmar_window "$pid" cpu-share.sh
    sleep 2 # start-up and the first frames
    ticks=$(getconf CLK_TCK)

    cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
    measure() { # name
        sleep 1 # let the scene settle
        local before after
        before=$(cpu_ticks)
        sleep "$seconds"
        after=$(cpu_ticks)
        awk -v name="$1" -v d=$((after - before)) -v t="$ticks" -v s="$seconds" \
            'BEGIN { printf "%-45s %5.1f %%\n", name, 100 * d / (t * s) }'
    }
    keys() { for key in "$@"; do xdotool key "$key"; sleep 0.3; done; }

    measure "start (string, still)"
    keys ctrl+k ctrl+f alt+z Down Down Return # circle, filled, full field
    measure "circle, filled, full field"
    keys ctrl+h alt+z Return # string, Start
    measure "string running"
    keys ctrl+k ctrl+f # circle, filled, still running
    measure "circle, filled, running"

    # Every (m, N) of the circle and each partner of m >= 1: 121 terms.
    terms=""
    for m in 0 1 2 3 4 5; do
        for n in 0 1 2 3 4 5 6 7 8 9 10; do
            terms+="$m,$n:0.1;"
            [ "$m" = 0 ] || terms+="$m,$n,s:0.1;"
        done
    done
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    # shellcheck disable=SC2086
    start_kvelmar "$binary" ${KVELMAR_ARGS:-} --object circle --mix "${terms%;}"
    wait_for_kvelmar_window "$pid" cpu-share.sh
    sleep 2
    keys ctrl+f alt+z Return # filled, Start
    measure "circle, filled, mix of 121 modes, running"
    exit 0
fi

binary=$(realpath -m "${1:-$repo/build/app/bin/kvelmar}")
seconds=${2:-10}
need_tools cpu-share.sh xvfb-run:xvfb xauth:xauth xdotool:xdotool xwininfo:x11-utils
[ -x "$binary" ] || { echo "cpu-share.sh: no program at $binary" >&2; exit 1; }
echo "Share of one core over $seconds s, $(nproc) cores, $binary"
settings=$(mktemp -d)
trap 'rm -rf "$settings"' EXIT
run_inside_xvfb 1024x768 "$settings" "$binary" "$seconds"
