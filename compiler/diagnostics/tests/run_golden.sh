#!/bin/sh
# Runs one golden case of the diagnostics script driver: the case's script
# over copies of its source files, in the C locale and, when the case has
# expected.utf8.stderr, in C.UTF-8. The case may hold "env" (VAR=value lines)
# and "expected.status" (default 0). A run of stack-trace frames is compared
# as the one line "<frames>".
. "$TARVEL_TESTLIB/testlib.sh"
case_dir=$1
driver=$2

cp -R "$case_dir/." "$WORK/case"
cd "$WORK/case" || exit 1
expected_status=0
[ -f expected.status ] && expected_status=$(cat expected.status)

run_in_locale() {
  locale=$1
  expected=$2
  STATUS=0
  (
    export LC_ALL="$locale"
    if [ -f env ]; then
      while IFS= read -r assignment; do
        [ -n "$assignment" ] && export "$assignment"
      done <env
    fi
    exec "$driver" script
  ) >"$WORK/out" 2>"$WORK/raw-err" || STATUS=$?
  # Stack-trace frames of internal errors depend on the build: a case
  # expects the marker line "<frames>" where at least one frame stands.
  awk '/^0x[0-9a-f]+ / { if (!in_frames) print "<frames>"; in_frames = 1; getline; next }
       { in_frames = 0; print }' "$WORK/raw-err" >"$WORK/err"
  expect_status "$expected_status" "$locale status"
  CHECKS=$((CHECKS + 1))
  cmp -s "$WORK/err" "$expected" ||
    fail "$locale stderr differs:
$(diff "$expected" "$WORK/err" | head -30)"
}

run_in_locale C expected.stderr
[ -f expected.utf8.stderr ] && run_in_locale C.UTF-8 expected.utf8.stderr
finish
