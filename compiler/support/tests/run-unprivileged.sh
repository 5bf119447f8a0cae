#!/bin/sh
# Runs GoogleTest cases as an unprivileged user: root passes every access
# check, so permission cases need another user. Exit 77 (skipped) when the
# test program is out of that user's reach.
# Usage: run-unprivileged.sh TEST-PROGRAM GTEST-FILTER
set -u
program=$1
filter=$2
if [ "$(id -u)" = 0 ]; then
    command -v setpriv >/dev/null 2>&1 || exit 77
    drop="setpriv --reuid=65534 --regid=65534 --clear-groups"
    $drop test -x "$program" || exit 77
else
    drop=
fi
output=$($drop "$program" --gtest_filter="$filter" 2>&1)
status=$?
printf '%s\n' "$output"
[ $status = 0 ] || exit $status
case $output in
*"[  SKIPPED ]"*) echo "a case was skipped as an unprivileged user" >&2; exit 1 ;;
*"[       OK ]"*) exit 0 ;;
*) echo "no case ran" >&2; exit 1 ;;
esac
