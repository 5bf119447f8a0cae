#!/bin/sh
# Runs the date and time page's test of the read-only clock in a process
# without the right to set the clock: root without CAP_SYS_TIME in its
# bounding set, or directly when not root (unprivileged already).
test_program=$1
export WIZARD_SYSTEM_WITHOUT_CLOCK_RIGHT=1
if [ "$(id -u)" -ne 0 ]; then
    exec "$test_program" clockStaysReadOnlyWithoutTheRight
fi
command -v setpriv >/dev/null 2>&1 || { echo "setpriv missing: skipped"; exit 77; }
exec setpriv --bounding-set -sys_time "$test_program" clockStaysReadOnlyWithoutTheRight
