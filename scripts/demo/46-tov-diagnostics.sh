#!/bin/sh
# A compile error in the preprocessor, reported by the compiler pass with the
# quoted source line and caret; then the same compile with the diagnostics
# written as a SARIF log, and the log itself.
set -u
build=$(cd "$1" && pwd)
tools="$build/aarch64-toolchain"
if [ ! -x "$tools/vornc" ]; then
    echo "the compiler pass was not built (clang missing)"
    exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
cat >area.c <<'SOURCE'
#define AREA(width, height) ((width) * (height))
int square = AREA(4);
#include "missing-shapes.h"
SOURCE

echo "== area.c"
cat -n area.c
echo "== tov -c area.c"
"$build/bin/tov" -B "$tools/" -c area.c
echo "(exit status $?)"
echo "== tov -fdiagnostics-format=sarif-file -c area.c"
"$build/bin/tov" -B "$tools/" -fdiagnostics-format=sarif-file -c area.c
echo "(exit status $?)"
echo "== area.c.sarif"
if command -v python3 >/dev/null; then
    python3 -m json.tool area.c.sarif
else
    cat area.c.sarif
fi
