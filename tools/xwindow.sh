# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# What the scripts that drive the window (check-hidpi.sh,
# check-view-turn.sh, check-sound.sh, screenshot.sh, cpu-share.sh) share,
# sourced by them: waiting on a condition instead of for a fixed time, and
# finding Kvelmar's main window under the X server. Needs xwininfo (x11-utils) and xdotool.

deadline=30 # seconds for each wait

# Runs "$@" every tenth of a second until it succeeds, for $deadline
# seconds at most.
wait_for() {
    local end=$((SECONDS + deadline))
    until "$@"; do
        [ "$SECONDS" -lt "$end" ] || return 1
        sleep 0.1
    done
}

# The main window: the top-level window of class "kvelmar" with a real
# size (Qt also makes a 1x1 helper window with the same title), once it is
# viewable. Sets id; exits when the program (PID) has ended.
# Usage: find_kvelmar_window PID CHECK-NAME
find_kvelmar_window() {
    kill -0 "$1" 2>/dev/null || { echo "$2: the program ended" >&2; exit 1; }
    id=$(xwininfo -root -tree 2>/dev/null |
        awk '/\("kvelmar" "Kvelmar"\)/ && !/ 1x1\+/ { print $1; exit }' || true)
    [ -n "$id" ] && xwininfo -id "$id" | grep -q "Map State: IsViewable"
}

# Waits for the main window (see above) and gives it the keyboard focus,
# which the keys the checks send need. Sets id.
# Usage: wait_for_kvelmar_window PID CHECK-NAME
wait_for_kvelmar_window() {
    wait_for find_kvelmar_window "$1" "$2" ||
        { echo "$2: no Kvelmar window appeared" >&2; exit 1; }
    xdotool windowfocus --sync "$id"
}
