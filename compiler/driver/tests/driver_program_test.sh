#!/bin/bash
# Whole-program tests of tov: print requests, help, version, unknown
# options, output checks, specs files and search directories.
. "$TARVEL_TESTLIB/testlib.sh"

TOV="$TARVEL_BIN/tov"
# A clean environment: only what a case sets reaches the driver.
tov() { env -i LC_ALL=C TOV_EXEC_PREFIX=/opt/t/lib/tov/ "$@"; }

# expect_out TEXT LABEL / expect_err TEXT LABEL: exact contents (printf-interpreted).
expect_out() { expect_file_text "$WORK/out" "$1" "$2"; }
expect_err() { expect_file_text "$WORK/err" "$1" "$2"; }

M=aarch64-marlow-linux-musl/13.3.0/

# --- versions and machine -------------------------------------------------
run tov "$TOV" -dumpversion
expect_status 0 "-dumpversion"; expect_out '13.3.0\n' "-dumpversion text"
run tov "$TOV" -dumpfullversion -bogus
expect_status 0 "-dumpfullversion ends before unknown options are reported"
expect_out '13.3.0\n' "-dumpfullversion text"; expect_err '' "-dumpfullversion is silent on stderr"
run tov "$TOV" -dumpmachine
expect_status 0 "-dumpmachine"; expect_out 'aarch64-marlow-linux-musl\n' "-dumpmachine text"

# --- -dumpspecs --------------------------------------------------------------
run tov "$TOV" -dumpspecs
expect_status 0 "-dumpspecs"
diff -u "$TARVEL_SOURCE_DIR/compiler/driver/tests/data/dumpspecs.txt" "$WORK/out" >"$WORK/diff" ||
    fail "-dumpspecs text differs: $(head -20 "$WORK/diff")"
printf '*cpp:\n+ -DEXTRA\n\n' >"$WORK/user.specs"
run tov "$TOV" -specs="$WORK/user.specs" -dumpspecs
expect_grep '^%\{pthread:-D_REENTRANT\}$' "$WORK/out" "-dumpspecs ignores specs files read later"

# --- multilib and other print requests ---------------------------------------
run tov "$TOV" -print-multi-lib
expect_status 0 "-print-multi-lib"; expect_out '.;\n' "-print-multi-lib text"
run tov "$TOV" -print-multi-directory
expect_out '.\n' "-print-multi-directory"
run tov "$TOV" -print-multi-os-directory
expect_out '../lib\n' "-print-multi-os-directory"
run tov "$TOV" -print-multiarch
expect_out '\n' "-print-multiarch prints an empty line"
run tov "$TOV" -print-sysroot
expect_status 0 "-print-sysroot"; expect_out '' "-print-sysroot without a system root"
run tov "$TOV" --sysroot=/sr -print-sysroot
expect_out '/sr\n' "-print-sysroot with --sysroot="
run tov "$TOV" -print-sysroot-headers-suffix
expect_status 1 "-print-sysroot-headers-suffix"
expect_err 'tov: fatal error: not configured with sysroot headers suffix\ncompilation terminated.\n' \
    "-print-sysroot-headers-suffix message"
run tov "$TOV" -print-file-name=libnothing.a
expect_out 'libnothing.a\n' "-print-file-name= of a missing file"
mkdir -p "$WORK/lib" && : >"$WORK/lib/libthere.a"
run tov "$TOV" -B"$WORK/lib/" -print-file-name=libthere.a
expect_out "$WORK/lib/libthere.a\n" "-print-file-name= finds a file under -B"
run tov "$TOV" -print-libtov-file-name
expect_out 'libtov.a\n' "-print-libtov-file-name"
run tov "$TOV" -print-prog-name=ld -fuse-ld=tarnel
expect_out 'ld.tarnel\n' "-print-prog-name=ld follows -fuse-ld="
mkdir -p "$WORK/bin" && printf '#!/bin/sh\n' >"$WORK/bin/ld.tarnel" && chmod +x "$WORK/bin/ld.tarnel"
run tov "$TOV" -B "$WORK/bin" -fuse-ld=tarnel -print-prog-name=ld
expect_out "$WORK/bin/ld.tarnel\n" "-print-prog-name=ld finds the chosen linker"
mkdir -p "$WORK/bin/as"
run tov "$TOV" -B "$WORK/bin" -print-prog-name=as
expect_out 'as\n' "-print-prog-name= skips a directory"

# --- search directories -------------------------------------------------------
P=/opt/t/
run tov "$TOV" -print-search-dirs
expect_status 0 "-print-search-dirs"
expect_out "install: /opt/t/lib/tov/$M
programs: =${P}libexec/tov/$M:${P}libexec/tov/:${P}aarch64-marlow-linux-musl/bin/$M:${P}aarch64-marlow-linux-musl/bin/
libraries: =${P}lib/tov/$M:${P}lib/tov/:${P}aarch64-marlow-linux-musl/lib/$M:${P}aarch64-marlow-linux-musl/lib/../lib/:${P}lib/$M:${P}lib/../lib/:/lib/$M:/lib/../lib/:/usr/lib/$M:/usr/lib/../lib/:${P}aarch64-marlow-linux-musl/lib/:${P}lib/:/lib/:/usr/lib/\n" \
    "-print-search-dirs with TOV_EXEC_PREFIX"
run tov COMPILER_PATH=a::b/ "$TOV" -print-search-dirs
expect_grep "^programs: =${P}libexec/tov/$M:${P}libexec/tov/:a/$M:a/:\./$M:\./:b/$M:b/:${P}aarch64" "$WORK/out" \
    "COMPILER_PATH adds a/, ./ and b/ after the exec prefix"
run tov LIBRARY_PATH=/L1 "$TOV" -print-search-dirs
expect_grep "^libraries: =${P}lib/tov/$M:${P}lib/tov/:/L1/$M:/L1/\.\./lib/:${P}aarch64" "$WORK/out" \
    "LIBRARY_PATH comes after the exec prefix, with the OS directory"
run tov "$TOV" -B/b1/ -B/b2/ -print-search-dirs
expect_grep "^programs: =/b1/$M:/b1/:/b2/$M:/b2/:${P}libexec" "$WORK/out" "-B directories first, in order"
run tov "$TOV" --sysroot=/sr/ -print-search-dirs
expect_grep ":/sr/lib/$M:/sr/lib/\.\./lib/:/sr/usr/lib/$M:/sr/usr/lib/\.\./lib/:.*:/sr/lib/:/sr/usr/lib/\$" "$WORK/out" \
    "--sysroot= moves the system library directories"
mkdir -p "$WORK/usr/bin" && cp "$TOV" "$WORK/usr/bin/tov"
run env -i LC_ALL=C "$WORK/usr/bin/tov" -print-search-dirs
expect_grep "^install: $WORK/usr/bin/\.\./lib/tov/$M\$" "$WORK/out" "without TOV_EXEC_PREFIX the prefix follows the program"
run env -i LC_ALL=C "$WORK/usr/bin/tov" -print-prog-name=tov-env
expect_out 'tov-env\n' "relocated driver"

# --- help, version and the banner ----------------------------------------------
run tov "$TOV" --help
expect_status 0 "--help"
diff -u "$TARVEL_SOURCE_DIR/compiler/driver/tests/data/help.txt" "$WORK/out" >"$WORK/diff" ||
    fail "--help text differs: $(head -20 "$WORK/diff")"
run tov "$TOV" --help --version
expect_no_grep '^tov \(Tarvel' "$WORK/out" "--help --version stops before the version text"
run tov "$TOV" --version
expect_status 0 "--version"
expect_grep '^tov \(Tarvel 13\.3\.0\) 13\.3\.0$' "$WORK/out" "--version first line"
run tov "$TOV" -v
expect_status 0 "-v alone"; expect_out '' "-v prints nothing on stdout"
expect_grep '^Target: aarch64-marlow-linux-musl$' "$WORK/err" "-v banner target"
expect_grep '^Thread model: posix$' "$WORK/err" "-v banner thread model"
expect_grep '^Supported LTO compression algorithms: zlib$' "$WORK/err" "-v banner compression"
expect_grep '^tov version 13\.3\.0 \(Tarvel 13\.3\.0\) $' "$WORK/err" "-v banner version"
printf '*version:\n14.0.0\n\n' >"$WORK/version.specs"
run tov "$TOV" -specs="$WORK/version.specs" -v
expect_grep '^tov driver version 13\.3\.0 \(Tarvel 13\.3\.0\) executing tov version 14\.0\.0$' "$WORK/err" \
    "-v banner with another compiler version"
expect_grep "^Reading specs from $WORK/version.specs\$" "$WORK/err" "-v names the specs file"

# One bug-report address: --help and the footer of an internal error (here a
# compiler pass, run through a wrapper, killed by a signal) show the same.
printf 'int x;\n' >"$WORK/ice.c"
printf '#!/bin/sh\nkill -SEGV $$\n' >"$WORK/crashing-wrapper"
chmod +x "$WORK/crashing-wrapper"
run tov "$TOV" -wrapper "$WORK/crashing-wrapper" -c "$WORK/ice.c" -o "$WORK/ice.o"
expect_status 4 "an internal error"
ice_address=$(sed -n 's/^See \(.*\) for instructions\.$/\1/p' "$WORK/err")
run tov "$TOV" --help
CHECKS=$((CHECKS + 1))
[ -n "$ice_address" ] && [ "$(tail -1 "$WORK/out")" = "$ice_address." ] ||
    fail "bug-report addresses differ: '$ice_address' and '$(tail -1 "$WORK/out")'"

# --- variables exported for the child programs (echoed under -v) -------------
run tov "$TOV" -v -Wa,-a,,-b -Xassembler -c -print-multi-directory
expect_grep "^COLLECT_AS_OPTIONS='-a' '' '-b' '-c'\$" "$WORK/err" "-Wa, pieces, empty ones included, and -Xassembler"
expect_grep "^COLLECT_TOV=$TOV\$" "$WORK/err" "COLLECT_TOV is argv[0] as given"

# --- unknown options, suggestions, completion ----------------------------------
run tov "$TOV" -fsanitiz -print-search-dirs
expect_status 1 "a print request after an unknown option exits 1"
expect_err "tov: error: unrecognized command-line option '-fsanitiz'; did you mean '-fsanitize='?\n" "suggestion"
run tov "$TOV" -bogus -print-search-dirs
expect_status 1 "-bogus -print-search-dirs"
expect_grep '^install: ' "$WORK/out" "the request is still answered"
run tov "$TOV" -Wno-bogus -O2 -Wall -print-multi-directory
expect_status 0 "-Wno- and known options pass"; expect_err '' "no messages for them"
run tov "$TOV" --completion=-fno-sta -bogus
expect_status 1 "completion after an unknown option exits 1"
expect_err "tov: error: unrecognized command-line option '-bogus'\n" "completion reports the option first"
[ "$(head -3 "$WORK/out" | tr '\n' ' ')" = "-fno-stack-arrays -fno-stack-check -fno-stack-clash-protection " ] ||
    fail "completion order: $(head -3 "$WORK/out")"
printf 'int x;\n' >"$WORK/g.c"; run tov "$TOV" -fcompare-debug -gsplit-dwarf -### -c "$WORK/g.c"
expect_grep '^ vornc .* -gsplit-dwarf -gtoggle .*-fcompare-debug-second ' "$WORK/err" \
    "-g options longer than -g decode as themselves, so -fcompare-debug adds -gtoggle to its second run"
run tov "$TOV" --completion=-fsanit
expect_status 0 "completion"
expect_grep '^-fsanitize=address$' "$WORK/out" "completion lists sanitizer names"
expect_no_grep '^-fsanitize=all$' "$WORK/out" "only the negative form of all"
run tov "$TOV" --completion=-fno-sanitize=a
expect_grep '^-fno-sanitize=all$' "$WORK/out" "-fno-sanitize=all offered"
run tov "$TOV"
expect_status 1 "no arguments"
expect_err 'tov: fatal error: no input files\ncompilation terminated.\n' "no input files"
run tov "$TOV" -pass-exit-codes -bogus
expect_status 1 "-pass-exit-codes with an unknown option"

# --- print requests whose output cannot be written -----------------------------
# Standard output on a full device, closed, or a pipe without a reader while
# SIGPIPE is ignored (an ignored signal stays ignored across exec).
PYTHON=$(command -v python3)
print_unwritable() {  # HOW ARGS...
    local how=$1
    shift
    case $how in
    full) tov "$TOV" "$@" >/dev/full ;;
    closed) tov "$TOV" "$@" >&- ;;
    pipe) tov "$PYTHON" -c 'import os, signal, sys
signal.signal(signal.SIGPIPE, signal.SIG_IGN)
r, w = os.pipe()
os.close(r)
os.dup2(w, 1)
os.execv(sys.argv[1], sys.argv[1:])' "$TOV" "$@" ;;
    esac
}
for request in --version --help -dumpspecs -dumpversion -dumpmachine -print-search-dirs -print-multi-lib \
    --completion=-fno-sta; do
    for how in full closed pipe; do
        STATUS=0
        print_unwritable "$how" "$request" 2>"$WORK/err" || STATUS=$?
        expect_status 1 "$request with standard output $how"
        expect_grep '^tov: fatal error: cannot write to standard output' "$WORK/err" "$request $how message"
    done
done

# --- output names and inputs ------------------------------------------------------
: >"$WORK/in.c"
run tov "$TOV" "$WORK/in.c" -o "$WORK/in.c"
expect_status 1 "same input and output"
expect_err "tov: fatal error: input file '$WORK/in.c' is the same as output file\ncompilation terminated.\n" \
    "same-file message"
ln -s in.c "$WORK/link.c"
run tov "$TOV" "$WORK/in.c" -o "$WORK/link.c"
expect_grep 'is the same as output file' "$WORK/err" "same file through a symbolic link"
run tov "$TOV" -o "" "$WORK/in.c"
expect_err 'tov: fatal error: output filename may not be empty\ncompilation terminated.\n' "empty output name"
run tov "$TOV" "$WORK/in.c" -o
expect_status 1 "missing output name"
expect_err "tov: error: missing filename after '-o'\n" "missing output name message"
run tov "$TOV" -o /dev/null /dev/null -x c
expect_grep "^tov: warning: '-x c' after last input file has no effect\$" "$WORK/err" "-x after the last input"
run tov "$TOV" "$WORK/in.c" -x none
expect_no_grep 'after last input' "$WORK/err" "-x none after the last input"
run tov "$TOV" "$WORK/in.c"
expect_status 1 "an input that cannot be compiled here fails"
expect_grep '^tov: fatal error: ' "$WORK/err" "the failure is reported"
run tov "$TOV" -x fortran "$WORK/in.c"
expect_status 1 "an unknown -x language"
expect_grep "^tov: error: language fortran not recognized\$" "$WORK/err" "unknown language message"
run tov "$TOV" -x c-header -
expect_status 1 "standard input as a header"
expect_err "tov: fatal error: cannot use '-' as input filename for a precompiled header\ncompilation terminated.\n" \
    "standard input as a header message"
run tov "$TOV" -c -o x.o "$WORK/in.c" "$WORK/in.c"
expect_err "tov: fatal error: cannot specify '-o' with '-c', '-S' or '-E' with multiple files\ncompilation terminated.\n" \
    "-o with -c and several inputs"
run tov "$TOV" -save-temps=bad
expect_err "tov: fatal error: '-save-temps=bad' is an unknown '-save-temps' option\ncompilation terminated.\n" \
    "bad -save-temps="
run tov "$TOV" -foffload=nvptx-none -print-multi-directory
expect_status 1 "unknown offload target"
expect_err "tov: error: TOV is not configured to support 'nvptx-none' as '-foffload=' argument
tov: note: valid '-foffload=' arguments are: default disable\n" "offload messages"
run tov "$TOV" -foffload=disable,nvptx-none -print-multi-directory
expect_status 0 "disable stops the offload list"

# --- machine-readable diagnostics --------------------------------------------
# They are written when the driver ends, also after an ordinary error.
run tov "$TOV" -fdiagnostics-format=json-stderr -fbogus-option -o /dev/null /dev/null
expect_status 1 "an unknown option with JSON diagnostics"
expect_err '[{"kind": "error", "message": "unrecognized command-line option '"'"'-fbogus-option'"'"'", "children": [], "column-origin": 1, "locations": [], "escape-source": false}]\n' \
    "the JSON array is written at the driver's end"
expect_valid_log json "$WORK/err" "the JSON array is valid JSON"
(cd "$WORK" && tov "$TOV" -dumpbase probe -fdiagnostics-format=sarif-file -fbogus-option -o /dev/null /dev/null \
    >out 2>err)
expect_grep '"text": "unrecognized command-line option' "$WORK/probe.sarif" "the SARIF log is written at the driver's end"
expect_valid_log sarif "$WORK/probe.sarif" "the SARIF log is valid SARIF"
# Bytes of an option that are not UTF-8 do not make the logs invalid.
run tov "$TOV" -fdiagnostics-format=json-stderr "-W$(printf '\377\376')" -o /dev/null /dev/null
expect_valid_log json "$WORK/err" "JSON diagnostics of an option that is not UTF-8"
run tov "$TOV" -fdiagnostics-format=sarif-stderr "-W$(printf '\377\376')" -o /dev/null /dev/null
expect_valid_log sarif "$WORK/err" "SARIF diagnostics of an option that is not UTF-8"
# Without -dumpbase the files are named after the output, else the program
# (an input's name is the compiler pass's); never a hidden file. Without
# anything to report the driver writes none (-: no file).
mkdir -p "$WORK/names" "$WORK/names/src" && : >"$WORK/names/src/in.c"
while IFS='|' read -r arguments expected; do
    for format in sarif-file:sarif json-file:tov.json; do
        rm -rf "$WORK/names/"*.* "$WORK/names/".[!.]*
        (cd "$WORK/names" && eval "tov \"\$TOV\" -fdiagnostics-format=${format%%:*} $arguments" >/dev/null 2>&1)
        found=$(cd "$WORK/names" && ls -A | grep -v '^src$' | tr '\n' ' ')
        wanted="$expected.${format#*:} "
        [ "$expected" != - ] || wanted=""
        [ "$found" = "$wanted" ] || fail "$format with $arguments: files '$found'"
    done
done <<'CASES'
-fsyntax-only src/in.c -o out.o|out.o
-fsyntax-only src/in.c|tov
-fsyntax-only src/in.c -o -|tov
-print-multi-lib|-
-dumpbase '' -print-multi-lib|-
-print-multi-lib -fno-such-option|tov
CASES

finish
