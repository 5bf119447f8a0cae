#!/bin/bash
# tov with -mcpu=, -march=, -mtune= and their native forms: what the compiler
# proper and the assembler receive, and the messages for bad processor names.
. "$TARVEL_TESTLIB/testlib.sh"

TOV="$TARVEL_BIN/tov"
FIXTURES="$TARVEL_SOURCE_DIR/compiler/driver/target/tests/fixtures"
cd "$WORK"
echo 'int main(void) { return 0; }' >x.c

tov() { env -i PATH=/usr/bin:/bin LC_ALL=C ${CPUINFO:+TOV_CPUINFO="$CPUINFO"} "$TOV" "$@"; }
# The argument lists -### shows for the compiler proper and the assembler.
compile_lines() {
    run tov -### -c x.c "$@"
    grep -E '^ [^ ]*vornc ' "$WORK/err" >"$WORK/pass-command" || true
    grep -E '^ [^ ]*as ' "$WORK/err" >"$WORK/as" || true
}

# --- -mcpu= is rewritten for the assembler --------------------------------------
while IFS='|' read -r mcpu march; do
    compile_lines "-mcpu=$mcpu"
    expect_status 0 "-mcpu=$mcpu"
    expect_grep " \"-mcpu=${mcpu//+/\\+}\" " "$WORK/pass-command" "-mcpu=$mcpu reaches the compiler"
    expect_grep " \"-march=${march//+/\\+}\" " "$WORK/as" "-mcpu=$mcpu: the assembler gets -march=$march"
done <<'CASES'
cortex-a53|armv8-a+crc
cortex-a76+nodotprod|armv8.2-a+crc+fp16+rcpc
neoverse-n1+sve|armv8.2-a+crc+rcpc+dotprod+sve+profile
cortex-x2|armv9-a+crc+memtag+sve2-bitperm+i8mm+bf16
generic|armv8-a
cortex-a53+lse+bogus+sve|armv8-a+crc+lse
CASES

# The last -mcpu= counts; the names are case-blind.
compile_lines -mcpu=cortex-a53 -mcpu=CORTEX-A76+NoDotProd
expect_grep ' "-march=armv8\.2-a\+crc\+fp16\+rcpc" ' "$WORK/as" "the last -mcpu= is rewritten"
# No -mcpu=: no rewrite, the configured -march= default.
compile_lines
expect_grep ' "-march=armv8-a" ' "$WORK/pass-command" "the configured default architecture"
expect_no_grep 'rewrite|-mcpu' "$WORK/as" "no -mcpu=, no rewrite"
# -march= and -mtune= pass through as given, suffixes included.
compile_lines -march=armv8.2-a+sve+nofp16 -mtune=cortex-a72
expect_grep ' "-march=armv8\.2-a\+sve\+nofp16" "-mtune=cortex-a72" ' "$WORK/pass-command" "-march= and -mtune= reach the compiler"
expect_grep ' "-march=armv8\.2-a\+sve\+nofp16" ' "$WORK/as" "-march= reaches the assembler"

# --- bad processor names ---------------------------------------------------------
# Fake passes, so the compiler proper runs and the assembler's spec is reached.
BIN="$WORK/bin"
mkdir -p "$BIN"
for p in vornc as; do cp "$TARVEL_SOURCE_DIR/compiler/driver/spec/tests/fake_pass.sh" "$BIN/$p"; done
export FAKE_LOG="$WORK/log" FAKE_ENV_LOG="$WORK/env"
fake_tov() { env -i PATH=/usr/bin:/bin LC_ALL=C FAKE_LOG="$FAKE_LOG" FAKE_ENV_LOG="$FAKE_ENV_LOG" "$TOV" -B "$BIN/" "$@"; }
for value in cortex-a99 cortex-a5 +crc CORTEX-A53X+CRC; do
    lower=$(printf '%s' "$value" | tr 'A-Z' 'a-z')
    rm -f x.o "$FAKE_LOG"
    run fake_tov -c x.c "-mcpu=$value"
    expect_status 1 "-mcpu=$value fails"
    expect_file_text "$WORK/err" "tov: fatal error: unknown value '$lower' for '-mcpu'\ncompilation terminated.\n" \
        "-mcpu=$value: the message"
    expect_no_grep '^as ' "$FAKE_LOG" "-mcpu=$value: the assembler does not run"
    [ ! -e x.o ] || fail "-mcpu=$value: no object"
done
rm -f x.o
run fake_tov -c x.c -mcpu=cortex-a53+crypto -mcpu=neoverse-x9+crc
expect_file_text "$WORK/err" "tov: fatal error: unknown value 'neoverse-x9+crc' for '-mcpu'\ncompilation terminated.\n" \
    "the message names the whole last value"
# A known processor with a bad modifier is no error: parsing stops there.
rm -f "$FAKE_LOG"
run fake_tov -c x.c -mcpu=cortex-a53+nosuch+lse
expect_status 0 "-mcpu= with an unknown modifier compiles"
expect_grep '^as .*\[-march=armv8-a\+crc\]' "$FAKE_LOG" "the assembler runs with what came before the modifier"
run fake_tov -c x.c -mcpu=
expect_status 1 "-mcpu= without a value"
expect_file_text "$WORK/err" "tov: error: missing argument to '-mcpu='\n" "-mcpu= without a value: the message"
rm -f x.o

# --- native detection --------------------------------------------------------------
CPUINFO="$FIXTURES/neoverse-n1.cpuinfo"
# -march=native alone asks for the whole processor.
compile_lines -march=native
N1_CPU='"-mcpu=neoverse-n1\+crc\+crypto\+nofp16\+norcpc\+nordma\+nodotprod"'
N1_AS='"-march=armv8\.2-a\+crc\+crypto\+profile\+nordma"'
expect_grep " $N1_CPU " "$WORK/pass-command" "-march=native on a Neoverse N1"
expect_no_grep 'native' "$WORK/pass-command" "-march=native is removed"
expect_grep " $N1_AS " "$WORK/as" "the assembler gets the detected processor's architecture"
compile_lines -mcpu=native
expect_grep " $N1_CPU " "$WORK/pass-command" "-mcpu=native"
expect_grep " $N1_AS " "$WORK/as" "the detected -mcpu= is rewritten"
compile_lines -mtune=native
expect_grep ' "-mtune=neoverse-n1" ' "$WORK/pass-command" "-mtune=native"
expect_grep ' "-march=armv8-a" ' "$WORK/pass-command" "-mtune=native keeps the default architecture"
# Beside -mcpu= or -mtune=, -march=native detects the architecture only.
compile_lines -march=native -mtune=cortex-a53
expect_grep ' "-mtune=cortex-a53" .*"-march=armv8\.2-a\+crc\+crypto\+nordma" ' "$WORK/pass-command" "-march=native beside -mtune="
compile_lines -march=native -mcpu=cortex-a72
expect_grep ' "-march=armv8\.2-a\+crc\+crypto\+nordma" ' "$WORK/pass-command" "-march=native beside -mcpu="

CPUINFO="$FIXTURES/cortex-a76-a55.cpuinfo"
compile_lines -mcpu=native
expect_grep ' "-mcpu=cortex-a76\.cortex-a55\+crc\+crypto" ' "$WORK/pass-command" "-mcpu=native on big.LITTLE"
expect_grep ' "-march=armv8\.2-a\+crc\+fp16\+rcpc\+dotprod\+crypto" ' "$WORK/as" "big.LITTLE -mcpu= rewritten"
compile_lines -march=native -mtune=generic
expect_grep ' "-march=armv8\.2-a\+crc\+fp16\+rcpc\+dotprod\+crypto" ' "$WORK/pass-command" "-march=native on big.LITTLE: the first part"

# Unknown machines, missing files: the native option is dropped, no error.
for CPUINFO in "$FIXTURES/x86-64.cpuinfo" "$FIXTURES/three-parts.cpuinfo" "$WORK/no-such-file"; do
    compile_lines -march=native -mcpu=native -mtune=native
    expect_status 0 "undetectable $(basename "$CPUINFO")"
    expect_no_grep 'native|-march=|-mcpu=|-mtune=' "$WORK/pass-command" "$(basename "$CPUINFO"): nothing is added"
    expect_no_grep 'error' "$WORK/err" "$(basename "$CPUINFO"): no message"
done
CPUINFO="$FIXTURES/unknown-part.cpuinfo"
compile_lines -mtune=native
expect_grep ' "-march=armv8-a" ' "$WORK/pass-command" "an unknown part tunes for the base architecture"
unset CPUINFO
finish
