#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every libFuzzer target (clang, ASan + UBSan) for SECONDS seconds each
# (default 30), one after the other, each starting from its seed corpus:
#   kvelmar_fuzz_mesh  the 3DG1 mesh reader      tests/fuzz/corpus
#   kvelmar_fuzz_draw  the whole drawing path    tests/fuzz/corpus-draw
# Exits non-zero when a fuzzer finds a crash, a sanitizer report, a broken
# invariant, a leak or a hang; the input that caused it is kept in
# build/fuzz/artifacts/, its name starting with the target's.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}

dir=build/fuzz
targets=(kvelmar_fuzz_mesh kvelmar_fuzz_draw)
declare -A corpus=([kvelmar_fuzz_mesh]=tests/fuzz/corpus
                   [kvelmar_fuzz_draw]=tests/fuzz/corpus-draw)
# Seconds one input may take before it counts as a hang. A drawing input of
# hundreds of polygons that each cover the whole view legitimately fills
# tens of millions of pixels under the sanitizers.
declare -A timeout=([kvelmar_fuzz_mesh]=10 [kvelmar_fuzz_draw]=30)

mkdir -p build
CC=clang CXX=clang++ cmake -S . -B "$dir" -DKVELMAR_FUZZ=ON > "$dir.configure.log" 2>&1 ||
    { cat "$dir.configure.log"; exit 1; }
cmake --build "$dir" -j"$(nproc)" --target "${targets[@]}"
mkdir -p "$dir/artifacts"

# The fuzzers add what they find to their corpus folders: work on copies, so
# the seed corpora in the repository stay as they are.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

failed=()
for target in "${targets[@]}"; do
    echo "== $target: $seconds s =="
    mkdir "$scratch/$target"
    cp "${corpus[$target]}"/* "$scratch/$target/"
    "$dir/tests/fuzz/$target" \
        -max_total_time="$seconds" -timeout="${timeout[$target]}" -max_len=8192 \
        -dict=tests/fuzz/mesh.dict -artifact_prefix="$dir/artifacts/$target-" \
        -print_final_stats=1 "$scratch/$target" || failed+=("$target")
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "Fuzzing found a problem in: ${failed[*]}" >&2
    exit 1
fi
