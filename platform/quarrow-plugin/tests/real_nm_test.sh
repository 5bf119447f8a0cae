#!/bin/sh
# The machine's symbol lister loading the stand-in plug-in.
. "$TARVEL_TESTLIB/testlib.sh"

PLUGIN=$TARVEL_LIB/libquarrow.so
# In a sanitized build the plug-in needs the sanitizer runtime loaded first.
nm() { env LD_PRELOAD="${TARVEL_SANITIZER_PRELOAD:-}" nm "$@"; }
cd "$WORK" || exit 1
printf 'QUARROW-IR 1\nT f\nW w\nU u\nC c 16\n' >good.o
printf 'QUARROW-IR 1\nT f\nQ bad\n' >bad.o
printf 'not an object\n' >text.o

run nm --plugin "$PLUGIN" good.o
expect_status 0 "claimed object"
expect_grep ' T f$' "$WORK/out" "defined"
expect_grep ' W w$' "$WORK/out" "weak"
expect_grep '^ +U u$' "$WORK/out" "undefined"
expect_grep ' C c$' "$WORK/out" "common"

run nm --plugin "$PLUGIN" bad.o
expect_status 1 "malformed object"
# The tool prints the plug-in's messages on its standard output.
expect_grep 'libquarrow.so: bad.o: line 3: unknown symbol kind' "$WORK/out" "malformed object: message"

run nm --plugin "$PLUGIN" text.o
expect_status 1 "other file left unclaimed"
expect_grep 'file format not recognized' "$WORK/err" "other file left unclaimed: message"

finish
