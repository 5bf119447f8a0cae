#!/bin/bash
# zlib from the Debian source archive, built by tov at -O2 -g into a static
# archive made by tov-ar; its own test programs pass under qemu, and tov -E
# agrees with clang's preprocessing token for token.
. "$TARVEL_TESTLIB/testlib.sh"
. "$(dirname "$0")/third_party.sh"

deb_source zlib
mkdir -p "$WORK/build" && cd "$WORK/build" || exit 1
library=(adler32.c compress.c crc32.c deflate.c gzclose.c gzlib.c gzread.c gzwrite.c infback.c inffast.c
         inflate.c inftrees.c trees.c uncompr.c zutil.c)
flags=(-O2 -g -D_LARGEFILE64_SOURCE=1 -DHAVE_HIDDEN -I"$SOURCE")

run compile_each "${flags[@]}" -- "${library[@]/#/$SOURCE/}"
expect_status 0 "the library compiles"
expect_file_text "$WORK/err" '' "without warnings"
run tov_ar rcs libz.a "${library[@]/%.c/.o}"
expect_status 0 "tov-ar makes the archive"
for program in example minigzip infcover; do
    run tov "${flags[@]}" "$SOURCE/test/$program.c" libz.a -o "$program"
    expect_status 0 "$program links"
done

run on_target ./example
expect_status 0 "the example program"
expect_grep '^inflate with dictionary: hello, hello!$' "$WORK/out" "the example's last check"
run on_target ./infcover
expect_status 0 "the coverage test of inflate"
expect_no_grep 'not freed|not LIFO|not recognized' "$WORK/err" "infcover finds no memory faults"
seq 1 5000 >numbers
on_target ./minigzip <numbers >numbers.gz && on_target ./minigzip -d <numbers.gz >numbers.back
CHECKS=$((CHECKS + 1)); cmp -s numbers numbers.back || fail "minigzip round trip"
CHECKS=$((CHECKS + 1)); [ "$(wc -c <numbers.gz)" -lt "$(wc -c <numbers)" ] || fail "minigzip compresses"
run gzip -dc numbers.gz
expect_file_text "$WORK/out" "$(cat numbers)\n" "the host's gzip reads the stream"

for file in deflate.c inflate.c gzlib.c test/example.c; do
    same_tokens "$SOURCE/$file" -D_LARGEFILE64_SOURCE=1 -DHAVE_HIDDEN -I"$SOURCE" -O2
done

finish
