#!/usr/bin/env bash
# Builds Kvelmar (optimised) and starts it; arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DKVELMAR_BENCH=OFF > /dev/null
cmake --build build/release -j"$(nproc)" --target kvelmar
exec build/release/bin/kvelmar "$@"
