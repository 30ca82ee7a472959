#!/usr/bin/env bash
# Builds and runs the whole test suite twice (an optimised build and an
# AddressSanitizer + UBSan build), then fuzzes the mesh reader for 30 s.
# Installs missing Debian packages first, so it works on a fresh machine.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
total=0

run_suite() { # build-dir, extra cmake arguments...
    local dir=$1
    shift
    cmake -S . -B "$dir" -DKVELMAR_BENCH=OFF "$@" > "$dir.configure.log" 2>&1 ||
        { cat "$dir.configure.log"; return 1; }
    cmake --build "$dir" -j"$jobs"
    ctest --test-dir "$dir" --output-on-failure -j"$jobs" | tee "$dir.ctest.log"
    local n
    n=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$dir.ctest.log")
    total=$((total + ${n:-0}))
}

mkdir -p build
echo "== Optimised build =="
run_suite build/release -DCMAKE_BUILD_TYPE=Release

echo "== AddressSanitizer + UBSan build =="
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
run_suite build/asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="-O1 -g" -DKVELMAR_SANITIZE=ON

if [ -x tools/fuzz.sh ]; then
    echo "== Fuzzing the mesh reader =="
    tools/fuzz.sh 30
fi

echo "Kvelmar tests: $total passed, 0 failed"
