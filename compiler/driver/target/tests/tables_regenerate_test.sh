#!/bin/bash
# The generator turns the data files into the tables the build uses, and
# rejects a data file with a misplaced flag.
. "$TARVEL_TESTLIB/testlib.sh"

DIR="$TARVEL_SOURCE_DIR/compiler/driver/target"
GEN="$DIR/tools/gen_target_tables.py"
DATA="$DIR/data/aarch64_architectures.def $DIR/data/aarch64_extensions.def $DIR/data/aarch64_cores.def"

run python3 "$GEN" $DATA "$WORK/tables.cpp"
expect_status 0 "the generator runs"
CHECKS=$((CHECKS + 1))
cmp -s "$WORK/tables.cpp" "$TARVEL_BUILD_DIR/compiler/driver/generated/aarch64_tables.cpp" \
    || fail "regenerating gives the tables of the build"
expect_grep '^    \{"cortex-a53", "8A", 0x41, 0xd03, CORE_ANY_VARIANT, 0x1000000007\},$' "$WORK/tables.cpp" "a core row"
expect_grep '^    \{"generic", 0, 0x1000000003\},$' "$WORK/tables.cpp" "the generic rewrite row"

sed 's/^crc             0x4 /crc             0x8 /' "$DIR/data/aarch64_extensions.def" >"$WORK/bad.def"
run python3 "$GEN" "$DIR/data/aarch64_architectures.def" "$WORK/bad.def" "$DIR/data/aarch64_cores.def" "$WORK/bad.cpp"
expect_status 1 "a misplaced flag is rejected"
expect_grep 'crc: flag must be bit 2' "$WORK/err" "the message names the row"
finish
