#!/bin/sh
# An internal check that fails before and after the engine is set up: the
# report, at most 20 frames of the real stack with files and lines, the
# footer, and exit status 4 (or an abort without the engine).
. "$TARVEL_TESTLIB/testlib.sh"
probe="$1"
# The line of the failing check in the probe's source.
check_line=$(grep -n 'TOV_INTERNAL_CHECK(value == 0)' \
    "$TARVEL_SOURCE_DIR/compiler/diagnostics/tests/internal_error/internal_error_probe.cpp" | cut -d: -f1)

run "$probe"
expect_status 134 "abort without an engine"
head -n 1 "$WORK/err" >"$WORK/first"
expect_grep "^internal compiler error: in probe_inner, at (.*/)?internal_error_probe\\.cpp:$check_line\$" "$WORK/first" "early report line"
expect_grep '^0x[0-9a-f]+ probe_inner$' "$WORK/err" "innermost frame"
expect_grep "^	.*internal_error_probe\\.cpp:$check_line\$" "$WORK/err" "file and line of the check"
expect_grep '^0x[0-9a-f]+ probe_space::relay\(int\)$' "$WORK/err" "C++ frame demangled"
expect_grep '^0x[0-9a-f]+ probe_outer$' "$WORK/err" "caller frame"
expect_no_grep ' main$' "$WORK/err" "the trace stops at main"
expect_no_grep 'internal_check_failed' "$WORK/err" "the diagnostics' own frames are left out"

run "$probe" engine
expect_status 4 "internal error through the engine"
expect_grep "^probe: internal compiler error: in probe_inner, at (.*/)?internal_error_probe\\.cpp:$check_line\$" "$WORK/err" "engine report line"
expect_grep '^0x[0-9a-f]+ probe_outer$' "$WORK/err" "frames after the report"
expect_grep '^Please include the complete backtrace with any bug report\.$' "$WORK/err" "backtrace footer"
frames=$(grep -c '^0x' "$WORK/err")
[ "$frames" -ge 2 ] && [ "$frames" -le 20 ] || fail "between 2 and 20 frames, got $frames"
finish
