#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Kvelmar (optimised, without the tests) and starts it; arguments go
# to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
cmake -S . -B build/app -DCMAKE_BUILD_TYPE=Release -DKVELMAR_TESTS=OFF -DKVELMAR_BENCH=OFF > /dev/null
cmake --build build/app -j"$(nproc)"
exec build/app/bin/kvelmar "$@"
