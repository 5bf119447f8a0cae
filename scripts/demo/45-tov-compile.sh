#!/bin/sh
# tov compiles and links the C samples for aarch64; qemu runs the programs.
set -eu
build=$(cd "$1" && pwd)
TOV="$build/bin/tov"
TOOLS="$build/aarch64-toolchain"
TARGET_ROOT="$build/aarch64-target"
samples=$(cd "$(dirname "$0")/../../samples/tov" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

if [ ! -x "$TOOLS/vornc" ]; then
    echo "the aarch64 toolchain was not laid out (clang, binutils-aarch64-linux-gnu; scripts/install-deps unpacks musl)"
    exit 0
fi
# The programs are linked against musl, the target's C library, whose root
# the build lays out.
on_target() { qemu-aarch64 -L "$TARGET_ROOT" "$@"; }

echo "== tov -v -O2 main.c stats.c -o stats (the commands it runs)"
"$TOV" -B "$TOOLS/" -v -O2 "$samples/main.c" "$samples/stats.c" -o "$out/stats" 2>&1 | grep '^ ' | cut -c1-160
echo "== file stats"
file "$out/stats" | sed "s|$out/||"
echo "== qemu-aarch64 stats"
on_target "$out/stats"
echo "== qemu-aarch64 stats 'a few words' 'and some more'"
on_target "$out/stats" "a few words" "and some more"

echo "== tov -c, then a link of the objects"
cd "$out"
"$TOV" -B "$TOOLS/" -c "$samples/hello.c" "$samples/stats.c"
ls ./*.o
"$TOV" -B "$TOOLS/" -E "$samples/hello.c" | grep Hello
"$TOV" -B "$TOOLS/" hello.o -o hello
on_target ./hello

echo "== tov -fcompare-debug -O2 -c stats.c (compiled again with debug information toggled, the code compared)"
rm -f stats.o
status=0
"$TOV" -B "$TOOLS/" -v -fcompare-debug -O2 -c "$samples/stats.c" 2>"$out/compare.log" || status=$?
grep '^tov: note' "$out/compare.log"
echo "exit status $status; stats.o $(test -s stats.o && echo written || echo missing)"
