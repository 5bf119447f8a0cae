#!/bin/sh
# The whole program: Install ends it with status 0; Exit asks first; No keeps
# the wizard, Yes ends it with status 1 and nothing written, neither the
# installation script nor any file in the working or home directory.
. "$TARVEL_TESTLIB/testlib.sh"
driver="$TARVEL_BUILD_DIR/tests/wizard_exit_driver"
mkdir -p "$WORK/home" "$WORK/cwd" "$WORK/runtime"
chmod 700 "$WORK/runtime"

cd "$WORK/cwd" || exit 1

play() {
  run env QT_QPA_PLATFORM=offscreen HOME="$WORK/home" XDG_RUNTIME_DIR="$WORK/runtime" \
    WIZARD_EXIT_ANSWERS="$1" timeout 60 "$driver"
}

play "yes"
expect_status 1 "Exit confirmed at once"

play "no,no,yes"
expect_status 1 "Exit refused twice, then confirmed"

play "no,install"
expect_status 0 "Install closes the wizard, which ends the program with status 0"

CHECKS=$((CHECKS + 1))
written="$(ls -A "$WORK/home")$(ls -A "$WORK/cwd")"
[ -z "$written" ] || fail "files were written: $written"

# The installation script's place, in a private mount namespace where available.
"$TARVEL_TESTLIB/private-mounts" --tmpfs /etc/galdren -- sh -c '
  cd "$1" && env QT_QPA_PLATFORM=offscreen HOME="$1" XDG_RUNTIME_DIR="$2" WIZARD_EXIT_ANSWERS=yes timeout 60 "$3" >/dev/null 2>&1
  status=$?
  [ "$status" -eq 1 ] || { echo "exit status $status" >&2; exit 1; }
  [ -z "$(ls -A /etc/galdren)" ] || { echo "written: $(ls -A /etc/galdren)" >&2; exit 1; }
' sh "$WORK/cwd" "$WORK/runtime" "$driver"
namespace_status=$?
CHECKS=$((CHECKS + 1))
case $namespace_status in
  0) ;;
  77) echo "the installation script's directory was not checked (no private mount namespace)" ;;
  *) fail "Exit in a private mount namespace" ;;
esac

finish
