#!/bin/sh
# Lays out the aarch64 toolchain directory that tov finds through -B DIR/:
# the assembler, the start and end objects and the runtime libraries the
# built-in specs name (the build puts the compiler pass and the linker there).
# The C library's start objects are the target root's; the runtime archive
# is the compiler's builtins library for aarch64; the stand-ins here are
# what neither provides.
# Usage: make-toolchain.sh OUTPUT-DIRECTORY BUILTINS-ARCHIVE TARGET-ROOT
set -eu
usage="usage: make-toolchain.sh OUTPUT-DIRECTORY BUILTINS-ARCHIVE TARGET-ROOT"
out=${1:?$usage}
builtins=${2:?$usage}
target_lib=${3:?$usage}/usr/lib/aarch64-linux-musl
here=$(cd "$(dirname "$0")" && pwd)
cc="clang --target=aarch64-linux-musl -nostdinc -O2 -fno-addrsig -mno-outline-atomics"
ar=aarch64-linux-gnu-ar

mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

ln -sf "$(command -v aarch64-linux-gnu-as)" "$out/as"
# The C library has no profiling start objects (gcrt1.o, grcrt1.o).
rm -f "$out/gcrt1.o" "$out/grcrt1.o"
for object in crt1.o Scrt1.o rcrt1.o crti.o crtn.o; do
    ln -sf "$target_lib/$object" "$out/$object"
done

$cc -c -o "$out/crtbegin.o" "$here/runtime/crtbegin.c"
$cc -c -o "$out/crtbeginT.o" "$here/runtime/crtbegin.c"
$cc -c -fPIC -DCRT_SHARED -o "$out/crtbeginS.o" "$here/runtime/crtbegin.c"
$cc -c -o "$out/crtend.o" "$here/runtime/crtend.c"
$cc -c -fPIC -o "$out/crtendS.o" "$here/runtime/crtend.c"

rm -f "$out/libtov.a" "$out/libtov_s.a" "$out/libtov_eh.a" "$out/libssp_nonshared.a"
cp "$builtins" "$out/libtov.a"
# The unwinder: static links name libtov_eh, the others the shared runtime
# libtov_s; C code with cleanups needs only the entries.
$cc -c -fPIC -o "$work/unwind_stubs.o" "$here/runtime/unwind_stubs.c"
$ar rcs "$out/libtov_eh.a" "$work/unwind_stubs.o"
$ar rcs "$out/libtov_s.a" "$work/unwind_stubs.o"
$cc -c -fPIC -o "$work/stack_protector.o" "$here/runtime/stack_protector.c"
$ar rcs "$out/libssp_nonshared.a" "$work/stack_protector.o"

$cc -c -fPIC -o "$work/linker_plugin.o" "$here/runtime/linker_plugin.c"
aarch64-linux-gnu-ld -shared -o "$out/libquarrow.so" "$work/linker_plugin.o"
