#!/bin/sh
# The three wrappers against fake tools that record their arguments.
. "$TARVEL_TESTLIB/testlib.sh"
. "$(dirname "$0")/wrapper_fixture.sh"

ROOT=$WORK/root
make_layout "$ROOT"
install_wrappers "$ROOT"
add_plugin "$ROOT/libexec/tov/$TRIPLE/$VERSION"
for tool in ar nm ranlib; do
  fake_tool "$ROOT/$TRIPLE/bin" $tool
done
TOOLS=$(target_bin "$ROOT")
PLUGIN=$(plugin_dir "$ROOT")/libquarrow.so
export PATH="$WORK/empty-path:/usr/bin:/bin"

# --- The plug-in in front, and the "-" rule of tov-ar.
run "$ROOT/bin/tov-ar" rcs lib.a x.o
expect_status 0 "tov-ar rcs"
expect_record "tov-ar rcs" "$TOOLS/ar" --plugin "$PLUGIN" -rcs lib.a x.o

run "$ROOT/bin/tov-ar" -t lib.a
expect_status 0 "tov-ar -t"
expect_record "tov-ar -t keeps its dash" "$TOOLS/ar" --plugin "$PLUGIN" -t lib.a

run "$ROOT/bin/tov-nm" x.o
expect_record "tov-nm adds no dash" "$TOOLS/nm" --plugin "$PLUGIN" x.o

run "$ROOT/bin/tov-ranlib" lib.a
expect_record "tov-ranlib adds no dash" "$TOOLS/ranlib" --plugin "$PLUGIN" lib.a

run "$ROOT/bin/tov-ar"
expect_status 0 "tov-ar without arguments"
expect_record "tov-ar without arguments" "$TOOLS/ar" --plugin "$PLUGIN"

# --- -B puts its directory first in both lists.
OPT=$WORK/opt/tools
fake_tool "$OPT" ar
add_plugin "$OPT"
run "$ROOT/bin/tov-ar" -B "$OPT" rcs lib.a
expect_record "-B separate" "$OPT/ar" --plugin "$OPT/libquarrow.so" -rcs lib.a

run "$ROOT/bin/tov-ar" "-B$OPT/" t lib.a -Bmore
expect_record "-B joined, a second -B reaches the tool" "$OPT/ar" --plugin "$OPT/libquarrow.so" -t lib.a -Bmore

run "$ROOT/bin/tov-nm" "-B$OPT" x.o
expect_record "-B without the tool in it" "$TOOLS/nm" --plugin "$OPT/libquarrow.so" x.o

for program in tov-ar tov-nm tov-ranlib; do
  run "$ROOT/bin/$program" rcs -B
  expect_status 1 "$program -B last"
  expect_file_text "$WORK/err" 'Usage: tov-ar [-B prefix] ar arguments ...\n' "$program -B last: usage"
  expect_not_run "$program -B last"
done

# --- Exit statuses.
FAKE_STATUS=3 run "$ROOT/bin/tov-nm" x.o
expect_status 3 "tool exit status passed through"
rm -f "$WORK/record"

FAKE_SIGNAL=9 run "$ROOT/bin/tov-ar" t lib.a
expect_status 1 "tool killed"
expect_file_text "$WORK/err" "$TOOLS/ar terminated with signal 9 [Killed]\n" "tool killed: message"
rm -f "$WORK/record"

# --- A found tool that cannot be executed.
BROKEN=$WORK/broken
mkdir -p "$BROKEN"
printf '#!/nonexistent/interpreter\n' >"$BROKEN/ar"
chmod 755 "$BROKEN/ar"
run "$ROOT/bin/tov-ar" -B "$BROKEN" t
expect_status 1 "tool not executable"
expect_file_text "$WORK/err" "Error running $BROKEN/ar: execvp\n" "tool not executable: message"

# --- The tool from PATH when the target list has none; directories are skipped.
NOTOOLS=$WORK/notools
make_layout "$NOTOOLS"
install_wrappers "$NOTOOLS"
add_plugin "$NOTOOLS/libexec/tov/$TRIPLE/$VERSION"
mkdir -p "$WORK/p1/ar" "$WORK/p1/nm"
chmod 755 "$WORK/p1/ar"
fake_tool "$WORK/p2" ar
PATH="$WORK/p1:$WORK/p2" run "$NOTOOLS/bin/tov-ar" t
expect_status 0 "tool from PATH"
expect_record "tool from PATH, directory skipped" "$WORK/p2/ar" --plugin "$(plugin_dir "$NOTOOLS")/libquarrow.so" -t

mkdir -p "$WORK/cwd"
fake_tool "$WORK/cwd" nm
(cd "$WORK/cwd" && PATH="$WORK/p1::/nonexistent" run "$NOTOOLS/bin/tov-nm" x.o && echo "$STATUS" >"$WORK/status")
STATUS=$(cat "$WORK/status")
expect_status 0 "empty PATH element"
expect_record "empty PATH element is ./" ./nm --plugin "$(plugin_dir "$NOTOOLS")/libquarrow.so" x.o

PATH="$WORK/p1" run "$NOTOOLS/bin/tov-ranlib" lib.a
expect_status 1 "tool not found"
expect_file_text "$WORK/err" "$NOTOOLS/bin/tov-ranlib: Cannot find binary 'ranlib'\n" "tool not found: message"

# --- The plug-in is looked for before the tool.
NOPLUGIN=$WORK/noplugin
make_layout "$NOPLUGIN"
install_wrappers "$NOPLUGIN"
fake_tool "$NOPLUGIN/$TRIPLE/bin" ar
run "$NOPLUGIN/bin/tov-ar" t
expect_status 1 "plug-in not found"
expect_file_text "$WORK/err" "$NOPLUGIN/bin/tov-ar: Cannot find plugin 'libquarrow.so'\n" "plug-in not found: message"
expect_not_run "plug-in not found"

# The plug-in in the tools' directory of the target list is found too.
add_plugin "$NOPLUGIN/$TRIPLE/bin"
run "$NOPLUGIN/bin/tov-ar" t
expect_record "plug-in beside the tools" "$(target_bin "$NOPLUGIN")/ar" --plugin "$(target_bin "$NOPLUGIN")/libquarrow.so" -t

# --- TOV_EXEC_PREFIX relocates as if the program were there.
C=$WORK/opt/c
make_layout "$C"
add_plugin "$C/libexec/tov/$TRIPLE/$VERSION"
fake_tool "$C/$TRIPLE/bin" nm
TOV_EXEC_PREFIX="$C/bin/" run "$TARVEL_BIN/tov-nm" x.o
expect_status 0 "TOV_EXEC_PREFIX"
expect_record "TOV_EXEC_PREFIX" "$(target_bin "$C")/nm" --plugin "$(plugin_dir "$C")/libquarrow.so" x.o

PATH="$WORK/p1" TOV_EXEC_PREFIX="$C/bin/" run "$TARVEL_BIN/tov-ar" t
expect_file_text "$WORK/err" "$TARVEL_BIN/tov-ar: Cannot find binary 'ar'\n" "TOV_EXEC_PREFIX: messages keep the real name"

# --- A plug-in the user cannot read is not taken.
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null 2>&1; then
  chmod 755 "$WORK"
  chmod 000 "$ROOT/libexec/tov/$TRIPLE/$VERSION/libquarrow.so"
  run setpriv --reuid=65534 --regid=65534 --clear-groups "$ROOT/bin/tov-nm" x.o
  expect_status 1 "unreadable plug-in"
  expect_file_text "$WORK/err" "$ROOT/bin/tov-nm: Cannot find plugin 'libquarrow.so'\n" "unreadable plug-in: message"
fi

finish
