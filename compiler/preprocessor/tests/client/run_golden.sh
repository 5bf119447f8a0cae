#!/bin/sh
# Runs one golden case of the preprocessor through the compiler pass (named
# vorncxx for a C++ case) over a copy of the case's files in a fresh
# directory: the pass preprocesses with -E, without the target's macros and
# directories and with one-line diagnostics, and the arguments of "args"
# (one a line); then
# compares standard output with expected.stdout, standard error with
# expected.stderr (absent: empty) and the status with expected.status
# (absent: 0); each expected.file.NAME with the file NAME the run left. The
# case may hold "env" (VAR=value lines) for the run's environment.
. "$TARVEL_TESTLIB/testlib.sh"
case_dir=$1
pass=$2

cp -R "$case_dir/." "$WORK/case"
cd "$WORK/case" || exit 1
rm -f args env expected.*

client=$WORK/vornc
grep -qE '^(main\.cpp|-std=c\+\+.*)$' "$case_dir/args" && client=$WORK/vorncxx
ln -s "$pass" "$client"
set -- -E -undef -nostdinc -fno-diagnostics-show-caret -fno-diagnostics-show-option -fdiagnostics-color=never
while IFS= read -r argument; do
  set -- "$@" "$argument"
done <"$case_dir/args"

STATUS=0
(
  if [ -f "$case_dir/env" ]; then
    while IFS= read -r assignment; do
      [ -n "$assignment" ] && export "$assignment"
    done <"$case_dir/env"
  fi
  LC_ALL=C exec "$client" "$@"
) >"$WORK/out" 2>"$WORK/err" || STATUS=$?

expected_status=0
[ -f "$case_dir/expected.status" ] && expected_status=$(cat "$case_dir/expected.status")
expect_status "$expected_status" "exit"

compare() {
  CHECKS=$((CHECKS + 1))
  if [ -f "$1" ]; then
    cmp -s "$1" "$2" || fail "$3 differs:
$(diff "$1" "$2" | head -40)"
  else
    [ ! -s "$2" ] || fail "unexpected $3:
$(head -20 "$2")"
  fi
}
compare "$case_dir/expected.stdout" "$WORK/out" "standard output"
compare "$case_dir/expected.stderr" "$WORK/err" "standard error"
for expected_file in "$case_dir"/expected.file.*; do
  [ -f "$expected_file" ] || continue
  name=${expected_file##*/expected.file.}
  CHECKS=$((CHECKS + 1))
  cmp -s "$expected_file" "$name" || fail "file $name differs:
$(diff "$expected_file" "$name" 2>&1 | head -40)"
done
finish
