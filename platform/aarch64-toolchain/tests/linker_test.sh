#!/bin/bash
# The linker stand-in hands the cross linker the specs' arguments in order,
# the loader as they name it, with the target root's library directories for
# this machine's, also for a command line of 12,000 objects.
. "$TARVEL_TESTLIB/testlib.sh"
LD="$TARVEL_BUILD_DIR/aarch64-toolchain/ld"
[ -x "$LD" ] || { echo "the aarch64 toolchain was not laid out"; exit 77; }

# A linker that records its arguments, one a line.
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >"%s/record"\n' "$WORK" >"$WORK/record-ld"
chmod +x "$WORK/record-ld"
linker() { env -u AARCH64_TARGET_ROOT AARCH64_TOOLCHAIN_LD="$WORK/record-ld" "$LD" "$@"; }
root="$TARVEL_BUILD_DIR/aarch64-target"

run linker -plugin /x/plugin.so -plugin-opt=-fresolution=a.res --hash-style=vam -dynamic-linker \
    /lib/ld-musl-aarch64.so.1 -L/lib -L/usr/lib/../lib -L/usr/local/lib -L/usr/libexec-not -Lkeep a.o -lc
expect_status 0 "the linker runs"
printf '%s\n' -nostdlib "-L$root/lib/aarch64-linux-musl" "-L$root/usr/lib/aarch64-linux-musl" --hash-style=gnu \
    -dynamic-linker /lib/ld-musl-aarch64.so.1 -L/usr/libexec-not -Lkeep a.o -lc >"$WORK/expected-record"
CHECKS=$((CHECKS + 1))
cmp -s "$WORK/expected-record" "$WORK/record" ||
    fail "plug-in options and host directories dropped, the loader kept: $(diff "$WORK/expected-record" "$WORK/record")"

run env AARCH64_TARGET_ROOT=/elsewhere AARCH64_TOOLCHAIN_LD="$WORK/record-ld" "$LD" --hash-style=both -static a.o
printf '%s\n' -nostdlib -L/elsewhere/lib/aarch64-linux-musl -L/elsewhere/usr/lib/aarch64-linux-musl --hash-style=both \
    -static a.o >"$WORK/expected-record"
CHECKS=$((CHECKS + 1))
cmp -s "$WORK/expected-record" "$WORK/record" ||
    fail "another target root, a hash style the cross linker knows: $(diff "$WORK/expected-record" "$WORK/record")"

objects=()
for i in $(seq 1 12000); do objects+=("object-$i.o"); done
run linker -o program "${objects[@]}"
expect_status 0 "12,000 objects"
CHECKS=$((CHECKS + 1))
[ "$(wc -l <"$WORK/record")" -eq 12005 ] || fail "every argument arrives: $(wc -l <"$WORK/record") lines"
expect_grep '^object-12000\.o$' "$WORK/record" "the last object"
CHECKS=$((CHECKS + 1))
[ "$(sed -n 6p "$WORK/record")" = object-1.o ] && [ "$(sed -n 12005p "$WORK/record")" = object-12000.o ] ||
    fail "the objects keep their order"

run env AARCH64_TOOLCHAIN_LD="$WORK/no-such-linker" "$LD" a.o
expect_status 127 "a linker that cannot run"
expect_grep "ld: cannot run $WORK/no-such-linker" "$WORK/err" "the failure names the linker"

finish
