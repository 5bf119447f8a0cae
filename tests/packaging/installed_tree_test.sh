#!/bin/bash
# `cmake --install` into a staging directory lays out every deliverable and
# nothing else, with a manual page for every program; the installed tov,
# with the aarch64 toolchain laid into its pass directories, builds programs
# that run, also after the tree has moved; the installed install and test
# work from there.
# Usage: installed_tree_test.sh CMAKE LIBDIR
. "$TARVEL_TESTLIB/testlib.sh"

CMAKE=${1:?usage: installed_tree_test.sh CMAKE LIBDIR}
LIBDIR=${2:?usage: installed_tree_test.sh CMAKE LIBDIR}
HERE=$(cd "$(dirname "$0")" && pwd)
TOOLS="$TARVEL_BUILD_DIR/aarch64-toolchain"
TARGET_ROOT="$TARVEL_BUILD_DIR/aarch64-target"
TARGET_DIRS=aarch64-marlow-linux-musl/13.3.0
STAGE="$WORK/stage"

run env DESTDIR="$STAGE" "$CMAKE" --install "$TARVEL_BUILD_DIR" --prefix /usr
expect_status 0 "cmake --install with DESTDIR"

# Files with their modes, and the empty directories tov searches.
(cd "$STAGE" && find usr \( -type f -o -type d -empty \) -printf '%m %p%y\n' |
    sed 's/f$//; s/d$/\//' | sort) >"$WORK/tree"
sed "s|@LIBDIR@|$LIBDIR|" "$HERE/expected_tree.txt" | sort >"$WORK/expected_tree"
CHECKS=$((CHECKS + 1))
cmp -s "$WORK/tree" "$WORK/expected_tree" ||
    fail "installed tree differs: $(diff "$WORK/expected_tree" "$WORK/tree")"

# Every installed program has a manual page; a page that sources another
# names one that is installed.
for program in "$STAGE"/usr/bin/*; do
    CHECKS=$((CHECKS + 1))
    [ -f "$STAGE/usr/share/man/man1/${program##*/}.1" ] || fail "${program##*/} has no manual page"
done
for page in "$STAGE"/usr/share/man/man*/*; do
    sourced=$(sed -n 's/^\.so //p' "$page")
    [ -z "$sourced" ] && continue
    CHECKS=$((CHECKS + 1))
    [ -f "$STAGE/usr/share/man/$sourced" ] || fail "${page##*/} sources $sourced, which is not installed"
done

# Installed programs carry no reference to the build tree.
CHECKS=$((CHECKS + 1))
! grep -rlF "$TARVEL_BUILD_DIR/lib" "$STAGE/usr/bin" >/dev/null ||
    fail "a program still looks into the build tree: $(grep -rlF "$TARVEL_BUILD_DIR/lib" "$STAGE/usr/bin")"

# The installed file utilities.
mkdir "$WORK/files"
printf 'data\n' >"$WORK/files/source"
run "$STAGE/usr/bin/install" -m 640 -D "$WORK/files/source" "$WORK/files/out/copy"
expect_status 0 "installed install copies"
expect_file_text "$WORK/files/out/copy" 'data\n' "the installed copy"
CHECKS=$((CHECKS + 1))
[ "$(stat -c %a "$WORK/files/out/copy")" = 640 ] || fail "the installed copy has mode 640"
run "$STAGE/usr/bin/test" -d "$WORK/files/out" -a -f "$WORK/files/out/copy"
expect_status 0 "installed test: true expression"
run "$STAGE/usr/bin/test" -e "$WORK/files/missing"
expect_status 1 "installed test: false expression"

for tool in clang:clang aarch64-linux-gnu-as:binutils-aarch64-linux-gnu qemu-aarch64:qemu-user; do
    command -v "${tool%%:*}" >/dev/null || { echo "${tool%%:*} missing (package ${tool#*:}); tov not run"; finish; }
done
[ -d "$TOOLS" ] || { fail "the aarch64 toolchain was not laid out in $TOOLS"; finish; }

# The platform's passes, assembler, linker and plug-in go to the private
# programs directory, start objects and runtime archives to the library one.
for file in "$TOOLS"/*; do
    case $file in
        *.o | *.a) cp -L "$file" "$STAGE/usr/lib/tov/$TARGET_DIRS/" ;;
        *) cp -L "$file" "$STAGE/usr/libexec/tov/$TARGET_DIRS/" ;;
    esac
done

cp "$TARVEL_SOURCE_DIR/samples/tov/hello.c" "$WORK/hello.c"
cd "$WORK"
build_and_run() { # PREFIX LABEL
    run env -i PATH=/usr/bin:/bin LC_ALL=C "$1/bin/tov" -O2 -g hello.c -o hello
    expect_status 0 "$2: tov compiles and links"
    run qemu-aarch64 -L "$TARGET_ROOT" ./hello
    expect_file_text "$WORK/out" 'Hello from aarch64\n' "$2: the program runs"
    rm -f hello
}
build_and_run "$STAGE/usr" "installed tree"

mkdir "$WORK/elsewhere"
mv "$STAGE/usr" "$WORK/elsewhere/tarvel"
build_and_run "$WORK/elsewhere/tarvel" "moved tree"
run env -i PATH=/usr/bin:/bin "$WORK/elsewhere/tarvel/bin/tov" -print-prog-name=as
expect_file_text "$WORK/out" "$WORK/elsewhere/tarvel/bin/../libexec/tov/$TARGET_DIRS/as\n" \
    "the moved tov finds the assembler beside it"

finish
