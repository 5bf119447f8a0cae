#!/bin/sh
# Installing 10,000 small files into a directory that already holds them
# (`install -t DIR SOURCE...`), next to the floor: a minimal program that
# per file only removes the old file, creates the new one, copies the data
# with copy_file_range, sets the mode and closes. Both are run in turn,
# INSTALL_MANY_RUNS rounds (default 11); printed are the median wall times
# and the median of the per-round ratios.
set -eu
build=${1:-build}
runs=${INSTALL_MANY_RUNS:-11}
files=${INSTALL_MANY_FILES:-10000}
[ -x "$build/bin/install" ] || { echo "no $build/bin/install: build first" >&2; exit 1; }
install_program="$(cd "$build" && pwd)/bin/install"
here=$(cd "$(dirname "$0")" && pwd)
cc=${CC:-clang}
work=$(mktemp -d "${TMPDIR:-/tmp}/install-many.XXXXXX")
trap 'rm -rf "$work"' EXIT

"$cc" -O2 -o "$work/floor" "$here/install-many/floor.c"
"$cc" -O2 -o "$work/paired" "$here/install-many/paired.c"
"$cc" -O2 -o "$work/make-sources" "$here/install-many/make-sources.c"
mkdir "$work/src" "$work/by-install" "$work/by-floor"
"$work/make-sources" "$work/src" "$files"
cd "$work"
set -- src/*
"$install_program" -t by-install "$@"
"$work/floor" by-floor "$@"
cmp -s src/f00001 by-install/f00001 && cmp -s src/f00001 by-floor/f00001 || { echo "copies differ" >&2; exit 1; }

"$work/paired" "$runs" -- "$work/floor" by-floor "$@" -- "$install_program" -t by-install "$@" >"$work/medians"
read -r floor_ms install_ms ratio <"$work/medians"
printf '%d files, median of %d paired runs\n' "$files" "$runs"
printf '  %-30s %8s ms\n' "floor" "$floor_ms"
printf '  %-30s %8s ms  %sx\n' "install -t DIR SOURCE..." "$install_ms" "$ratio"
