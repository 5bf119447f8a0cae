#!/bin/bash
# Programs built by tov whose long double, 128-bit integer and atomic
# operations call the runtime archive link, dynamically and statically, and
# compute the right values under qemu; so do programs with cleanups under
# -fexceptions, which name the unwinder.
. "$TARVEL_TESTLIB/testlib.sh"
. "$TARVEL_SOURCE_DIR/platform/compiler-pass/tests/toolchain.sh"
cd "$WORK" || exit 1

expected='arith 5.6000
from unsigned 9223372036854775808.0
to int 56 3074457345618258602
compare 1 0 1
narrow 5.500000 5.850000
int128 292 -506218 978759479
atomics 40 42 7 9
'
for link in -pie -no-pie -static; do
    run tov -O2 -Wall "$link" "$(dirname "$0")/runtime_helpers.c" -o "helpers$link"
    expect_status 0 "$link: the program links"
    expect_file_text "$WORK/err" '' "$link: without warnings"
    run on_target "./helpers$link"
    expect_status 0 "$link: the program runs"
    expect_file_text "$WORK/out" "$expected" "$link: the values"
    run tov -O0 -fexceptions "$link" "$(dirname "$0")/cleanup.c" -o "cleanup$link"
    expect_status 0 "$link: the program with cleanups links"
    run on_target "./cleanup$link"
    expect_file_text "$WORK/out" 'work 3\ncleanup 3\n' "$link: the cleanup runs"
done

finish
