#!/bin/bash
# What a user reads from a compile through the pass: the warnings the
# warning options ask for, code-generation diagnostics through the
# diagnostic engine, and the machine-readable outputs.
. "$TARVEL_TESTLIB/testlib.sh"
. "$(dirname "$0")/toolchain.sh"
cd "$WORK" || exit 1

# A system header's macro whose body converts its argument.
mkdir -p sys
printf 'static inline float take_float(float f) { return f; }\n#define TAKE(x) take_float(x)\n' >sys/conv.h

# Each case: a name, a C text, the options, and a pattern that must (+) or
# must not (-) be on standard error.
while IFS='|' read -r name source options sign pattern; do
    [ -n "$name" ] || continue
    printf '%b' "$source" >"$name.c"
    run tov $options -c "$name.c" -o "$name.o"
    if [ "$sign" = + ]; then
        expect_grep "$pattern" "$WORK/err" "$name: $options"
    else
        expect_no_grep "$pattern" "$WORK/err" "$name: $options"
    fi
done <<'CASES'
unused_param|int f(int unused) { return 0; }\n|-Wall -Wextra|+|unused parameter .unused. \[-Wunused-parameter\]
unused_param_off|int f(int unused) { return 0; }\n|-Wall|-|unused parameter
unused_param_no|int f(int unused) { return 0; }\n|-Wall -Wextra -Wno-unused-parameter|-|unused parameter
unknown_no_quiet|int x;\n|-Wno-invalid-source-encoding|-|.
unknown_no_note|#warning here\nint x;\n|-Wno-invalid-source-encoding|+|^vornc: note: unrecognized command-line option .-Wno-invalid-source-encoding. may have been intended to silence earlier diagnostics$
unknown_no_generator|int f(void) { int v; return 0; }\n|-Wall -Wno-invalid-source-encoding|+|^vornc: note: unrecognized command-line option .-Wno-invalid-source-encoding.
eq_macro|#define EQ(a, b) ((a) == (b))\nint f(int x, int y) { if (EQ(x, y)) return 1; return 0; }\n|-Wall -Wextra|-|warning
eq_user|int f(int x, int y) { if ((x == y)) return 1; return 0; }\n|-Wall -Wextra|+|^eq_user.c:1:30: warning: equality comparison with extraneous parentheses \[-Wparentheses-equality\]$
limit_macro|#include <limits.h>\nint f(unsigned long x) { return x > ULONG_MAX; }\n|-Wall -Wextra|-|warning
limit_user|int f(unsigned long x) { return x > 0xffffffffffffffffUL; }\n|-Wall -Wextra|+|warning: result of comparison .* is always false \[-Wtautological-type-limit-compare\]
zero_macro|#define NEGATIVE(u) ((u) < 0)\nint f(unsigned u) { return NEGATIVE(u); }\n|-Wall -Wextra|-|warning
zero_user|int f(unsigned u) { return u < 0; }\n|-Wall -Wextra|+|\[-Wtautological-unsigned-zero-compare\]
self_macro|#define SET(v) v = v\nint f(int x) { SET(x); return x; }\n|-Wall -Wextra|-|warning
self_user|int f(int x) { x = x; return x; }\n|-Wall -Wextra|+|\[-Wself-assign\]
bool_macro|int g(void);\n#define ON(f) ((f) ? 1 : 0)\nint f(void) { return ON(g); }\n|-Wall -Wextra|-|warning
bool_user|int g(void);\nint f(void) { return g ? 1 : 0; }\n|-Wall -Wextra|+|\[-Wpointer-bool-conversion\]
or_user|#define AND(a, b) a && b\nint f(int x, int y, int z) { return x \x7c\x7c y && z; }\n|-Wall|+|\[-Wlogical-op-parentheses\]
conv_system_macro|#include <conv.h>\nfloat f(double d) { return TAKE(d); }\n|-Wconversion -isystem sys|-|warning
conv_system_macro_shown|#include <conv.h>\nfloat f(double d) { return TAKE(d); }\n|-Wconversion -isystem sys -Wsystem-headers|-|warning
conv_user_macro|#include <conv.h>\nfloat f(double d) { return TAKE(d); }\n|-Wconversion -I sys|+|^conv_user_macro.c:2:33: warning: implicit conversion loses floating-point precision: .double. to .float. \[-Wimplicit-float-conversion\]$
error_text|int f(void)\n{ return undeclared_var + 1; }\n||+|^error_text.c:2:10: error: use of undeclared identifier .undeclared_var.$
error_gutter|int f(void)\n{ return undeclared_var + 1; }\n||+|^ *2 \| \{ return undeclared_var \+ 1; \}$
error_caret|int f(void)\n{ return undeclared_var + 1; }\n||+|^ *\| +\^~+$
error_no_count|int f(void)\n{ return undeclared_var + 1; }\n||-|generated
macro_place|#define SQUARE(x) ((x) * undeclared_var)\nint y;\nint f(void) { return SQUARE(2); }\n||+|^macro_place.c:3:22: error: use of undeclared identifier .undeclared_var.$
macro_note|#define SQUARE(x) ((x) * undeclared_var)\nint y;\nint f(void) { return SQUARE(2); }\n||+|^macro_note.c:1:26: note: in expansion of macro .SQUARE.$
werror|int f(void) { int unused_v; return 0; }\n|-Wall -Werror|+|^werror.c:1:19: error: unused variable .unused_v. \[-Werror=unused-variable\]$
werror_final|int f(void) { int unused_v; return 0; }\n|-Wall -Werror|+|^vornc: all warnings being treated as errors$
werror_one|int f(void) { int unused_v; return 0; }\n|-Wall -Werror=unused-variable|+|\[-Werror=unused-variable\]
no_warnings|int f(void) { int unused_v; return 0; }\n|-Wall -w|-|.
fatal_errors|int f(void) { return a + b; }\n|-Wfatal-errors|+|^compilation terminated due to -Wfatal-errors\.$
colours|int f(void) { int unused_v; return 0; }\n|-Wall -fdiagnostics-color=always|+|01;35m.\[Kwarning: 
CASES

# Only the first error under -Wfatal-errors.
printf 'int f(void) { return a + b; }\n' >fatal2.c
run tov -Wfatal-errors -c fatal2.c
expect_no_grep "undeclared identifier .b." "$WORK/err" "-Wfatal-errors stops at the first error"
CHECKS=$((CHECKS + 1)); [ ! -e fatal2.o ] || fail "an object after an error"
cp macro_place.c macro_json.c
run tov -fdiagnostics-format=json -c macro_json.c
expect_status 1 "a code-generation error in JSON"
cp "$WORK/err" macro.json
run python3 -c 'import json, sys; d, = json.load(open(sys.argv[1])); c = d["locations"][0]["caret"]
print(d["kind"], d["message"], c["line"], c["column"], [n["message"] for n in d["children"]])' macro.json
expect_file_text "$WORK/out" "error use of undeclared identifier 'undeclared_var' 3 22 [\"in expansion of macro 'SQUARE'\"]\n" \
    "the error and its note in one JSON value"
run tov -fdiagnostics-format=sarif-file -c macro_json.c
run python3 -c 'import json, sys; r, = json.load(open(sys.argv[1]))["runs"][0]["results"]
p = r["locations"][0]["physicalLocation"]
print(r["ruleId"], r["level"], r["message"]["text"], p["artifactLocation"]["uri"], p["region"]["startLine"])' macro_json.c.sarif
expect_file_text "$WORK/out" "error error use of undeclared identifier 'undeclared_var' macro_json.c 3\n" "the SARIF result"
printf 'int f(void) { int unused_v; return 0; }\n' >rule.c
run tov -Wall -fdiagnostics-format=sarif-file -c rule.c
run python3 -c 'import json, sys; r, = json.load(open(sys.argv[1]))["runs"][0]["results"]
print("rule", r["ruleId"], r["level"])' rule.c.sarif
expect_file_text "$WORK/out" "rule -Wunused-variable warning\n" "a warning's rule in SARIF"

# The code generator reads the text while it is written: a compile that
# ends early leaves none of its files behind.
rm -rf "$WORK/tmp" && mkdir "$WORK/tmp"
printf 'int before;\n#include "nowhere.h"\nint after;\n' >early.c
run tov -c early.c
expect_status 1 "a fatal error while the code generator waits"
CHECKS=$((CHECKS + 1)); [ -z "$(ls -A "$WORK/tmp")" ] || fail "files left behind: $(ls -A "$WORK/tmp")"

# The debugging information names the input as given, also from the text
# -save-temps keeps; that text's diagnostics go through the engine too.
mkdir -p src && cp "$TARVEL_SOURCE_DIR/samples/tov/hello.c" src/
for options in "" -save-temps; do
    run tov $options -g -c src/hello.c -o named.o
    run aarch64-linux-gnu-readelf --debug-dump=info named.o
    expect_grep 'DW_AT_name +: (\(indexed string: 0x[0-9a-f]+\): )?src/hello\.c$' "$WORK/out" "the unit's name ($options)"
done
run tov -save-temps -c error_text.c -o error_text.o
expect_grep '^ *2 \| \{ return undeclared_var \+ 1; \}$' "$WORK/err" "-save-temps: the source is quoted"

# An unknown option that turns nothing off stays an error.
printf 'int x;\n' >plain.c
run tov -Wfoo-bar -c plain.c
expect_status 1 "an unknown -W option"
expect_grep "unrecognized command-line option .-Wfoo-bar." "$WORK/err" "the unknown option is named"

# The logs of a compile: one JSON value on standard error, the SARIF log in
# the directory of -o, none from the driver without results; a fatal error
# is an error to SARIF readers, and the log names the version.
printf '#warning here\nint x;\n' >warn.c
run tov -fdiagnostics-format=json -c warn.c
cp "$WORK/err" json.err
run python3 -c 'import json, sys; print(len(json.loads(sys.stdin.read())))' <json.err
expect_file_text "$WORK/out" "1\n" "one JSON array on standard error"
cp "$TARVEL_SOURCE_DIR/samples/tov/hello.c" .
run tov -fdiagnostics-format=json -c hello.c
expect_file_text "$WORK/err" "" "nothing to report, nothing written"
mkdir sub
printf '#include "nowhere.h"\n' >fatal.c
run tov -fdiagnostics-format=sarif-file -c fatal.c -o sub/fatal.o
expect_status 1 "a fatal error with a SARIF log"
CHECKS=$((CHECKS + 1)); [ -f sub/fatal.c.sarif ] && [ ! -e fatal.c.sarif ] || fail "the log is not in the directory of -o"
CHECKS=$((CHECKS + 1)); [ ! -e sub/fatal.o.sarif ] || fail "the driver wrote a log without results"
run python3 -c 'import json, sys; r = json.load(open(sys.argv[1]))["runs"][0]; d = r["tool"]["driver"]
res = r["results"][0]; print(d["name"], d["version"], res["ruleId"], res["level"])' sub/fatal.c.sarif
expect_grep '^vornc [0-9.]+ fatal error error$' "$WORK/out" "the fatal error's level and the pass's version"
finish
