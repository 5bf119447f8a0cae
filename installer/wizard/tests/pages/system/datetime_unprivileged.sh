#!/bin/sh
# Runs the date and time page's test of the read-only clock as user nobody
# (directly when not root, which is unprivileged already).
test_program=$1
export WIZARD_SYSTEM_UNPRIVILEGED=1
unset XDG_RUNTIME_DIR
if [ "$(id -u)" -ne 0 ]; then
    exec "$test_program" clockStaysReadOnlyWithoutTheRight
fi
command -v setpriv >/dev/null 2>&1 || { echo "setpriv missing: skipped"; exit 77; }
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
HOME=$work setpriv --reuid=65534 --regid=65534 --clear-groups "$test_program" clockStaysReadOnlyWithoutTheRight
