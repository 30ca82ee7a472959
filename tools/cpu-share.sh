#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures how much of one core Kvelmar takes in the window at its normal
# pace: starts it under a virtual X server (Xvfb), drives it with xdotool
# to four scenes, and prints the share of one core each takes over SECONDS
# seconds (default 10), read from the process's own CPU time.
#
# Usage: tools/cpu-share.sh [KVELMAR-BINARY [SECONDS]]
#   default binary: build/app/bin/kvelmar
# Extra arguments for the program can be given in KVELMAR_ARGS.
# Needs xvfb-run, Xvfb, xauth, xdotool (tools/deps.sh --screenshots).
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)

if [ "${1:-}" = "--inside-xvfb" ]; then
    shift
    binary=$1
    seconds=$2
    unset QT_QPA_PLATFORM
    # shellcheck disable=SC2086
    "$binary" ${KVELMAR_ARGS:-} &
    pid=$!
    trap 'kill "$pid" 2>/dev/null || true' EXIT
    for _ in $(seq 100); do
        xdotool search --class kvelmar > /dev/null 2>&1 && break
        sleep 0.1
    done
    sleep 2 # start-up and the first frames
    xdotool search --class kvelmar windowfocus --sync > /dev/null 2>&1 || true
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
    exit 0
fi

binary=$(realpath -m "${1:-$repo/build/app/bin/kvelmar}")
seconds=${2:-10}
for tool in xvfb-run xauth xdotool; do
    command -v "$tool" > /dev/null ||
        { echo "cpu-share.sh: $tool is missing; tools/deps.sh --screenshots installs it" >&2; exit 1; }
done
[ -x "$binary" ] || { echo "cpu-share.sh: no program at $binary" >&2; exit 1; }
echo "Share of one core over $seconds s, $(nproc) cores, $binary"
# The program's settings (language, modes) in a folder of its own: the
# window starts as a new user's, and the user's settings stay as they are.
settings=$(mktemp -d)
trap 'rm -rf "$settings"' EXIT
XDG_CONFIG_HOME=$settings xvfb-run -a -s "-screen 0 1024x768x24" "$repo/tools/cpu-share.sh" --inside-xvfb "$binary" "$seconds"
