#!/bin/sh
# Line-by-line search speed of the support library's regular-expression
# engine against the peer engine TRE, on the C++ sources of this tree (a few
# MB of text): MB/s per pattern for both, median of 5 runs, and the ratio.
#   bench/support-regex.sh [BUILD-DIR]
set -eu
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$here")
program="$build/bench/support_regex_bench"
if [ ! -x "$program" ]; then
  echo "support-regex: $program is missing: it is built when libtre-dev is installed" \
       "(scripts/deps/bench-support-regex.txt); reconfigure and build" >&2
  exit 1
fi

text=$(mktemp "${TMPDIR:-/tmp}/support-regex-text.XXXXXX")
trap 'rm -f "$text"' EXIT INT TERM
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git -C "$source_dir" ls-files -z '*.cpp' '*.h' | (cd "$source_dir" && xargs -0 cat) >"$text"
else
  (cd "$source_dir" && find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -type f -print0 |
     sort -z | xargs -0 cat) >"$text"
fi
"$program" "$text" 5
