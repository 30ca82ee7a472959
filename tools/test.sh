#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds and runs the whole test suite twice (an optimised build and an
# AddressSanitizer + UBSan build), checks the real window under a virtual X
# server (tools/check-hidpi.sh, tools/check-view-turn.sh) and its sound
# through a sound server of the check's own (tools/check-sound.sh), builds the
# browser edition and runs its tests (tools/web-test.sh: the module against
# --render in node, the page in headless chromium; tools/web-gif-test.sh:
# the module's GIFs against --render's), fuzzes the mesh
# reader, the whole drawing path and the scene options' reader for 30 s
# each (tools/fuzz.sh), then
# builds the Debian package and checks it with lintian (tools/package.sh).
# Installs missing Debian packages first, so it works on a fresh machine.
#
# It passes only if, in each build:
#   - every test program in tests/ (tests/*/tst_*.cpp, tests/*/test_*.cpp)
#     is registered in ctest under its own name, so a program missing from
#     its CMakeLists.txt, or a build folder cached with the tests off, fails
#     instead of passing with nothing run;
#   - every registered test passed: one that ctest reports as skipped or
#     not run fails the run;
#   - no test skipped anything: a Qt Test function that calls QSKIP leaves
#     its program's exit status 0, so the whole output of every test (kept
#     whole, however long: tools/testcheck.sh) is searched for skips, and
#     any skip fails the run with its reason. A test that truly cannot run
#     somewhere says so with QSKIP, and the run fails.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh --package --screenshots

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
total=0
timings=()

# fail, run_ctest, skips_in, check_results: the checks of a ctest run.
# shellcheck source=tools/testcheck.sh
source tools/testcheck.sh

# Notes how long a step took, for the summary at the end.
took() { # label, start (in $SECONDS)
    timings+=("$(printf '  %-30s %5d s' "$1" $((SECONDS - $2)))")
}

# The test programs in tests/, by name.
test_programs() {
    find tests -name 'tst_*.cpp' -o -name 'test_*.cpp' | sed 's|.*/||; s|\.cpp$||' | sort
}

run_suite() { # build-dir, extra cmake arguments...
    local dir=$1
    shift
    cmake -S . -B "$dir" -DKVELMAR_TESTS=ON -DKVELMAR_BENCH=OFF "$@" > "$dir.configure.log" 2>&1 ||
        { cat "$dir.configure.log"; return 1; }
    cmake --build "$dir" -j"$jobs"
    check_registered "$dir"
    run_ctest "$dir" -j"$jobs"
    check_results "$dir"
}

check_registered() { # build-dir
    local dir=$1 registered program missing=()
    registered=$(ctest --test-dir "$dir" -N | sed -n 's/^ *Test *#[0-9]*: \(.*\)$/\1/p')
    [ -n "$registered" ] || fail "$dir has no tests"
    for program in $(test_programs); do
        grep -qxF "$program" <<< "$registered" || missing+=("$program")
    done
    [ ${#missing[@]} -eq 0 ] ||
        fail "$dir: test programs in tests/ that ctest does not know by name: ${missing[*]}"
}

# The window on a real (virtual) X server: the view's pixels at scale 2 and
# in full screen, and turning the view with the mouse; then its sound,
# recorded from a sound server of the check's own.
check_window() { # kvelmar binary
    tools/check-hidpi.sh "$1" || fail "tools/check-hidpi.sh"
    tools/check-view-turn.sh "$1" || fail "tools/check-view-turn.sh"
    tools/check-sound.sh "$1" || fail "tools/check-sound.sh"
}

mkdir -p build
echo "== Optimised build =="
start=$SECONDS
run_suite build/release -DCMAKE_BUILD_TYPE=Release
took "optimised build and tests" $start

echo "== The window under Xvfb =="
start=$SECONDS
check_window build/release/bin/kvelmar
took "window checks under Xvfb" $start

# The browser edition: the site built with the optimised build's tools and
# meshes, its module against --render in node, the page in chromium.
echo "== The browser edition =="
start=$SECONDS
tools/web-test.sh --native-build build/release || fail "tools/web-test.sh"
# The animation the page saves: giflib in the module against --render's GIFs.
tools/web-gif-test.sh --kvelmar build/release/bin/kvelmar || fail "tools/web-gif-test.sh"
took "browser edition and its tests" $start

echo "== AddressSanitizer + UBSan build =="
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
start=$SECONDS
run_suite build/asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="-O1 -g" -DKVELMAR_SANITIZE=ON
took "sanitizer build and tests" $start
# Built only when the sanitizers are on: proof that this build has them.
grep -qE 'Test +#[0-9]+: sanitizers_active .* Passed ' build/asan.ctest.log ||
    fail "build/asan did not pass sanitizers_active: the build is not instrumented"

echo "== Fuzzing the mesh reader, the whole drawing path and the scene options =="
start=$SECONDS
bash tools/fuzz.sh 30
took "fuzzing, 30 s per target" $start

# The package build compiles the program once more, without the tests
# (about 3 minutes on two cores).
echo "== Debian package =="
start=$SECONDS
tools/package.sh || fail "the Debian package did not build or lintian reported errors or warnings"
took "Debian package and lintian" $start

echo "Time taken:"
printf '%s\n' "${timings[@]}"
echo "Kvelmar tests: $total passed, 0 failed, 0 skipped; $(test_programs | wc -l) test programs registered in each build"
