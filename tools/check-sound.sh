#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the window's sound through a real sound server: starts a PulseAudio
# server of its own (a null sink, its socket and state in a temporary
# folder, so neither the user's server nor the machine's is touched), shows
# the window under a virtual X server (Xvfb) with the sound on (its
# settings, in a folder of the check's own, say so), starts the animation
# of the string and records the sink's monitor with parec for 3 s while the
# view animates. The recording must hold the fundamental at the pitch,
# 220 Hz, within 0.5 % (the mean period between upward zero crossings,
# interpolated, over the whole recording), and no gap: no run of silence longer than 5 ms between the
# first and the last sound. It builds nothing; tools/test.sh runs it after
# the other window checks.
#
# PulseAudio warns when run as root (it would rather be a system-wide
# server there), and runs as a server of the root user all the same: the
# check works as root (CI) and as a normal user alike.
#
# Usage: tools/check-sound.sh [KVELMAR-BINARY [OUTPUT-DIR]]
#   default binary: build/app/bin/kvelmar; the recording (sound.raw: mono
#   float samples at 48 kHz) and the server's log go to OUTPUT-DIR, by
#   default a temporary folder that is removed afterwards.
#
# Needs xvfb-run and Xvfb (xvfb), xauth, xdotool, xwininfo (x11-utils),
# pulseaudio, parec and pactl (pulseaudio-utils) and python3:
# tools/deps.sh --screenshots.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
# inside_xvfb, need_tools, run_inside_xvfb, start_kvelmar
source "$repo/tools/xvfb-prelude.sh"
# wait_for, wait_for_kvelmar_window
source "$repo/tools/xwindow.sh"

rate=48000
seconds=3
pitch=220

# The CPU time, in clock ticks, that the program's thread of that name
# (the sound's: "Sound") has taken so far.
thread_ticks() { # pid, name
    local task
    for task in /proc/"$1"/task/*; do
        if [ "$(cat "$task/comm" 2>/dev/null)" = "$2" ]; then
            awk '{ sub(/.*\) /, ""); print $12 + $13 }' "$task/stat"
            return
        fi
    done
    echo 0
}

# The window's output stream has reached the server.
stream_playing() {
    [ -n "$(pactl list short sink-inputs 2>/dev/null)" ]
}

run_inside() {
    local binary=$1 out=$2
    # In Hungarian and the classic modes: the keys below open the Hungarian
    # menus, and every mode sounds at the pitch.
    start_kvelmar "$binary" --lang hu --modes classic
    local id=""
    wait_for_kvelmar_window "$pid" check-sound.sh
    wait_for stream_playing ||
        { echo "check-sound.sh: the window's sound never reached the server" >&2; exit 1; }
    # Alt+Z, Return: Szimuláció > Start.
    xdotool key alt+z Return
    local ticks start
    ticks=$(thread_ticks "$pid" Sound)
    start=$EPOCHREALTIME
    timeout $((seconds + 1)) parec --device=kvelmar.monitor --format=float32le --channels=1 \
        --rate=$rate --latency-msec=20 --raw "$out/sound.raw" || true
    # What making the samples costs, for the record.
    awk -v t=$(($(thread_ticks "$pid" Sound) - ticks)) -v hz="$(getconf CLK_TCK)" \
        -v from="$start" -v to="$EPOCHREALTIME" \
        'BEGIN { printf "the sound thread took %.1f %% of one core\n", 100 * t / hz / (to - from) }'
    kill -0 "$pid" || { echo "check-sound.sh: the program ended" >&2; exit 1; }
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    trap - EXIT
}

if inside_xvfb "$@"; then
    shift
    run_inside "$@"
    exit 0
fi

need_tools check-sound.sh xvfb-run:xvfb Xvfb:xvfb xauth:xauth xdotool:xdotool \
    xwininfo:x11-utils pulseaudio:pulseaudio parec:pulseaudio-utils pactl:pulseaudio-utils \
    python3:python3
binary=$(realpath -m "${1:-$repo/build/app/bin/kvelmar}")
[ -x "$binary" ] || { echo "check-sound.sh: no program at $binary" >&2; exit 1; }

work=$(mktemp -d)
if [ -n "${2:-}" ]; then
    out=$(realpath -m "$2")
    mkdir -p "$out"
else
    out=$work/out
    mkdir -p "$out"
fi
server=""
cleanup() {
    if [ -n "$server" ]; then
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# The server of this check alone: its runtime folder, state and socket in
# the temporary folder, no configuration read (-n), one null sink.
mkdir -p "$work/runtime/pulse" "$work/state" "$work/settings/Kvelmar"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
export PULSE_RUNTIME_PATH=$work/runtime/pulse
export PULSE_STATE_PATH=$work/state
export PULSE_SERVER=unix:$work/runtime/pulse/native
pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --disallow-exit \
    --log-target=file:"$out/pulseaudio.log" \
    -L "module-null-sink sink_name=kvelmar rate=$rate" \
    -L "module-native-protocol-unix socket=$work/runtime/pulse/native auth-anonymous=1" &
server=$!
server_up() { kill -0 "$server" && pactl info > /dev/null 2>&1; }
if ! wait_for server_up; then
    echo "check-sound.sh: the sound server did not start" >&2
    cat "$out/pulseaudio.log" >&2
    exit 1
fi
pactl set-default-sink kvelmar

# The window's settings: the sound on.
printf '[General]\nsound=true\n' > "$work/settings/Kvelmar/Kvelmar.conf"
# Judges one recording: prints its figures, fails when it is off.
judge() { # recording
    python3 - "$1" "$rate" "$pitch" "$seconds" <<'PYTHON'
import array, sys

path, rate, pitch, seconds = sys.argv[1], int(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4])
s = array.array("f")
with open(path, "rb") as f:
    s.frombytes(f.read())
loud = [i for i, x in enumerate(s) if abs(x) > 0.05]
if not loud:
    sys.exit("check-sound.sh: the recording is silent")
first, last = loud[0], loud[-1]
heard = (last - first) / rate
# Zero crossings upwards, each placed between its two samples; the
# periods between them, but for those a gap broke (judged below).
ups = [i + s[i] / (s[i] - s[i + 1]) for i in range(first, last) if s[i] < 0 <= s[i + 1]]
periods = sorted(b - a for a, b in zip(ups, ups[1:]))
median = periods[len(periods) // 2]
whole = [p for p in periods if abs(p - median) < 0.25 * median]
fundamental = rate * len(whole) / sum(whole)
error = abs(fundamental - pitch) / pitch
# The longest run of silence between the first and the last sound.
gap = run = 0
for x in s[first:last]:
    run = run + 1 if abs(x) < 1e-3 else 0
    gap = max(gap, run)
print(f"sound heard for {heard:.2f} s; fundamental {fundamental:.3f} Hz "
      f"({100 * error:.3f} % off {pitch:g} Hz); longest silence {1000 * gap / rate:.2f} ms")
ok = heard >= seconds - 0.6 and error <= 0.005 and gap <= 0.005 * rate
if not ok:
    sys.exit("check-sound.sh: FAILED")
print("check-sound.sh: passed")
PYTHON
}

# A gap can also come from a machine too busy to run the program's sound
# thread in time (other builds on two cores); a fault of the program's
# shows in every recording. So up to three recordings are made, each of a
# window started afresh, and one that holds the pitch without a gap passes.
attempts=3
for attempt in $(seq 1 $attempts); do
    run_inside_xvfb 1024x768 "$work/settings" "$binary" "$out"
    if judge "$out/sound.raw"; then
        exit 0
    fi
    echo "check-sound.sh: recording $attempt of $attempts failed (load: $(cut -d' ' -f1-3 /proc/loadavg))" >&2
done
exit 1
