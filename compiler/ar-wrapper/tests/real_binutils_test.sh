#!/bin/sh
# The wrappers with the machine's real archiver, symbol lister and index
# builder and the stand-in plug-in, on an archive of a machine object and a
# link-time object that only the plug-in can read.
. "$TARVEL_TESTLIB/testlib.sh"
. "$(dirname "$0")/wrapper_fixture.sh"

SAMPLES=$TARVEL_SOURCE_DIR/samples/tov-ar
ROOT=$WORK/root
make_layout "$ROOT"
install_wrappers "$ROOT"
cp "$TARVEL_LIB/libquarrow.so" "$ROOT/libexec/tov/$TRIPLE/$VERSION/" || exit 1
# ar and nm beside the target's tools; ranlib comes from PATH.
ln -s "$(command -v ar)" "$ROOT/$TRIPLE/bin/ar"
ln -s "$(command -v nm)" "$ROOT/$TRIPLE/bin/nm"

cd "$WORK" || exit 1
clang -c -o greet.o "$SAMPLES/greet.c" || exit 1
cp "$SAMPLES/farewell.qir" farewell.o
# In a sanitized build the tools load a sanitized plug-in, which needs the
# sanitizer runtime loaded first.
LD_PRELOAD=${TARVEL_SANITIZER_PRELOAD:-}${LD_PRELOAD:-}
export LD_PRELOAD

run "$ROOT/bin/tov-ar" rc libgreet.a greet.o farewell.o
expect_status 0 "tov-ar rc"
run ar t libgreet.a
expect_file_text "$WORK/out" 'greet.o\nfarewell.o\n' "archive members"

run "$ROOT/bin/tov-ranlib" libgreet.a
expect_status 0 "tov-ranlib"

run "$ROOT/bin/tov-nm" --print-armap libgreet.a
expect_status 0 "tov-nm --print-armap"
for line in "greet in greet.o" "greet_count in greet.o" "farewell in farewell.o" \
            "farewell_count in farewell.o" "farewell_buffer in farewell.o"; do
  expect_grep "^$line\$" "$WORK/out" "index built through the plug-in: $line"
done
expect_no_grep "^puts in" "$WORK/out" "undefined symbols stay out of the index"

run "$ROOT/bin/tov-nm" farewell.o
expect_status 0 "tov-nm on the link-time object"
expect_grep ' T farewell$' "$WORK/out" "defined symbol listed"
expect_grep ' C farewell_buffer$' "$WORK/out" "common symbol listed"
expect_grep '^ +U greet$' "$WORK/out" "undefined symbol listed"

# Without the plug-in the tool cannot read the link-time object.
run nm farewell.o
expect_grep 'file format not recognized' "$WORK/err" "plain nm on the link-time object"

# The tools' own failures come back as the wrapper's status.
run "$ROOT/bin/tov-nm" missing.o
expect_status 1 "tov-nm on a missing file"
expect_grep "missing.o" "$WORK/err" "nm names the missing file"
run ar --plugin "$TARVEL_LIB/libquarrow.so" t missing.a
ar_status=$STATUS
run "$ROOT/bin/tov-ar" t missing.a
expect_status "$ar_status" "tov-ar on a missing archive: ar's own status"

finish
