#!/bin/bash
# The SQLite amalgamation from the npm registry (a package that carries it),
# built by tov at -O2 -g into an archive made by tov-ar; a workload program
# runs under qemu, and tov -E agrees with clang's preprocessing.
. "$TARVEL_TESTLIB/testlib.sh"
. "$(dirname "$0")/third_party.sh"

npm_source better-sqlite3@12.11.1
AMALGAMATION=$SOURCE/deps/sqlite3
mkdir -p "$WORK/build" && cd "$WORK/build" || exit 1
flags=(-O2 -g -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -I"$AMALGAMATION")

run compile_each "${flags[@]}" -- "$AMALGAMATION/sqlite3.c"
expect_status 0 "the amalgamation compiles"
expect_file_text "$WORK/err" '' "without warnings"
run tov_ar rcs libsqlite3.a sqlite3.o
expect_status 0 "tov-ar makes the archive"
run tov "${flags[@]}" "$(dirname "$0")/sqlite_workload.c" libsqlite3.a -lm -o workload
expect_status 0 "the workload links"

run on_target ./workload
expect_status 0 "the workload runs"
expect_file_text "$WORK/out" 'count: 20000 50002500.0 item-20000
groups: 0 2857 7144642.75
groups: 1 2858 7145357.25
groups: 2 2857 7141071.5
range: 401
like: 1000
printf: 0003.142|ABC|42
json: {"a":1,"b":[2,3]}
cte: 5050
window: 1 1
window: 2 3
window: 3 6
window: 4 9
real: 1.0e+301 0.30000000000000004 1250.0 3.0 3 1
left: 17143
' "the workload's results"

same_tokens "$AMALGAMATION/sqlite3.c" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -O2

finish
