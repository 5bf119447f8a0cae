#!/bin/bash
# lz4 from the Debian source archive, built by its own makefiles with tov
# and tov-ar: the static library, the lz4 command and the frame test. Under
# qemu the command's round trips give back the data at every level and the
# host's lz4 reads its frames; the frame test passes; tov -E agrees with
# clang's preprocessing.
. "$TARVEL_TESTLIB/testlib.sh"
. "$(dirname "$0")/third_party.sh"

deb_source lz4
# The makefiles build in the source tree: a copy of it.
cp -R "$SOURCE" "$WORK/lz4" && cd "$WORK/lz4" || exit 1
build() { make -C "$1" CC="$WORK/bin/tov-cc" AR="$WORK/bin/tov-ar" "${@:2}"; }

run build lib liblz4.a
expect_status 0 "the library builds"
expect_no_grep 'warning:|error:' "$WORK/err" "the library builds without warnings"
run build programs lz4
expect_status 0 "the lz4 command builds"
expect_no_grep 'warning:|error:' "$WORK/err" "the lz4 command builds without warnings"
run build tests frametest datagen
expect_status 0 "the frame test and the data generator build"
expect_no_grep 'warning:|error:' "$WORK/err" "the tests build without warnings"

lz4() { on_target "$WORK/lz4/programs/lz4" "$@"; }
cd "$WORK" || exit 1
on_target "$WORK/lz4/tests/datagen" -g3MB -s7 >data
CHECKS=$((CHECKS + 1)); [ "$(wc -c <data)" -eq 3145728 ] || fail "datagen writes 3 MiB"
for level in -1 -5 -9 -12 --fast=4 "-9 --content-size -BD" "-3 -B4 --no-frame-crc"; do
    # shellcheck disable=SC2086
    lz4 -q $level -c data >data.lz4 && lz4 -q -d -c data.lz4 >data.back
    CHECKS=$((CHECKS + 1)); cmp -s data data.back || fail "lz4 $level: round trip"
    CHECKS=$((CHECKS + 1)); [ "$(wc -c <data.lz4)" -lt "$(wc -c <data)" ] || fail "lz4 $level compresses"
    if command -v lz4 >/dev/null 2>&1 && [ -x /usr/bin/lz4 ]; then
        /usr/bin/lz4 -q -d -c data.lz4 >data.host
        CHECKS=$((CHECKS + 1)); cmp -s data data.host || fail "lz4 $level: the host's lz4 reads the frame"
    fi
done
run lz4 -t data.lz4
expect_status 0 "lz4 -t checks a frame"
head -c 100000 data.lz4 >truncated.lz4
run lz4 -t truncated.lz4
CHECKS=$((CHECKS + 1)); [ "$STATUS" -ne 0 ] || fail "lz4 -t rejects a truncated frame"
cp data a && seq 1 20000 >b && lz4 -q -m a b && rm a b && lz4 -q -d -m a.lz4 b.lz4
CHECKS=$((CHECKS + 1)); cmp -s data a && [ "$(seq 1 20000)" = "$(cat b)" ] || fail "lz4 -m round trip of two files"

run on_target "$WORK/lz4/tests/frametest" -i300 -s1
expect_status 0 "the frame test passes"
expect_grep 'All tests completed' "$WORK/err" "the frame test completes"

for file in lz4.c lz4hc.c lz4frame.c; do
    same_tokens "$SOURCE/lib/$file" -DXXH_NAMESPACE=LZ4_ -O2
done

finish
