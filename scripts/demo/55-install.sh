#!/bin/sh
# install on its main road: the built program itself is installed into a
# staging tree with leading directories, a mode, numbered backups and -v.
set -eu
build=$(cd "$1" && pwd)
I="$build/bin/install"
samples=$(cd "$(dirname "$0")/../../samples/install" && pwd)
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cd "$stage"

step() {
  printf '\n$ install %s\n' "$*"
  "$I" "$@" 2>&1 | sed "s|^$I:|install:|"
}

step -v -d -m 0755 "usr/bin" "etc/demo"
step -v -m 0755 "$I" "usr/bin/install"
step -v -m u=rw,go=r "$samples/demo.conf" "etc/demo"
step -v -b --backup=numbered -m 0755 -s "$I" "usr/bin/install"
step -v -D -m 0644 -C "$samples/demo.conf" "usr/share/demo/demo.conf"
step -v -D -m 0644 -C "$samples/demo.conf" "usr/share/demo/demo.conf"
printf '\nThe staging tree:\n'
(find . -mindepth 1 | sort | while read -r entry; do
  printf '%s %s\n' "$(stat -c %A "$entry")" "$entry"
done)
"usr/bin/install" --version | head -1
