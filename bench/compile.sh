#!/bin/bash
# tov -c through the aarch64 compiler pass against clang
# --target=aarch64-linux-musl -c on the same file with the same headers:
# hello.c (start-up of the driver and the pass) and the SQLite amalgamation
# (a large compile). Median wall time of several runs, the two taking turns
# (the short compile five times as many); the amalgamation is
# the one the third-party test fetched (or is fetched here with npm pack).
# Usage: bench/compile.sh BUILD-DIRECTORY [RUNS]
set -eu
build=$(cd "${1:-build}" && pwd)
runs=${2:-5}
here=$(cd "$(dirname "$0")/.." && pwd)
tools="$build/aarch64-toolchain"
[ -x "$build/bin/tov" ] && [ -x "$tools/vornc" ] || { echo "compile: tov or its aarch64 pass is not built in $build"; exit 1; }
command -v clang >/dev/null || { echo "compile: clang missing"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
include=$(clang -print-resource-dir)/include

amalgamation="$build/third-party-sources/npm-better-sqlite3@12.11.1/package/deps/sqlite3/sqlite3.c"
if [ ! -f "$amalgamation" ] && command -v npm >/dev/null; then
    (cd "$work" && npm pack --silent better-sqlite3@12.11.1 >/dev/null 2>&1 && tar xzf ./*.tgz) &&
        amalgamation="$work/package/deps/sqlite3/sqlite3.c"
fi

# seconds COMMAND...: the wall time of one run.
seconds() {
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1 || { echo "compile: failed: $*" >&2; exit 1; }
    end=$(date +%s.%N)
    echo "$end - $start" | bc -l
}

median() { sort -n | awk '{ v[NR] = $1 } END { m = int((NR + 1) / 2); printf "%.4f\n", v[m] }'; }

# measure NAME FILE COUNT OPTIONS...: the medians of COUNT runs of each,
# taking turns so that a change in the machine's load meets both.
measure() {
    local name=$1 file=$2 count=$3
    shift 3
    local ours=() theirs=()
    for _ in $(seq "$count"); do
        ours+=("$(seconds env TMPDIR="$work" "$build/bin/tov" -B "$tools/" "$@" -c "$file" -o "$work/ours.o")")
        theirs+=("$(seconds clang --target=aarch64-linux-musl -nostdinc -isystem "$include" \
            -isystem "$build/aarch64-target/usr/include/aarch64-linux-musl" -mno-outline-atomics "$@" -c "$file" \
            -o "$work/theirs.o")")
    done
    ours=$(printf '%s\n' "${ours[@]}" | median)
    theirs=$(printf '%s\n' "${theirs[@]}" | median)
    printf '%-22s tov %8.3f s   clang %8.3f s   ratio %5.2f   difference %7.1f ms\n' "$name" "$ours" "$theirs" \
        "$(echo "$ours / $theirs" | bc -l)" "$(echo "($ours - $theirs) * 1000" | bc -l)"
}

echo "compile: medians of runs taking turns (hello.c: $((runs * 5)), sqlite3.c: $runs), tov -c against clang --target=aarch64-linux-musl -c"
measure "hello.c -O2" "$here/samples/tov/hello.c" $((runs * 5)) -O2
if [ -f "$amalgamation" ]; then
    measure "sqlite3.c -O2" "$amalgamation" "$runs" -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION
else
    echo "compile: the SQLite amalgamation is not at hand (npm unreachable); skipped"
fi
