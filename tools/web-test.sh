#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the tests of the browser page (web/tests) in Debian's chromium,
# headless: builds the site (tools/web.sh --build-only) and the native
# program whose --render pictures the canvas is compared with, installs the
# test packages from web/tests/package-lock.json (no browser download), and
# runs web/tests/run.mjs. Nothing leaves 127.0.0.1.
#
# Usage: tools/web-test.sh [--stub-core] [options of web/tests/run.mjs]
#   --stub-core      the site with the development stand-in of the core:
#                    the page's own tests run, the core's are pending, and
#                    pending tests fail the run unless --allow-pending
#   --allow-pending  (run.mjs) for development only
#   --only TEXT      (run.mjs) only the tests whose name contains TEXT
set -euo pipefail
cd "$(dirname "$0")/.."

site_options=()
run_options=()
for option in "$@"; do
    case "$option" in
    --stub-core) site_options+=(--stub-core) ;;
    *) run_options+=("$option") ;;
    esac
done

tools/web.sh --build-only "${site_options[@]}"
if [ ${#site_options[@]} -eq 0 ]; then
    cmake --build build/web-tools --target kvelmar kvelmar_meshes -j"$(nproc)"
fi
(cd web/tests && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --prefer-offline --loglevel=error)
exec node web/tests/run.mjs --site build/web --kvelmar build/web-tools/bin/kvelmar "${run_options[@]}"
