#!/bin/sh
# galdren-qt5's command line: help and version work without any display.
. "$TARVEL_TESTLIB/testlib.sh"
wizard="$TARVEL_BIN/galdren-qt5"
no_display="env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR=$WORK"

for option in --version -v; do
  run $no_display "$wizard" $option
  expect_status 0 "$option without a display"
  expect_file_text "$WORK/out" 'Galdren Qt UI 0.9.8\n' "$option text"
done

for option in --help -h --help-all; do
  run $no_display "$wizard" $option
  expect_status 0 "$option without a display"
  expect_grep '^Usage: .*galdren-qt5 \[options\]$' "$WORK/out" "$option usage line"
  expect_grep '^Guides the user through creation of a GaldrenScript\.$' "$WORK/out" "$option description"
  expect_grep '^  -v, --version +Displays version information\.$' "$WORK/out" "$option lists the version option"
done

# An unknown option prints the help text, no separate error, and fails.
run env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$WORK" "$wizard" --no-such-option
expect_status 1 "unknown option"
expect_grep '^Usage: ' "$WORK/out" "unknown option prints the help"
expect_no_grep 'no-such-option' "$WORK/err" "unknown option has no error text"

# No display to open: said, naming DISPLAY or the option, and status 1
# instead of an abort.
for case in "|no display could be opened: DISPLAY is not set" \
  "DISPLAY=:64999|no display could be opened at :64999 (DISPLAY)" \
  "QT_QPA_PLATFORM=xcb DISPLAY=:64999|no display could be opened at :64999 (DISPLAY)"; do
  run $no_display ${case%%|*} "$wizard"
  expect_status 1 "display: ${case%%|*}"
  expect_file_text "$WORK/err" "galdren-qt5: ${case#*|}\n" "display: ${case%%|*}"
done
run $no_display DISPLAY=:64999 "$wizard" -platform xcb -display :64998
expect_status 1 "-display"
expect_file_text "$WORK/err" 'galdren-qt5: no display could be opened at :64998 (given by -display)\n' "-display"

# Qt's own GUI options are not the wizard's to refuse.
run env -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$WORK" "$wizard" -platform offscreen --version
expect_status 0 "Qt option with --version"
expect_file_text "$WORK/out" 'Galdren Qt UI 0.9.8\n' "Qt option with --version text"

finish
