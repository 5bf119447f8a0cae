#!/bin/bash
# The target data of the compiler pass agrees with the code generator: for
# a table of option sets, the macros `tov -E -dM` predefines are the ones
# clang predefines for aarch64 Linux with musl and the same options, and the
# feature tests answer as clang's do for every name of the table and some it
# lacks.
. "$TARVEL_TESTLIB/testlib.sh"
. "$(dirname "$0")/toolchain.sh"
cd "$WORK" || exit 1
: >empty.c

clang_dump() { clang --target=aarch64-linux-musl -nostdinc -mno-outline-atomics "$@" -dM -E empty.c; }
# The feature macros stand in for the code generator's built-in feature tests.
tov_dump() { tov "$@" -dM -E empty.c | grep -v -e '^#define __has_feature(' -e '^#define __has_extension(' \
    -e '^#define __tov_feature_'; }

while IFS='|' read -r ours theirs; do
    tov_dump $ours | sort >ours.txt
    clang_dump $theirs | sort >theirs.txt
    CHECKS=$((CHECKS + 1))
    cmp -s ours.txt theirs.txt || fail "predefined macros with '$ours' differ from clang's with '$theirs':
$(diff ours.txt theirs.txt | head -20)"
done <<'CASES'
|
-O2|-O2
-Os|-Os
-Ofast|-Ofast
-ffast-math|-ffast-math
-ffinite-math-only -fno-math-errno|-ffinite-math-only -fno-math-errno
-fmath-errno|-fmath-errno
-fmath-errno -fno-fast-math|-fmath-errno -fno-fast-math
-fno-pic|-fno-pic
-fpic|-fpic
-fPIC|-fPIC
-fpie|-fpie
-fsigned-char|-fsigned-char
-std=c89|-std=c89
-std=vam89|-std=gnu89
-ansi|-ansi
-std=c99|-std=c99
-std=c11|-std=c11
-std=vam11|-std=gnu11
-std=c2x|-std=c2x
-fstack-protector|-fstack-protector
-fstack-protector-strong|-fstack-protector-strong
-fstack-protector-all|-fstack-protector-all
-fexceptions|-fexceptions
-DEXTRA=3 -UEXTRA|
CASES

# Every name of the feature table, and names the code generator lacks. The
# feature macros answer in conditions, where the code generator's are used.
table="$TARVEL_SOURCE_DIR/platform/compiler-pass/data/feature_tests.def"
{
    sed -n 's/^ATTRIBUTE("\(.*\)")$/__has_attribute(\1) __has_attribute(__\1__)/p' "$table"
    sed -n 's/^BUILTIN("\(.*\)")$/__has_builtin(\1)/p' "$table"
    echo '__has_attribute(no_such_attribute) __has_builtin(__builtin_no_such)'
    for feature in $(sed -n 's/^FEATURE("\(.*\)")$/\1 __\1__/p' "$table") no_such_feature; do
        printf '#if __has_feature(%s)\nfeature %s\n#endif\n#if __has_extension(%s)\nextension %s\n#endif\n' \
            "$feature" "$feature" "$feature" "$feature"
    done
} >features.c
# The lines of answers, without the indentation and empty lines clang drops.
tov -E -P features.c | sed -e 's/^ *//' -e '/^$/d' >ours.txt
clang --target=aarch64-linux-musl -E -P features.c | sed -e 's/^ *//' -e '/^$/d' >theirs.txt
CHECKS=$((CHECKS + 1))
cmp -s ours.txt theirs.txt || fail "feature tests differ from clang's:
$(diff ours.txt theirs.txt | head -20)"

finish
