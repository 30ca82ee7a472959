#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every libFuzzer target (clang, ASan + UBSan) for SECONDS seconds each
# (default 30), one after the other, each starting from its seed corpus:
#   kvelmar_fuzz_mesh     the 3DG1 mesh reader      tests/fuzz/corpus
#   kvelmar_fuzz_draw     the whole drawing path    tests/fuzz/corpus-draw
#   kvelmar_fuzz_options  the scene options' reader (--render's options, the
#                         page's address), and what it accepts applied to
#                         a simulation              tests/fuzz/corpus-options
# Exits non-zero when a fuzzer finds a crash, a sanitizer report, a broken
# invariant, a leak or a hang; the input that caused it is kept in
# build/fuzz/artifacts/, its name starting with the target's.
#
# Usage: tools/fuzz.sh [--merge] [SECONDS]
#   --merge  keeps what the run found: afterwards each fuzzer merges the
#            inputs of its run that reach code its seed corpus does not
#            (libFuzzer's -merge=1) into the corpus folder in the
#            repository, under names that are their SHA-1, for review and
#            commit (each with its line in the folder's .outcomes, which
#            the replay asks for). Not for CI, which fuzzes without
#            changing the tree.
# The ordinary build replays the seed corpora as tests (fuzz_corpus_mesh,
# fuzz_corpus_draw, fuzz_corpus_options), so a merged input is checked from
# then on.
set -euo pipefail
cd "$(dirname "$0")/.."
merge=0
if [ "${1:-}" = "--merge" ]; then
    merge=1
    shift
fi
seconds=${1:-30}
case "$seconds" in
'' | *[!0-9]*)
    echo "usage: tools/fuzz.sh [--merge] [SECONDS]" >&2
    exit 2
    ;;
esac

dir=build/fuzz
targets=(kvelmar_fuzz_mesh kvelmar_fuzz_draw kvelmar_fuzz_options)
declare -A corpus=([kvelmar_fuzz_mesh]=tests/fuzz/corpus
                   [kvelmar_fuzz_draw]=tests/fuzz/corpus-draw
                   [kvelmar_fuzz_options]=tests/fuzz/corpus-options)
declare -A dict=([kvelmar_fuzz_mesh]=tests/fuzz/mesh.dict
                 [kvelmar_fuzz_draw]=tests/fuzz/mesh.dict
                 [kvelmar_fuzz_options]=tests/fuzz/options.dict)
# Seconds one input may take before it counts as a hang. A drawing input of
# hundreds of polygons that each cover the whole view legitimately fills
# tens of millions of pixels under the sanitizers.
declare -A timeout=([kvelmar_fuzz_mesh]=10 [kvelmar_fuzz_draw]=30 [kvelmar_fuzz_options]=10)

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
    if ! "$dir/tests/fuzz/$target" \
        -max_total_time="$seconds" -timeout="${timeout[$target]}" -max_len=8192 \
        -dict="${dict[$target]}" -artifact_prefix="$dir/artifacts/$target-" \
        -print_final_stats=1 "$scratch/$target"; then
        failed+=("$target")
        continue
    fi
    if [ "$merge" = 1 ]; then
        echo "== $target: merging new inputs into ${corpus[$target]} =="
        before=$(find "${corpus[$target]}" -type f | wc -l)
        "$dir/tests/fuzz/$target" -merge=1 -timeout="${timeout[$target]}" -max_len=8192 \
            -artifact_prefix="$dir/artifacts/$target-" \
            "${corpus[$target]}" "$scratch/$target" || failed+=("$target")
        after=$(find "${corpus[$target]}" -type f | wc -l)
        echo "${corpus[$target]}: $((after - before)) new inputs; give each its outcome in" \
            "${corpus[$target]}.outcomes (the replay test names what each does)"
    fi
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "Fuzzing found a problem in: ${failed[*]}" >&2
    exit 1
fi
