#!/bin/bash
# What a user reads from a compile through the pass: the warnings the
# warning options ask for, code-generation diagnostics through the
# diagnostic engine, and the machine-readable outputs.
. "$TARVEL_TESTLIB/testlib.sh"
. "$(dirname "$0")/toolchain.sh"
cd "$WORK" || exit 1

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
CASES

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
