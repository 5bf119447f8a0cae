#!/bin/bash
# tov compiles, assembles and links C programs with the aarch64 toolchain
# and the results run under qemu.
. "$TARVEL_TESTLIB/testlib.sh"

TOV="$TARVEL_BIN/tov"
TOOLS="$TARVEL_BUILD_DIR/aarch64-toolchain"
SAMPLES="$TARVEL_SOURCE_DIR/samples/tov"
TARGET_ROOT="$TARVEL_BUILD_DIR/aarch64-target"
# Skipped only where a package of scripts/deps/compiler-toolchain.txt is
# missing; with all of them the layout must exist.
for tool in clang:clang aarch64-linux-gnu-as:binutils-aarch64-linux-gnu qemu-aarch64:qemu-user python3:python3; do
    command -v "${tool%%:*}" >/dev/null || { echo "${tool%%:*} missing (package ${tool#*:})"; exit 77; }
done
[ -e "$TARGET_ROOT/lib/ld-musl-aarch64.so.1" ] || { echo "the aarch64 target root was not laid out in $TARGET_ROOT"; exit 1; }
[ -x "$TOOLS/vornc" ] || { echo "the aarch64 toolchain was not laid out in $TOOLS"; exit 1; }

tov() { env -i PATH=/usr/bin:/bin LC_ALL=C TMPDIR="$WORK/tmp" "$TOV" -B "$TOOLS/" "$@"; }
on_target() { qemu-aarch64 -L "$TARGET_ROOT" "$@"; }
expect_no_temporaries() {
    CHECKS=$((CHECKS + 1))
    [ -z "$(ls -A "$WORK/tmp")" ] || fail "$1: temporaries left: $(ls "$WORK/tmp")"
}

mkdir -p "$WORK/tmp" "$WORK/b"
cp "$SAMPLES"/*.c "$SAMPLES"/*.h "$WORK/b/"
cd "$WORK/b"

STATS_OUTPUT='lines: 3\nwords: 9\nlongest word: quick (5)\nchecksum: 195358261147309958529703829239184623047\n'

# Several files in one command.
run tov -O2 -Wall main.c stats.c -o stats
expect_status 0 "compile and link two files"
expect_file_text "$WORK/err" '' "a clean compile prints nothing"
run on_target ./stats
expect_status 0 "the program runs"
expect_file_text "$WORK/out" "$STATS_OUTPUT" "the program's output"
run on_target ./stats "a  bb ccc" dddd
expect_file_text "$WORK/out" 'lines: 2\nwords: 4\nlongest word: dddd (4)\nchecksum: 1110645641743723985330\n' \
    "the program with arguments"
expect_no_temporaries "the link removes its temporaries"

# No link-time optimisation here: -flto still gives a working program.
run tov -O2 -flto main.c stats.c -o lto
expect_status 0 "-flto"
run on_target ./lto
expect_file_text "$WORK/out" "$STATS_OUTPUT" "the -flto program"

# Dynamically linked against the target's C library, musl, with the loader
# the specs name.
run aarch64-linux-gnu-readelf -l -d stats
expect_grep 'Requesting program interpreter: /lib/ld-musl-aarch64\.so\.1\]' "$WORK/out" "the dynamic loader"
expect_grep 'NEEDED.*\[libc\.so\]' "$WORK/out" "linked against the C library"

# Separate compilation, then a link of the objects.
rm -f main.o stats.o
run tov -c main.c stats.c
expect_status 0 "-c with two files"
CHECKS=$((CHECKS + 1)); [ -s main.o ] && [ -s stats.o ] || fail "-c writes main.o and stats.o"
run aarch64-linux-gnu-readelf -h main.o
expect_grep 'Machine: +AArch64' "$WORK/out" "the objects are for aarch64"
run tov main.o stats.o -o linked
expect_status 0 "link objects"
run on_target ./linked
expect_file_text "$WORK/out" "$STATS_OUTPUT" "the program from objects"
run tov -c hello.c -o greeting.o
expect_status 0 "-c with -o"
CHECKS=$((CHECKS + 1)); [ -s greeting.o ] || fail "-c -o names the object"

# Assembly out, with the atomics inline, and assembled again.
run tov -S -O2 stats.c
expect_status 0 "-S"
expect_grep 'ldaxr|ldadd|casal|stlxr' stats.s "the atomic add is inline"
expect_no_grep '__aarch64_ldadd' stats.s "no out-of-line atomic helpers"
run tov stats.s main.c -o from-asm
expect_status 0 "link from an assembler file"
run on_target ./from-asm
expect_file_text "$WORK/out" "$STATS_OUTPUT" "the program from assembly"

# Assembler source that needs the preprocessor (.S), linked with C.
printf '#define ANSWER 42\n\t.text\n\t.globl answer\nanswer:\n\tmov w0, #ANSWER\n\tret\n' >answer.S
printf '#include <stdio.h>\nint answer(void);\nint main(void) { printf("%%d\\n", answer()); return 0; }\n' >ask.c
run tov ask.c answer.S -o ask
expect_status 0 "C and preprocessed assembler"
run on_target ./ask
expect_file_text "$WORK/out" '42\n' "the assembler function's macro was expanded"

# Preprocessed text, and preprocessed input compiled on its own.
run tov -E hello.c -o hello.i
expect_status 0 "-E"
expect_grep '"Hello from aarch64"' hello.i "the macro is expanded"
expect_no_grep '^#define' hello.i "the directives are gone"
expect_grep 'printf' hello.i "the headers are included"
run tov hello.i -o hello
expect_status 0 "compile preprocessed input"
run on_target ./hello
expect_file_text "$WORK/out" 'Hello from aarch64\n' "the program from preprocessed input"
run tov -E hello.c
expect_grep '"Hello from aarch64"' "$WORK/out" "-E without -o writes standard output"

# -save-temps keeps every intermediate file, named after the output.
run tov -save-temps hello.c -o kept
expect_status 0 "-save-temps"
for f in kept-hello.i kept-hello.s kept-hello.o; do
    CHECKS=$((CHECKS + 1)); [ -s "$f" ] || fail "-save-temps keeps $f"
done
run on_target ./kept
expect_file_text "$WORK/out" 'Hello from aarch64\n' "the -save-temps program"
rm -f stats.i stats.s stats.o
run tov -save-temps -c stats.c
for f in stats.i stats.s stats.o; do
    CHECKS=$((CHECKS + 1)); [ -s "$f" ] || fail "-save-temps -c keeps $f"
done

# Dependency files: named after the object, with the object as the target.
while IFS='|' read -r options file rule; do
    rm -f "$file"
    run tov $options
    expect_status 0 "$options"
    expect_grep "^$rule" "$file" "$options: the dependency rule"
done <<'CASES'
-MD -c hello.c|hello.d|hello\.o: hello\.c \\$
-MD -c hello.c -o dep.o|dep.d|dep\.o: hello\.c
-MMD -MT custom -c hello.c|hello.d|custom: hello\.c$
CASES
run tov -MD -c hello.c
expect_grep "^ $TARGET_ROOT/usr/include/aarch64-linux-musl/stdio\.h" hello.d "-MD lists the target root's headers"

# The passes joined by a pipe.
run tov -pipe -O2 main.c stats.c -o piped
expect_status 0 "-pipe"
run on_target ./piped
expect_file_text "$WORK/out" "$STATS_OUTPUT" "the program built through pipes"

# Arguments from a response file; the objects reach the linker in one too.
printf '%s\n' -O1 main.c stats.c -o from-rsp >args.rsp
run tov @args.rsp
expect_status 0 "@file"
run on_target ./from-rsp
expect_file_text "$WORK/out" "$STATS_OUTPUT" "the program from an @file"
expect_no_temporaries "the response files are removed"

# -fcompare-debug: a second compilation with other debug options gives the
# same code, so the object is kept; one that changes the code fails the input.
rm -f stats.o
run tov -fcompare-debug=-g -O2 -c stats.c
expect_status 0 "-fcompare-debug with equal code"
expect_file_text "$WORK/err" '' "equal dumps print nothing"
CHECKS=$((CHECKS + 1)); [ -s stats.o ] || fail "-fcompare-debug keeps the object"
rm -f stats.o
run tov -fcompare-debug -O2 -c stats.c
expect_status 0 "-fcompare-debug toggles debug information for the second compilation"
expect_file_text "$WORK/err" '' "plain -fcompare-debug prints nothing"
CHECKS=$((CHECKS + 1)); [ -s stats.o ] || fail "plain -fcompare-debug keeps the object"
run tov -fcompare-debug=-g -O2 main.c stats.c -o compared
expect_status 0 "-fcompare-debug and a link"
run on_target ./compared
expect_file_text "$WORK/out" "$STATS_OUTPUT" "the program compiled twice"
rm -f stats.o
run tov -fcompare-debug=-O0 -O2 -c stats.c
expect_status 1 "-fcompare-debug with different code"
expect_grep "stats\.c: .-fcompare-debug. failure \(length\)" "$WORK/err" "the comparison names the input"
CHECKS=$((CHECKS + 1)); [ ! -e stats.o ] || fail "no object when the dumps differ"
expect_no_temporaries "-fcompare-debug removes both dumps"
run env -i PATH=/usr/bin:/bin LC_ALL=C TMPDIR="$WORK/tmp" TOV_COMPARE_DEBUG=-O0 "$TOV" -B "$TOOLS/" -O2 -c stats.c
expect_status 1 "TOV_COMPARE_DEBUG asks for the comparison"
expect_grep "stats\.c: .-fcompare-debug. failure" "$WORK/err" "the comparison from the environment"
run tov -fcompare-debug=-g -save-temps -c hello.c
expect_status 0 "-fcompare-debug with -save-temps"
for f in hello.c.gkd hello.gk.c.gkd; do
    CHECKS=$((CHECKS + 1)); [ -s "$f" ] || fail "-save-temps keeps the dump $f"
done
CHECKS=$((CHECKS + 1)); cmp -s hello.c.gkd hello.gk.c.gkd || fail "the kept dumps are equal"

# The compiler pass itself: -gtoggle turns debug information on when none was
# asked for and off after -g; the final-insns dumps do not see it.
run "$TOOLS/vornc" -quiet -O2 stats.c -fdump-final-insns=plain.gkd -o plain.s
expect_status 0 "the pass with a dump"
run "$TOOLS/vornc" -quiet -O2 -gtoggle stats.c -fdump-final-insns=toggled.gkd -o toggled.s
expect_grep '\.debug_info' toggled.s "-gtoggle without -g turns debug information on"
run "$TOOLS/vornc" -quiet -O2 -g -gtoggle stats.c -o untoggled.s
expect_no_grep '\.debug_info' untoggled.s "-gtoggle after -g turns it off"
CHECKS=$((CHECKS + 1)); cmp -s plain.gkd toggled.gkd || fail "debug information does not change the dump"
expect_no_grep '^\.(loc|file)[[:space:]]|debug_' toggled.gkd "the dump holds no debugging parts"

# Help requests reach the passes: with an input the compilation runs but
# nothing is linked; --target-help asks every pass, under headings.
rm -f helped
run tov --help=optimizers hello.c -o helped
expect_status 0 "--help=optimizers with an input"
expect_grep 'no options of its own for --help=optimizers' "$WORK/out" "the pass answers the help request"
CHECKS=$((CHECKS + 1)); [ ! -e helped ] || fail "--help=optimizers links nothing"
expect_no_temporaries "--help=optimizers removes its temporaries"
run tov --target-help
expect_status 0 "--target-help"
expect_grep 'no options of its own for --target-help' "$WORK/out" "the compiler pass's help"
expect_grep '^Assembler options$' "$WORK/out" "the assembler's heading"
expect_grep '^Linker options$' "$WORK/out" "the linker's heading"
expect_no_temporaries "--target-help removes its temporaries"
run tov -v --help
expect_status 0 "-v --help"
expect_grep '^Usage: vornc' "$WORK/out" "-v --help shows the compiler pass's help too"

# A compile error: the pass's own message and a failing status.
printf 'int main(void) { return undeclared; }\n' >bad.c
run tov -c bad.c
expect_status 1 "a compile error"
expect_grep 'undeclared' "$WORK/err" "the pass reports the error"
CHECKS=$((CHECKS + 1)); [ ! -e bad.o ] || fail "no object for a failed compile"
expect_no_temporaries "a failed compile removes its temporaries"

finish
