# SPDX-License-Identifier: GPL-3.0-or-later
# What tools/test.sh asks of a build's ctest run, in a file of its own so
# that a test (tests/testcheck) can put the same check to a fixture run.
# Sourced, not run; it defines:
#
#   fail MESSAGE...       says why the run failed and exits
#   run_ctest DIR [ARGS]  runs the tests of build folder DIR (ctest ARGS
#                         added), the console in DIR.ctest.log, the results
#                         with every test's whole output in DIR.junit.xml
#   skips_in JUNIT        every skip printed in the tests' output, as
#                         "  test: reason"
#   check_results DIR     fails unless every registered test of DIR passed
#                         and none printed a skip; adds the passed ones to
#                         $total

fail() {
    echo "Kvelmar tests: FAILED: $*" >&2
    exit 1
}

# ctest keeps the first 1024 bytes of a passing test's output unless told
# otherwise, and a skip printed after them would never reach the JUnit
# file: keep each test's output whole (a limit no test's output comes near;
# ctest takes no "unlimited").
run_ctest() { # build-dir, ctest arguments...
    local dir=$1 junit
    shift
    junit=$(realpath -m "$dir.junit.xml")
    rm -f "$junit"
    ctest --test-dir "$dir" --output-on-failure --no-tests=error \
        --test-output-size-passed 1000000000 --test-output-size-failed 1000000000 \
        --output-junit "$junit" "$@" | tee "$dir.ctest.log"
}

# Every QSKIP in the output of the build's tests, as "test: SKIP   : ...".
skips_in() { # junit file
    awk '/<testcase name="/ { name = $0; sub(/.*<testcase name="/, "", name); sub(/".*/, "", name) }
         /SKIP   : / { line = $0; sub(/.*SKIP   : /, "", line); print "  " name ": " line }' "$1" |
        sed 's/&lt;/</g; s/&gt;/>/g; s/&quot;/"/g; s/&apos;/'"'"'/g; s/&amp;/\&/g'
}

check_results() { # build-dir; adds its passed tests to total
    local dir=$1 registered passed skips
    registered=$(ctest --test-dir "$dir" -N | sed -n 's/^Total Tests: \([0-9]*\)$/\1/p')
    passed=$(grep -cE 'Test +#[0-9]+: .* Passed ' "$dir.ctest.log" || true)
    [ -f "$dir.junit.xml" ] || fail "$dir: ctest wrote no $dir.junit.xml"
    skips=$(skips_in "$dir.junit.xml")
    if [ -n "$skips" ]; then
        echo "$skips" >&2
        fail "$dir: tests skipped what they should check (above)"
    fi
    [ "$passed" -eq "$registered" ] ||
        fail "$dir: $passed of $registered tests passed; the others were skipped or did not run"
    total=$((${total:-0} + passed))
}
