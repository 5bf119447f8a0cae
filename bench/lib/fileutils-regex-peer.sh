# Sourced by the scripts that time the file utilities' regular-expression
# engine next to TRE. Expects `build` (the build directory) and `bench_name`;
# checks that the engine's libraries are built and TRE is installed, and
# sets `source_dir`, `cxx` and `work`, a directory removed on exit.
source_dir=$(cd "$(dirname "$0")/.." && pwd)
for library in libfileutils_regex.a libfileutils_support.a; do
  [ -f "$build/lib/$library" ] || { echo "no $build/lib/$library: build first" >&2; exit 1; }
done
[ -f /usr/include/tre/tre.h ] || { echo "TRE not installed (libtre-dev)" >&2; exit 1; }
cxx=${CXX:-clang++}
work=$(mktemp -d "${TMPDIR:-/tmp}/$bench_name.XXXXXX")
trap 'rm -rf "$work"' EXIT
