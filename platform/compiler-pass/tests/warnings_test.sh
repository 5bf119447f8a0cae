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
finish
