#!/bin/sh
# The archive-tool wrappers on the samples: an installed toolchain layout in a
# temporary directory, the machine's ar and nm as the target's tools and the
# stand-in plug-in; an archive of a machine object and a link-time object,
# its index, its symbols, and the wrappers' own messages.
set -u
build=$(cd "$1" && pwd)
samples=$(cd "$(dirname "$0")/../../samples/tov-ar" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
work=$(cd "$work" && pwd -P)

triple=aarch64-marlow-linux-musl
version=13.3.0
root=$work/toolchain
mkdir -p "$root/bin" "$root/lib/tov/$triple/$version" "$root/$triple/bin" "$root/libexec/tov/$triple/$version"
for program in tov-ar tov-nm tov-ranlib; do
  cp "$build/bin/$program" "$root/bin/"
done
cp "$build/lib/libquarrow.so" "$root/libexec/tov/$triple/$version/"
ln -s "$(command -v ar)" "$root/$triple/bin/ar"
ln -s "$(command -v nm)" "$root/$triple/bin/nm"

cd "$work" || exit 1
clang -c -o greet.o "$samples/greet.c" || exit 1
cp "$samples/farewell.qir" farewell.o

show() {
  echo "\$ $*"
  program=$1
  shift
  status=0
  "$root/bin/$program" "$@" >"$work/output" 2>&1 || status=$?
  sed "s|$work/||g" "$work/output"
  echo "(exit status $status)"
}

show tov-ar rcs libgreet.a greet.o farewell.o
show tov-ar t libgreet.a
show tov-ranlib libgreet.a
show tov-nm --print-armap libgreet.a
show tov-ar -B
rm "$root/libexec/tov/$triple/$version/libquarrow.so"
show tov-nm farewell.o
