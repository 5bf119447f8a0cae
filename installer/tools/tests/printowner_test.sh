#!/bin/sh
# gscript-printowner on real files.
. "$TARVEL_TESTLIB/testlib.sh"
prog="$TARVEL_BIN/gscript-printowner"

run "$prog"
expect_status 1 "no argument"
expect_file_text "$WORK/err" 'gscript-printowner: requires a path or file\n' "usage text"
expect_file_text "$WORK/out" '' "nothing on stdout without argument"

run "$prog" a b
expect_status 1 "two arguments"
expect_file_text "$WORK/err" 'gscript-printowner: requires a path or file\n' "usage text for two arguments"

run "$prog" "$WORK/missing"
expect_status 1 "missing path"
expect_file_text "$WORK/err" 'gscript-printowner: stat: No such file or directory\n' "stat error"

touch "$WORK/mine"
run "$prog" "$WORK/mine"
expect_status 0 "own file"
expect_file_text "$WORK/out" "$(id -u)\\n" "owner of own file"

if [ "$(id -u)" -eq 0 ]; then
  touch "$WORK/target"
  chown 4242 "$WORK/target"
  ln -s "$WORK/target" "$WORK/link"
  chown -h 0 "$WORK/link"
  run "$prog" "$WORK/link"
  expect_status 0 "symbolic link"
  expect_file_text "$WORK/out" '4242\n' "a link prints its target's owner"
  chown 0 "$WORK/target"
  run "$prog" "$WORK/target"
  expect_file_text "$WORK/out" '0\n' "root-owned file"
else
  echo "not root: link and root-owner cases not run"
fi
finish
