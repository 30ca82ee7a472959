#!/usr/bin/env bash
# Fuzzes the 3DG1 mesh reader with libFuzzer (clang, ASan + UBSan) for
# SECONDS seconds (default 30), starting from the seed corpus in
# tests/fuzz/corpus. Exits non-zero when the fuzzer finds a crash, a
# sanitizer report, a broken invariant, a leak or a hang; the input that
# caused it is kept in build/fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}

dir=build/fuzz
mkdir -p build
CC=clang CXX=clang++ cmake -S . -B "$dir" -DKVELMAR_FUZZ=ON > "$dir.configure.log" 2>&1 ||
    { cat "$dir.configure.log"; exit 1; }
cmake --build "$dir" -j"$(nproc)" --target kvelmar_fuzz_mesh

# The fuzzer adds what it finds to its corpus folder: work on a copy, so the
# seed corpus in the repository stays as it is.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp tests/fuzz/corpus/* "$scratch/"
mkdir -p "$dir/artifacts"

"$dir/tests/fuzz/kvelmar_fuzz_mesh" \
    -max_total_time="$seconds" -timeout=10 -max_len=8192 \
    -dict=tests/fuzz/mesh.dict -artifact_prefix="$dir/artifacts/" \
    -print_final_stats=1 "$scratch"
