#!/bin/sh
# Lays out the root of the aarch64 target from its unpacked C library
# packages, with only what a target needs: the headers, the start objects
# and archives, the shared C library and the dynamic loader. Programs run
# under qemu-aarch64 -L ROOT.
# Usage: make-target-root.sh ROOT LIBRARY-PACKAGE DEVELOPMENT-PACKAGE
set -eu
usage="usage: make-target-root.sh ROOT LIBRARY-PACKAGE DEVELOPMENT-PACKAGE"
root=${1:?$usage}
library=${2:?$usage}
development=${3:?$usage}
multiarch=aarch64-linux-musl

rm -rf "$root.part"
mkdir -p "$root.part/usr/include" "$root.part/usr/lib/$multiarch" "$root.part/lib/$multiarch"
cp -R "$development/usr/include/$multiarch" "$root.part/usr/include/"
cp "$development/usr/lib/$multiarch/"*.o "$development/usr/lib/$multiarch/"*.a "$root.part/usr/lib/$multiarch/"
cp "$library/lib/$multiarch/libc.so" "$root.part/lib/$multiarch/"
cp -P "$library/lib/ld-musl-aarch64.so.1" "$root.part/lib/"
[ -e "$root.part/lib/ld-musl-aarch64.so.1" ] || { echo "make-target-root.sh: the dynamic loader does not resolve" >&2; exit 1; }
rm -rf "$root"
mv "$root.part" "$root"
