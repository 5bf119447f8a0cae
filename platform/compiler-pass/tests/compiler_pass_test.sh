#!/bin/bash
# The compiler pass under tov: every compile preprocesses with the system's
# engine and reports through the diagnostic engine; the pass decodes the
# options the driver hands it, refuses what it cannot honour, and its
# programs link (also statically) and run under qemu.
. "$TARVEL_TESTLIB/testlib.sh"
. "$(dirname "$0")/toolchain.sh"

cp "$TARVEL_SOURCE_DIR/samples/tov/hello.c" "$WORK/"
cd "$WORK" || exit 1

# Options that the pass once refused, or that broke the assembler, compile.
while read -r options; do
    rm -f hello.o
    run tov $options -c hello.c
    expect_status 0 "tov $options -c hello.c"
    CHECKS=$((CHECKS + 1)); [ -s hello.o ] || fail "$options: no object"
done <<'CASES'
-fdiagnostics-format=json
-fdiagnostics-format=sarif-file
-fdiagnostics-format=sarif-stderr
-fdiagnostics-urls=never
-fno-diagnostics-show-caret
-fdiagnostics-color=always
-fipa-pta -fanalyzer
-gdwarf-2
-gdwarf-4
-g -gdwarf-5
-gvamdb
-std=vam11 -O2
-std=c99 -O1 -g
-Werror -w
CASES
run tov -gdwarf-4 -c hello.c
run aarch64-linux-gnu-readelf --debug-dump=info hello.o
expect_grep 'DW_AT_name +: .*hello\.c' "$WORK/out" "the debugging information names the source"
expect_grep 'Version: +4' "$WORK/out" "DWARF of the version asked for"

# A preprocessing error in a compile: the message, the quoted source line
# and the caret under the spelling.
printf 'int before;\n#include "nowhere.h"\nint after;\n' >bad.c
run tov -c bad.c
expect_status 1 "a missing header fails the compile"
expect_grep '^bad\.c:2:10: fatal error: nowhere\.h: No such file or directory$' "$WORK/err" "the message has its place"
expect_grep '^ *2 \| #include "nowhere\.h"$' "$WORK/err" "the source line is quoted"
expect_grep '^ *\| +\^~+$' "$WORK/err" "a caret and range underline the name"
CHECKS=$((CHECKS + 1)); [ ! -e bad.o ] || fail "no object for a failed compile"

run tov -fdiagnostics-format=json-file -c bad.c
expect_status 1 "the error with a JSON file"
expect_grep '"caret": \{"file": "bad\.c", "line": 2, "display-column": 10' bad.c.tov.json "the JSON file holds the place"

run tov -fdiagnostics-format=sarif-file -c bad.c
expect_status 1 "the error with a SARIF log"
expect_grep '"uri": "bad\.c"' bad.c.sarif "the log names the file"
expect_grep '"startLine": 2, "startColumn": 10' bad.c.sarif "the log holds line and column"
expect_grep 'nowhere\.h: No such file or directory' bad.c.sarif "the log holds the message"

# An error the preprocessing survives: the log is written after the pass has
# read the whole input, and its artifacts still name the file and its text.
printf 'int x;\n#error stop here\n' >stop.c
run tov -fdiagnostics-format=sarif-file -c stop.c
expect_status 1 "an #error with a SARIF log"
run python3 -c 'import json, sys; a = json.load(open(sys.argv[1]))["runs"][0]["artifacts"][0]
print(a["location"]["uri"], repr(a["contents"]["text"]))' stop.c.sarif
expect_file_text "$WORK/out" "stop.c 'int x;\\\\n#error stop here\\\\n'\n" "the artifact is the source file"

printf '#define TWO(a, b) a b\nint x = TWO(1);\n' >args.c
run tov -fdiagnostics-format=json -c args.c
expect_status 1 "a macro call error"
expect_grep '"kind": "error", "message": "macro \\"TWO\\" requires 2 arguments, but only 1 given"' "$WORK/err" \
    "the JSON output holds the message"
expect_grep '"caret": \{"file": "args\.c", "line": 2' "$WORK/err" "the JSON output holds the place"

# A misspelt directive: the hint and its fix-it row, and the fix-it in the
# machine-readable form.
printf '#if 1\n#elsif 2\n#endif\n' >typo.c
run tov -c typo.c
expect_status 1 "an unknown directive"
expect_grep '^typo\.c:2:2: error: invalid preprocessing directive #elsif; did you mean #elif\?$' "$WORK/err" "the hint"
expect_grep '^ *\| +elif$' "$WORK/err" "the fix-it row under the caret"
run tov -fdiagnostics-parseable-fixits -c typo.c
expect_grep '^fix-it:"typo\.c":\{2:2-2:7\}:"elif"$' "$WORK/err" "the parseable fix-it"

# -fno-diagnostics-show-caret and -w reach the engine's reports.
printf '#warning careful\nint x;\n' >warn.c
run tov -fno-diagnostics-show-caret -c warn.c
expect_status 0 "#warning is no error"
expect_file_text "$WORK/err" 'warn.c:1:2: warning: #warning careful [-Wcpp]\n' "a one-line warning with its option"
run tov -w -c warn.c
expect_file_text "$WORK/err" '' "-w silences it"
run tov -Wno-cpp -c warn.c
expect_file_text "$WORK/err" '' "-Wno-cpp silences it"
run tov -Werror -c warn.c
expect_status 1 "-Werror makes it an error"

# The system engine's own behaviour: __LINE__ in a call that spans lines is
# the line of the macro's name.
printf '#define AT(x, y) x y __LINE__\nint a = AT(__LINE__,\n  __LINE__\n);\n' >lines.c
run tov -E -P lines.c
expect_grep '^int a = 2 3 2;$' "$WORK/out" "__LINE__ of a multi-line call"

# Options in force reach the predefined macros and the feature tests.
printf 'o=__OPTIMIZE__ p=__PIC__ c=__CHAR_UNSIGNED__ a=__has_attribute(noinline) b=__has_builtin(__builtin_expect) n=__has_builtin(no_such_builtin)\n' >macros.c
run tov -E -P -O2 -fpic macros.c
expect_grep '^o=1 p=1 c=1 a=1 b=1 n=0$' "$WORK/out" "-O2 -fpic"
run tov -E -P -fsigned-char -fno-pic macros.c
expect_grep '^o=__OPTIMIZE__ p=__PIC__ c=__CHAR_UNSIGNED__ ' "$WORK/out" "-O0 -fno-pic -fsigned-char"
# -undef reaches the engine (the driver does not take it for -u ndef).
printf 'a=__aarch64__ s=__STDC__\n' >undef.c
run tov -E -P -undef undef.c
expect_file_text "$WORK/out" 'a=__aarch64__ s=1\n' "-undef leaves only the standard's macros"

# Prefix maps rewrite the names __FILE__ spells.
mkdir -p deep/src
printf 'const char *f = __FILE__;\n' >deep/src/where.c
run tov -E -P -fmacro-prefix-map="$WORK/deep=/mapped" "$WORK/deep/src/where.c"
expect_file_text "$WORK/out" 'const char *f = "/mapped/src/where.c";\n' "-fmacro-prefix-map"
run tov -E -P -fmacro-prefix-map="$WORK=/first" -ffile-prefix-map="$WORK/deep=." "$WORK/deep/src/where.c"
expect_file_text "$WORK/out" 'const char *f = "./src/where.c";\n' "the last matching map wins"

# -I- makes the directories before it serve quoted includes only, and the
# includer's own directory is no longer searched.
mkdir -p quoted angled src
printf 'int from_quoted;\n' >quoted/one.h
printf 'int from_angled;\n' >angled/two.h
printf 'int from_source_dir;\n' >src/one.h
printf '#include "one.h"\n#include <two.h>\n' >src/split.c
run tov -E -P -Iquoted -I- -Iangled src/split.c
expect_file_text "$WORK/out" 'int from_quoted;\nint from_angled;\n' "-I- splits the chains"

# Several -include files in their order, -imacros without output.
printf 'int first;\n' >first.h
printf 'int second;\n' >second.h
printf '#define FROM_MACROS 7\nint dropped;\n' >defs.h
printf 'int x = FROM_MACROS;\n' >main.c
run tov -E -P -include first.h -include second.h -imacros defs.h main.c
expect_status 0 "-include and -imacros"
expect_file_text "$WORK/out" 'int first;\nint second;\nint x = 7;\n' "the included texts, then the main text"

# Every option of the drop list is one the pass takes without a word.
sed -n 's/^DROPPED("\([^"]*\)".*/\1/p' "$TARVEL_SOURCE_DIR/platform/compiler-pass/data/dropped_options.def" >dropped
CHECKS=$((CHECKS + 1)); [ -s dropped ] || fail "the drop list is read"
while read -r option; do
    case $option in
    -mabi=) set -- -mabi=lp64 ;;
    -frandom-seed) set -- -fno-random-seed ;;  # the only form without an argument
    *=) set -- "${option}1" ;;
    -dumpbase | -dumpbase-ext | -dumpdir | -imultilib | -imultiarch | -isysroot) set -- "$option" x ;;
    *) set -- "$option" ;;
    esac
    run "$TOOLS/vornc" -E "$@" hello.c -o /dev/null
    expect_status 0 "the pass drops $*"
    expect_file_text "$WORK/err" '' "$* is dropped silently"
done <dropped

# An option the pass cannot honour is refused by the pass itself.
run tov -fshort-wchar -c hello.c
expect_status 1 "an option the pass cannot honour"
expect_grep "vornc: error: .-fshort-wchar. is not supported by this compiler pass" "$WORK/err" "the pass names the option"
expect_no_grep 'clang' "$WORK/err" "the code generator is not reached"

run tov -fexec-charset=EBCDIC-US -c hello.c
expect_status 1 "an execution character set the code generator lacks"
expect_grep "vornc: error: .-fexec-charset=EBCDIC-US. is not supported by this compiler pass" "$WORK/err" \
    "the pass refuses it"
run tov -fexec-charset=UTF-8 -finput-charset=ISO-8859-1 -c hello.c
expect_status 0 "the character sets the code generator has"
printf 'const char *s = "caf\351";\n' >latin1.c
run tov -E -P -finput-charset=ISO-8859-1 latin1.c
expect_file_text "$WORK/out" 'const char *s = "caf\303\251";\n' "the input character set is converted"

# Preprocessed input skips the engine: a directive left in it goes to the
# code generator as a line marker, and the text compiles.
run tov -E hello.c -o hello.i
run tov -c hello.i -o from-i.o
expect_status 0 "preprocessed input"

# Static links, with the start objects and runtime helpers they name and the
# C library's archive: the programs run without the target root.
for link in -static "-static -no-pie"; do
    run tov $link -O2 -g hello.c -o hello-static
    expect_status 0 "$link"
    run aarch64-linux-gnu-readelf -l -d hello-static
    expect_no_grep 'Requesting program interpreter|NEEDED' "$WORK/out" "$link: no dynamic loader, no shared library"
    run qemu-aarch64 ./hello-static
    expect_file_text "$WORK/out" 'Hello from aarch64\n' "$link: the static program runs"
done

finish
