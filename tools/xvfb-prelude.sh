# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# What the scripts that show Kvelmar's window on a virtual X server share
# (check-hidpi.sh, check-view-turn.sh, check-sound.sh, cpu-share.sh,
# screenshot.sh), sourced by them: each checks for its tools, runs itself again under Xvfb with the
# flag --inside-xvfb, and there starts the program on that X server.
#
#   if inside_xvfb "$@"; then shift; ...; exit; fi    the part under Xvfb
#   need_tools NAME TOOL:PACKAGE...                   before running again
#   run_inside_xvfb SCREEN SETTINGS ARG...            e.g. 1024x768
#   start_kvelmar BINARY ARG...                       under Xvfb; sets pid

# True when the script runs under Xvfb: its first argument is --inside-xvfb.
inside_xvfb() {
    [ "${1:-}" = "--inside-xvfb" ]
}

# Exits, naming each missing tool and its Debian package, unless every TOOL
# is on the path. NAME: the script's, for the message.
need_tools() {
    local name=$1 tool missing=()
    shift
    for tool in "$@"; do
        command -v "${tool%%:*}" > /dev/null || missing+=("${tool%%:*} (package ${tool#*:})")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "$name: missing: ${missing[*]}" >&2
        echo "tools/deps.sh --screenshots installs them." >&2
        exit 1
    fi
}

# Runs this script again under a virtual X server with a screen of SCREEN
# pixels (WIDTHxHEIGHT) and 24-bit colour: "$0" --inside-xvfb ARG... The
# program's settings (language, modes) live in the folder SETTINGS, so the
# run starts as a new user's and neither reads nor changes the user's own.
run_inside_xvfb() {
    local screen=$1 settings=$2
    shift 2
    XDG_CONFIG_HOME=$settings xvfb-run -a -s "-screen 0 ${screen}x24" "$0" --inside-xvfb "$@"
}

# Starts the program on the X server (not Qt's offscreen platform, which
# the tests may have chosen) in the background, sets pid, and ends the
# program when the script exits.
start_kvelmar() {
    unset QT_QPA_PLATFORM
    "$@" &
    pid=$!
    trap 'kill "$pid" 2>/dev/null || true' EXIT
}
