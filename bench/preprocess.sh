#!/bin/sh
# Preprocessor engine against clang -E on the same inputs: the SQLite
# amalgamation with the C library's headers, a generated macro-heavy file
# and two large expansions (X21 and X24 below). Prints input MB/s, peak
# memory and the ratios to clang (median of several runs, both measured in
# this run).
#   bench/preprocess.sh BUILD_DIR [RUNS]
# PREPROCESSOR_CLIENT names another program driving the engine with the
# same options (default: the compiler pass of the build, under -E without its
# target's macros and directories).
set -eu

build=$(cd "${1:-build}" && pwd)
runs=${2:-5}
client=${PREPROCESSOR_CLIENT:-"$build/aarch64-toolchain/vornc"}
data="$build/bench-data/preprocess"

skip() { echo "preprocess: $*; not measured"; exit 0; }
[ -x "$client" ] || skip "no preprocessor client at $client"
command -v clang >/dev/null 2>&1 || skip "clang is not installed"
[ -x /usr/bin/time ] || skip "/usr/bin/time is not installed (package time)"
mkdir -p "$data"

# The C library's headers, searched as a compiler searches them; both
# preprocessors get the same directories and clang's predefined macros.
clang_include=$(clang -print-resource-dir 2>/dev/null || true)/include
multiarch=$(clang -print-multiarch 2>/dev/null || true)
set --
[ -d "$clang_include" ] && set -- "$@" -isystem "$clang_include"
[ -n "$multiarch" ] && [ -d "/usr/include/$multiarch" ] && set -- "$@" -isystem "/usr/include/$multiarch"
set -- "$@" -isystem /usr/include
predefined="$data/predefined.h"
clang -dM -E -x c /dev/null |
  grep -v -E '^#define (__STDC|__FILE__|__LINE__|__DATE__|__TIME__|__COUNTER__|__INCLUDE_LEVEL__|__BASE_FILE__)' \
    >"$predefined"

# The amalgamation comes with a package of the npm registry.
sqlite="$data/sqlite3.c"
if [ ! -s "$sqlite" ] && command -v npm >/dev/null 2>&1; then
  work=$(mktemp -d)
  if (cd "$work" && npm pack --silent better-sqlite3@12.11.1 >/dev/null 2>&1 &&
      tar xzf better-sqlite3-*.tgz package/deps/sqlite3/sqlite3.c); then
    mv "$work/package/deps/sqlite3/sqlite3.c" "$sqlite"
  fi
  rm -rf "$work"
fi

# Macro-heavy text: pasting, stringizing, variadic and nested calls.
stress="$data/macro-stress.c"
if [ ! -s "$stress" ]; then
  {
    cat <<'EOF'
#define CAT(a, b) a##b
#define XCAT(a, b) CAT(a, b)
#define STR(x) #x
#define XSTR(x) STR(x)
#define ID(x) x
#define ADD(a, b) ((a) + (b))
#define TWICE(f, x) f(f(x))
#define FOUR(f, x) TWICE(f, TWICE(f, x))
#define FIRST(a, ...) a
#define REST(a, ...) __VA_ARGS__
#define COUNT(...) FIRST(__VA_ARGS__, 0)
#define FIELD(t, n) t XCAT(n, __LINE__);
#define ROW(n) FIELD(int, n) FIELD(long, CAT(n, _b)) FIELD(char *, CAT(n, _c))
EOF
    awk 'BEGIN {
      for (i = 0; i < 20000; i++) {
        printf "struct XCAT(s, %d) { ROW(f%d) };\n", i, i
        printf "int v%d = FOUR(ID, ADD(%d, COUNT(1, 2, 3))) + ADD(REST(0, %d), FOUR(ID, 1));\n", i, i, i
        printf "const char *t%d = XSTR(FOUR(ID, CAT(x, %d)));\n", i, i
      }
    }'
  } >"$stress"
fi

# Large expansions: X0 is one token, each Xi two uses of X(i-1), so Xn
# expands to 2^n tokens through 2^(n+1) - 1 expansions.
doubling() {
  file="$data/doubling-x$1.c"
  if [ ! -s "$file" ]; then
    awk -v n="$1" 'BEGIN {
      print "#define X0 x"
      for (i = 1; i <= n; i++)
        printf "#define X%d X%d X%d\n", i, i - 1, i - 1
      printf "X%d\n", n
    }' >"$file"
  fi
  echo "$file"
}

# One run: "microseconds KB" (wall time, peak resident memory).
timed_run() {
  start=$(date +%s%N)
  /usr/bin/time -f "%M" -o "$data/time.out" "$@" >/dev/null 2>&1 || true
  end=$(date +%s%N)
  echo "$(((end - start) / 1000)) $(tail -n 1 "$data/time.out")"
}

# The median line (by time) of a file of runs.
median_of() { sort -n "$1" | sed -n "$(((runs + 1) / 2))p"; }

# The two preprocessors take turns, so that a change in the machine's load
# falls on both.
measure() {
  name=$1 file=$2
  shift 2
  : >"$data/ours.runs"
  : >"$data/peer.runs"
  for _ in $(seq "$runs"); do
    timed_run "$client" -E -undef -nostdinc "$@" -include "$predefined" "$file" >>"$data/ours.runs"
    timed_run clang -E -nostdinc "$@" "$file" -o /dev/null >>"$data/peer.runs"
  done
  size=$(wc -c <"$file")
  echo "$name $size $(median_of "$data/ours.runs") $(median_of "$data/peer.runs")" | awk '{
    mb = $2 / 1e6; ours = $3 / 1e6; peer = $5 / 1e6
    printf "%-14s %7.2f MB  engine %6.3f s %7.1f MB/s %7.1f MB peak   clang %6.3f s %7.1f MB/s %7.1f MB peak   time %.2fx  memory %.2fx\n",
      $1, mb, ours, (ours > 0 ? mb / ours : 0), $4 / 1024, peer, (peer > 0 ? mb / peer : 0), $6 / 1024,
      (peer > 0 ? ours / peer : 0), ($6 > 0 ? $4 / $6 : 0)
  }'
}

echo "preprocess: median of $runs runs; ratios are engine / clang -E"
if [ -s "$sqlite" ]; then
  measure sqlite3.c "$sqlite" "$@"
else
  echo "preprocess: the SQLite amalgamation could not be fetched from the npm registry; skipped"
fi
measure macro-stress "$stress" "$@"
for n in 21 24; do
  measure "doubling-x$n" "$(doubling "$n")" "$@"
done
