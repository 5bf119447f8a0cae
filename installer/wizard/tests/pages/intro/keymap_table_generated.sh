#!/bin/sh
# The checked-in keyboard layout rows are what the generator makes of the
# data file, and the generator refuses rows out of order or malformed.
. "$TARVEL_TESTLIB/testlib.sh"

pages=$TARVEL_SOURCE_DIR/installer/wizard/src/pages/intro
generator=$pages/generate_keymap_table.sh

run sh "$generator" "$pages/keymap_table.txt"
expect_status 0 "generating the rows"
CHECKS=$((CHECKS + 1))
cmp -s "$WORK/out" "$pages/keymap_table_rows.cpp" \
  || fail "keymap_table_rows.cpp is not what the generator makes of keymap_table.txt"

printf 'us\tEnglish (US)\nde\tGerman\n' >"$WORK/unsorted.txt"
run sh "$generator" "$WORK/unsorted.txt"
expect_status 1 "rows out of order"
expect_grep 'unsorted.txt:2: "de" is not after "us"' "$WORK/err" "rows out of order"

printf 'us\tEnglish (US)\nus\tAgain\n' >"$WORK/twice.txt"
run sh "$generator" "$WORK/twice.txt"
expect_status 1 "a code twice"

printf '# comment\nus English (US)\n' >"$WORK/no-tab.txt"
run sh "$generator" "$WORK/no-tab.txt"
expect_status 1 "a row without a tab"
expect_grep 'no-tab.txt:2: expected a code, a tab and a name' "$WORK/err" "a row without a tab"

finish
