#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a fixture through the check tools/test.sh puts to every ctest run:
# a ctest folder of one test, the fixture program, which passes with more
# than 4 kB of output and then skips. ctest must pass it, and the check must
# fail the run, naming the skip.
#
# Usage: late_skip_fails_run.sh FIXTURE_PROGRAM TESTCHECK_SH WORK_DIR
set -euo pipefail
program=$(realpath "$1")
checks=$(realpath "$2")
work=$3

die() {
    echo "FAIL: $*" >&2
    exit 1
}

# The fixture's skip comes after 4 kB of its output.
output=$("$program")
before=${output%%SKIP   :*}
[ "$before" != "$output" ] || die "the fixture printed no skip"
[ "${#before}" -gt 4096 ] || die "the fixture's skip comes after ${#before} bytes, not 4 kB"
echo "the fixture skips after ${#before} bytes of output"

rm -rf "$work"
mkdir -p "$work/build"
printf 'add_test(late_skip "%s")\n' "$program" > "$work/build/CTestTestfile.cmake"

# shellcheck source=tools/testcheck.sh
source "$checks"
cd "$work"
run_ctest build > /dev/null || die "ctest failed the fixture: it should pass it"
grep -qE 'Test +#1: late_skip .* Passed' build.ctest.log || die "ctest did not pass the fixture"

status=0
verdict=$(check_results build 2>&1) || status=$?
echo "$verdict"
[ "$status" -ne 0 ] || die "the check passed a run whose test skipped"
grep -qF 'late_skip: TLateSkip::skipsLate() a skip after the first kilobytes of output' <<< "$verdict" ||
    die "the check failed without naming the skip"
echo "the late skip fails the run"
