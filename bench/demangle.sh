#!/bin/sh
# The demangler on the real names of its corpus test
# (compiler/support/tests/data/demangle-corpus.txt), many rounds: nanoseconds
# per name, median of several runs. With a second build directory (for
# instance of an earlier commit), both libraries run taking turns and the
# ratio is printed; the peer is the tree's own earlier state, since no other
# demangler is run.
#   bench/demangle.sh BUILD [OTHER_BUILD] [RUNS]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/.." && pwd)
build=$(cd "${1:-build}" && pwd)
other=${2:-}
runs=${3:-5}
corpus="$source_dir/compiler/support/tests/data/demangle-corpus.txt"
rounds=${DEMANGLE_BENCH_ROUNDS:-2000}
cxx=${CXX:-clang++}
work=$(mktemp -d "${TMPDIR:-/tmp}/demangle-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

# timer NAME BUILD: the driver linked against BUILD's support library.
timer() {
  [ -f "$2/lib/libtov_support.a" ] || { echo "demangle: no $2/lib/libtov_support.a: build first" >&2; exit 1; }
  "$cxx" -std=c++20 -O2 -I "$source_dir/compiler/support/include" "$here/demangle/time-corpus.cpp" \
    "$2/lib/libtov_support.a" "$2/lib/libtov_regex.a" "$2/lib/libtov_stacktrace.a" -o "$work/$1"
}
median() { sort -n | awk '{ v[NR] = $1 } END { printf "%.1f", v[int((NR + 1) / 2)] }'; }

timer ours "$build"
[ -z "$other" ] || timer theirs "$(cd "$other" && pwd)"
: >"$work/ours.times"
: >"$work/theirs.times"
for _ in $(seq "$runs"); do
  "$work/ours" "$corpus" "$rounds" >>"$work/ours.times"
  [ -z "$other" ] || "$work/theirs" "$corpus" "$rounds" >>"$work/theirs.times"
done
ours=$(cut -d' ' -f1 "$work/ours.times" | median)
names=$(grep -vc '^#' "$corpus")
if [ -z "$other" ]; then
  echo "demangle: $names names x $rounds rounds, median of $runs runs: $ours ns a name"
  exit 0
fi
theirs=$(cut -d' ' -f1 "$work/theirs.times" | median)
same="the same total length of texts"
[ "$(cut -d' ' -f2 "$work/ours.times" | sort -u)" = "$(cut -d' ' -f2 "$work/theirs.times" | sort -u)" ] ||
  same="the texts differ in total length"
echo "demangle: $names names x $rounds rounds, median of $runs runs taking turns:" \
  "$ours ns a name against $theirs ns ($(printf "%.2f" "$(echo "$ours / $theirs" | bc -l)")x; $same)"
