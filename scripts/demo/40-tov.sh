#!/bin/sh
# The compiler driver's main road before compiling: versions, search
# directories, the multilib choice, help, a specs file of one's own, and a
# misspelt option with its suggestion.
set -u
build=$1
tov="$build/bin/tov"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

show() {
  echo "\$ tov $*"
  "$tov" "$@"
  echo "(exit status $?)"
}

show -dumpversion
show -dumpmachine
show -print-search-dirs
show -print-multi-lib
show -print-multi-os-directory
show --help | head -12

cat >"$work/extra.specs" <<'SPECS'
# Options for a project-local multilib listing.
*multilib_extra:
fno-omit-frame-pointer

%rename multilib_defaults project_defaults
SPECS
show -v -specs="$work/extra.specs" -print-multi-lib
show -fsanitiz -print-multi-directory
show --completion=-print-multi
