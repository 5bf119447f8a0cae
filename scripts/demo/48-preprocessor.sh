#!/bin/sh
# The preprocessor engine on a sample, through tov -E and the compiler pass
# that drives it: include guards, stringification, pasting, variadic macros,
# a conditional, built-ins and a #warning; then the same input's dependency
# rule. Last, the driver's diagnostics as JSON.
set -u
build=$(cd "$1" && pwd)
samples=$(cd "$(dirname "$0")/../../samples/preprocessor" && pwd)
if [ ! -x "$build/aarch64-toolchain/vornc" ]; then
  echo "the compiler pass was not built (clang missing)"
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$samples/main.c" "$samples/shapes.h" "$work/"
cd "$work" || exit 1

# Standard error is shown after standard output, so the two do not mix.
show() {
  echo "\$ $*" | sed "s|$build/bin/||; s| -B $build/aarch64-toolchain/||"
  "$@" 2>"$work/errors"
  status=$?
  sed 's/^/(stderr) /' "$work/errors"
  echo "(exit status $status)"
}

tov="$build/bin/tov -B $build/aarch64-toolchain/"
show $tov -E -P -std=c2x main.c
show $tov -E -std=c2x -M -MP main.c
show "$build/bin/tov" -fdiagnostics-format=json-stderr -fbogus-option -o /dev/null /dev/null
