#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds and runs the whole test suite twice (an optimised build and an
# AddressSanitizer + UBSan build), fuzzes the mesh reader for 30 s, then
# builds the Debian package and checks it with lintian (tools/package.sh).
# Installs missing Debian packages first, so it works on a fresh machine.
#
# It passes only if, in each build, every registered test passed (a skipped
# test is no pass) and at least one test ran per test program in tests/, so
# a build folder cached with the tests off, or a program missing from its
# CMakeLists.txt, fails instead of passing with nothing run.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh --package

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
total=0

# The fewest tests a build must run: one per test program (tests/*/tst_*.cpp
# and tests/*/test_*.cpp). Builds register more (install_prefix, the runs in
# a comma locale, the sanitizer check), never fewer.
min_tests=$(find tests -name 'tst_*.cpp' -o -name 'test_*.cpp' | wc -l)

fail() {
    echo "Kvelmar tests: FAILED: $*" >&2
    exit 1
}

run_suite() { # build-dir, extra cmake arguments...
    local dir=$1
    shift
    cmake -S . -B "$dir" -DKVELMAR_TESTS=ON -DKVELMAR_BENCH=OFF "$@" > "$dir.configure.log" 2>&1 ||
        { cat "$dir.configure.log"; return 1; }
    cmake --build "$dir" -j"$jobs"
    ctest --test-dir "$dir" --output-on-failure --no-tests=error -j"$jobs" | tee "$dir.ctest.log"
    check_counts "$dir"
}

check_counts() { # build-dir; adds its passed tests to total
    local dir=$1 registered passed
    registered=$(ctest --test-dir "$dir" -N | sed -n 's/^Total Tests: \([0-9]*\)$/\1/p')
    passed=$(grep -cE 'Test +#[0-9]+: .* Passed ' "$dir.ctest.log" || true)
    [ "${registered:-0}" -gt 0 ] || fail "$dir has no tests"
    [ "$passed" -eq "$registered" ] ||
        fail "$dir: $passed of $registered tests passed; the others were skipped or did not run"
    [ "$passed" -ge "$min_tests" ] ||
        fail "$dir: $passed tests passed, fewer than the $min_tests test programs in tests/"
    total=$((total + passed))
}

mkdir -p build
echo "== Optimised build =="
run_suite build/release -DCMAKE_BUILD_TYPE=Release

echo "== AddressSanitizer + UBSan build =="
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
run_suite build/asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="-O1 -g" -DKVELMAR_SANITIZE=ON
# Built only when the sanitizers are on: proof that this build has them.
grep -qE 'Test +#[0-9]+: sanitizers_active .* Passed ' build/asan.ctest.log ||
    fail "build/asan did not pass sanitizers_active: the build is not instrumented"

echo "== Fuzzing the mesh reader =="
bash tools/fuzz.sh 30

# The package build compiles the program once more, without the tests
# (about 3 minutes on two cores).
echo "== Debian package =="
tools/package.sh || fail "the Debian package did not build or lintian reported errors or warnings"

echo "Kvelmar tests: $total passed, 0 failed"
