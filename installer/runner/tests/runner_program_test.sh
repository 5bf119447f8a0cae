#!/bin/sh
# galdren-run-qt5 as a whole program: its command line without a display,
# and whole installations with the real executor and the stand-in script
# library, in a private mount namespace (/etc/galdren, /var/log/galdren).
if [ -z "${RUNNER_TEST_INSIDE:-}" ]; then
  RUNNER_TEST_INSIDE=1 exec "$TARVEL_TESTLIB/private-mounts" --tmpfs /etc/galdren --tmpfs /var/log/galdren -- sh "$0" "$@"
fi
. "$TARVEL_TESTLIB/testlib.sh"
prog="$TARVEL_BIN/galdren-run-qt5"

# The command line needs no display at all.
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
run "$prog" --help
expect_status 0 "--help"
expect_grep '^Executes a GaldrenScript with graphical progress indication\.$' "$WORK/out" "description"
expect_grep '^  --automatic +Runs the Executor in Automatic mode\.  After installation, the$' "$WORK/out" "automatic option"
run "$prog" --version --help
expect_status 0 "help before version"
expect_grep '^Usage: ' "$WORK/out" "help wins"
run "$prog" -v
expect_status 0 "--version"
expect_file_text "$WORK/out" 'Galdren Runner GUI 0.9.8\n' "version text"
run "$prog" --version some positional arguments
expect_status 0 "positional arguments are ignored"
expect_file_text "$WORK/out" 'Galdren Runner GUI 0.9.8\n' "version with positional arguments"
run "$prog" --automatic=yes
expect_status 1 "automatic takes no value"
run "$prog" --bogus
expect_status 1 "unknown option"
expect_grep '^Usage: ' "$WORK/out" "help text for an unknown option"
[ ! -e /var/log/galdren/executor.log ] || fail "no executor started for a bad command line"
run "$prog" -platform offscreen --version
expect_status 0 "a GUI application option is left to the GUI"
expect_file_text "$WORK/out" 'Galdren Runner GUI 0.9.8\n' "version after a GUI option"

# No display to open: said, naming DISPLAY, and status 1 instead of an abort.
run "$prog"
expect_status 1 "no DISPLAY"
expect_file_text "$WORK/err" 'galdren-run-qt5: no display could be opened: DISPLAY is not set\n' "no DISPLAY message"
run env DISPLAY=:64999 "$prog"
expect_status 1 "unreachable DISPLAY"
expect_file_text "$WORK/err" 'galdren-run-qt5: no display could be opened at :64999 (DISPLAY)\n' "unreachable DISPLAY message"
[ ! -e /var/log/galdren/executor.log ] || fail "no executor started without a display"

# A whole automatic installation with the real executor: closes by itself.
export QT_QPA_PLATFORM=offscreen
export PATH="$TARVEL_BIN:$PATH"
cp "$SAMPLES/installfile" /etc/galdren/installfile
run timeout 60 "$prog" --automatic
expect_status 0 "automatic installation"
expect_grep '	log	internal: info: Installation completed successfully\.$' /var/log/galdren/executor.log "executor records logged"
expect_grep '^GaldrenScript Executor version 0\.9\.8' /var/log/galdren/executor.log "executor banner logged"

# A failing script: the runner stays on the error page, automatic or not.
cp "$SAMPLES/installfile-unknown-key" /etc/galdren/installfile
run timeout 12 "$prog" --automatic
expect_status 124 "automatic mode does not close after a failure"
[ "$(grep -c 'GaldrenScript Executor version' /var/log/galdren/executor.log)" -eq 2 ] || fail "the log keeps earlier runs"
expect_grep "validate: error: unknown key 'bogus'" /var/log/galdren/executor.log "failure logged"
finish
