#!/bin/sh
# The preprocessor engine on a sample, through the test client that drives
# it: include guards, stringification, pasting, variadic macros, a
# conditional, built-ins and a #warning; then the same input's dependency
# rule. Last, the driver's diagnostics as JSON.
set -u
build=$(cd "$1" && pwd)
samples=$(cd "$(dirname "$0")/../../samples/preprocessor" && pwd)
client="$build/tests/preprocessor-client"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$samples/main.c" "$samples/shapes.h" "$work/"
cd "$work" || exit 1

# Standard error is shown after standard output, so the two do not mix.
show() {
  echo "\$ $*" | sed "s|$build/tests/||; s|$build/bin/||"
  "$@" 2>"$work/errors"
  status=$?
  sed 's/^/(stderr) /' "$work/errors"
  echo "(exit status $status)"
}

show "$client" -std=c2x main.c
show "$client" -std=c2x -M -MP main.c
show "$build/bin/tov" -fdiagnostics-format=json-stderr -fbogus-option -o /dev/null /dev/null
