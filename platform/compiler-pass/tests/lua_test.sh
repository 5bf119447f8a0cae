#!/bin/bash
# Lua from the Debian source archive, built by tov at -O2 -g with its
# library in an archive made by tov-ar; the interpreter runs a workload
# script under qemu, and tov -E agrees with clang's preprocessing.
. "$TARVEL_TESTLIB/testlib.sh"
. "$(dirname "$0")/third_party.sh"

deb_source lua5.4
mkdir -p "$WORK/build" && cd "$WORK/build" || exit 1
library=()
for file in "$SOURCE"/src/l*.c; do
    case $file in */lua.c | */luac.c) ;; *) library+=("$file") ;; esac
done
# The header the Debian packaging generates for the library paths.
printf '#define DEB_HOST_MULTIARCH "aarch64-linux-musl"\n' >lua5.4-deb-multiarch.h
flags=(-O2 -g -std=vam99 -DLUA_COMPAT_5_3 -DLUA_USE_LINUX -I"$WORK/build")

run compile_each "${flags[@]}" -- "${library[@]}"
expect_status 0 "the library compiles"
expect_file_text "$WORK/err" '' "without warnings"
objects=()
for file in "${library[@]}"; do objects+=("$(basename "$file" .c).o"); done
run tov_ar rcs liblua.a "${objects[@]}"
expect_status 0 "tov-ar makes the archive"
run tov "${flags[@]}" "$SOURCE/src/lua.c" liblua.a -lm -o lua
expect_status 0 "the interpreter links"

run on_target ./lua "$(dirname "$0")/lua_workload.lua"
expect_status 0 "the workload runs"
expect_file_text "$WORK/out" 'fib\t196418
sorted\tbrown,dog,fox,jumps,lazy,over,quick,the,the
the\t2\tfox\t1
format\t 3.14|3|ff|"a\\\nb"
arith\t3.5\t3\t1\t1024.0\t-4\ttrue
gsub\thell0 w0rld\tabc-abc-abc\tLUA\t42
coroutine\t1 4 9 16 25
pcall\tfalse\t42
error\tplain
closure\t3
sum\t10000100000
utf8\t5\tHi
tostring\t1e+15\t9.007199254741e+15\t0.1\t3\tinf
string.pack\t12\t-5\t5
metatable\thi!
os\tnumber\tnil
' "the workload's results"

for file in lvm.c lstrlib.c lua.c; do
    same_tokens "$SOURCE/src/$file" -std=vam99 -DLUA_COMPAT_5_3 -DLUA_USE_LINUX -I"$WORK/build" -O2
done

finish
