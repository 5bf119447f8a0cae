#!/bin/bash
# tov with fake passes: the echo of -v and -###, exit statuses and signals,
# temporary files, exported variables, -wrapper, -freport-bug, @files.
. "$TARVEL_TESTLIB/testlib.sh"

TOV="$TARVEL_BIN/tov"
BIN="$WORK/bin"
mkdir -p "$BIN" "$WORK/tmp" "$WORK/src"
for p in vornc as ld; do cp "$TARVEL_SOURCE_DIR/compiler/driver/spec/tests/fake_pass.sh" "$BIN/$p"; done
: >"$BIN/libquarrow.so"
cat >"$BIN/wrap" <<'W'
#!/bin/sh
echo "wrap $*" >>"$FAKE_LOG"
shift
exec "$@"
W
chmod +x "$BIN/wrap"
cd "$WORK/src"
echo 'int main(void) { return 0; }' >x.c
cp x.c 'a b.c'

export FAKE_LOG="$WORK/log" FAKE_ENV_LOG="$WORK/env" FAKE_READY="$WORK/ready" FAKE_STOP="$WORK/stop"
# A clean environment: only what a case sets reaches the driver.
tov() {
    rm -f "$FAKE_LOG" "$FAKE_ENV_LOG" "$FAKE_READY" "$FAKE_STOP"
    ${EXEC:+exec} env -i PATH=/usr/bin:/bin LC_ALL=C TMPDIR="$WORK/tmp" FAKE_LOG="$FAKE_LOG" FAKE_ENV_LOG="$FAKE_ENV_LOG" \
        FAKE_READY="$FAKE_READY" FAKE_STOP="$FAKE_STOP" FAKE_ONCE="$WORK/once" ${FAKE_ACTION:+FAKE_ACTION="$FAKE_ACTION"} \
        ${MAKEFLAGS:+MAKEFLAGS="$MAKEFLAGS"} "$TOV" -B "$BIN/" "$@"
}
expect_no_temporaries() {
    CHECKS=$((CHECKS + 1))
    [ -z "$(ls -A "$WORK/tmp")" ] || fail "$1: temporaries left: $(ls "$WORK/tmp")"
}

# --- -### and -v ---------------------------------------------------------------
run tov -### -c 'a b.c' '-DX=$HOME' '-DY=`id`' -DZ=
expect_status 0 "-### succeeds"
expect_grep "^ $BIN/vornc -quiet .* \"a b.c\" " "$WORK/err" "-### quotes a name with a blank"
expect_grep ' "X=\\\$HOME" ' "$WORK/err" "-### escapes the dollar sign"
expect_grep ' "Y=\\`id\\`" ' "$WORK/err" "-### escapes the backquote"
expect_grep "^ $BIN/as " "$WORK/err" "-### echoes the assembler"
CHECKS=$((CHECKS + 1)); [ ! -e "$FAKE_LOG" ] || fail "-### runs nothing"
expect_no_temporaries "-### leaves no temporaries"

# A pasted -### line passes every argument through unchanged.
line=$(grep "^ $BIN/vornc " "$WORK/err")
rm -f "$FAKE_LOG"
(cd "$WORK" && sh -c "$line" >/dev/null 2>&1)
expect_grep '\[Y=`id`\] \[-D\] \[Z=\]' "$FAKE_LOG" "the echoed line runs the pass with the same arguments"
rm -f "$WORK"/tmp/*

run tov -v -c x.c -DV=1
expect_status 0 "-v compiles"
expect_grep "^ $BIN/vornc -quiet .* -D V=1 .* -march=armv8-a " "$WORK/err" "-v echoes without quotes"
expect_grep "^COLLECT_TOV_OPTIONS='-B' " "$WORK/err" "-v shows the exported options"
expect_grep '^vornc ' "$FAKE_LOG" "-v runs the passes"
CHECKS=$((CHECKS + 1)); [ -s x.o ] || fail "-c writes x.o"
expect_no_temporaries "a successful compile removes its temporaries"

run tov -### -pipe -c x.c
expect_grep "^ $BIN/vornc .* -o - \|$" "$WORK/err" "-pipe ends the first command with |"

FAKE_ACTION=vornc:busy run tov -time -time="$WORK/times" -c x.c "-DQ=a b"
expect_grep '^# vornc [0-9]+\.[0-9]{2} [0-9]+\.[0-9]{2}$' "$WORK/err" "-time reports the pass"
expect_grep '^[0-9.e-]+ [0-9.e-]+ vornc -quiet .* -D "Q=a b" .* -march=armv8-a ' "$WORK/times" \
    "-time= writes the command line, quoting where needed"

# --- exit statuses ------------------------------------------------------------
rm -f x.o
FAKE_ACTION=vornc:exit:1 run tov -c x.c
expect_status 1 "a failing pass"
FAKE_ACTION=vornc:exit:3 run tov -c x.c
expect_status 1 "a pass status 3 without -pass-exit-codes"
FAKE_ACTION=vornc:exit:3 run tov -pass-exit-codes -c x.c
expect_status 3 "-pass-exit-codes gives the pass status"
FAKE_ACTION=as:exit:1 run tov -c x.c
expect_status 1 "a failing assembler"
CHECKS=$((CHECKS + 1)); [ ! -e x.o ] || fail "the output of a failed compilation is removed"
expect_no_temporaries "a failed compile removes its temporaries"
FAKE_ACTION=ld:exit:1 run tov x.c -o prog
expect_status 1 "a failing link"

# A closed descriptor 1 is not taken by a file of the driver (here the -time=
# file): the pass cannot write its output there, and the run fails instead of
# losing it.
FAKE_ACTION=vornc:print run tov -E x.c
expect_status 0 "a pass writing to standard output"
expect_file_text "$WORK/out" 'int printed;\n' "its output"
for closing in '>&-' '>&- 2>&-'; do
    rm -f "$WORK/times"
    STATUS=0
    eval "FAKE_ACTION=vornc:print tov -time=\"\$WORK/times\" -E x.c $closing" 2>/dev/null || STATUS=$?
    expect_status 1 "a pass writing to a closed standard output ($closing)"
    expect_no_grep 'printed' "$WORK/times" "the output does not land in the -time= file ($closing)"
done

# --- signals ------------------------------------------------------------------
FAKE_ACTION=vornc:signal:SEGV run tov -c x.c
expect_status 4 "a pass killed by SIGSEGV is an internal error"
expect_grep 'internal compiler error: Segmentation fault signal terminated program vornc' "$WORK/err" "SIGSEGV message"
FAKE_ACTION=vornc:signal:TERM run tov -c x.c
expect_status 1 "a pass killed by SIGTERM is fatal"
expect_grep 'fatal error: Terminated signal terminated program vornc' "$WORK/err" "SIGTERM message"
FAKE_ACTION=as:signal:PIPE run tov -c x.c
expect_status 2 "a stage killed by SIGPIPE"
expect_no_temporaries "fatal signal reports remove temporaries"

# The driver itself killed while a pass runs: temporaries and the partial
# output go, and the parent sees the signal.
for sig in TERM INT; do
    rm -f "$FAKE_READY" "$FAKE_STOP"
    set -m
    EXEC=1 FAKE_ACTION=vornc:wait tov -c x.c -o partial.o >"$WORK/out" 2>"$WORK/err" &
    pid=$!
    set +m
    for _ in $(seq 200); do [ -e "$FAKE_READY" ] && break; sleep 0.05; done
    CHECKS=$((CHECKS + 1)); [ -n "$(ls -A "$WORK/tmp")" ] || fail "SIG$sig: a temporary exists while the pass runs"
    kill -s "$sig" "$pid"
    STATUS=0; wait "$pid" || STATUS=$?
    : >"$FAKE_STOP"
    expected=$((128 + $(kill -l "$sig")))
    expect_status "$expected" "the driver dies of SIG$sig"
    expect_no_temporaries "SIG$sig removes the temporaries"
    CHECKS=$((CHECKS + 1)); [ ! -e partial.o ] || fail "SIG$sig removes the partial output"
done

# A driver started with SIGINT ignored keeps it ignored.
rm -f "$FAKE_READY" "$FAKE_STOP"
(trap '' INT; EXEC=1 FAKE_ACTION=vornc:wait tov -c x.c >"$WORK/out" 2>"$WORK/err") &
pid=$!
for _ in $(seq 200); do [ -e "$FAKE_READY" ] && break; sleep 0.05; done
kill -s INT "$pid"
sleep 0.2
: >"$FAKE_STOP"
STATUS=0; wait "$pid" || STATUS=$?
expect_status 0 "an ignored SIGINT does not stop the driver"

# --- exported variables ---------------------------------------------------------
run tov "-Dx=it's" -Wa,-x "-Wa,it's" x.c -o prog
expect_status 0 "a link with options"
expect_grep "^vornc COLLECT_TOV_OPTIONS=.*'-D' 'x=it'\\\\''s'" "$FAKE_ENV_LOG" "quotes in COLLECT_TOV_OPTIONS are escaped"
expect_grep "^vornc COLLECT_TOV=$TOV$" "$FAKE_ENV_LOG" "COLLECT_TOV is the driver"
expect_grep "^as COLLECT_AS_OPTIONS='-x' 'it'\\\\''s'$" "$FAKE_ENV_LOG" "quotes in COLLECT_AS_OPTIONS are escaped"
expect_grep "^ld COMPILER_PATH=$BIN/" "$FAKE_ENV_LOG" "COMPILER_PATH for the linker"
expect_grep "^ld LIBRARY_PATH=$BIN/" "$FAKE_ENV_LOG" "LIBRARY_PATH for the linker"
expect_grep "^ld COLLECT_TOV_OPTIONS=.*'-dumpdir' 'prog\.'$" "$FAKE_ENV_LOG" "the link options end with -dumpdir"
expect_grep '^ld .*\[-plugin\] \['"$BIN"'/libquarrow.so\]' "$FAKE_LOG" "the linker gets the plug-in"
expect_grep '^ld .*\[-o\] \[prog\]' "$FAKE_LOG" "the linker writes prog"

MAKEFLAGS="k --jobserver-auth=200,201 -j" run tov x.c -o prog
expect_grep '^ld MAKEFLAGS=k  -j$' "$FAKE_ENV_LOG" "an unusable jobserver is dropped from MAKEFLAGS"

for order in "-fno-use-linker-plugin" "-fuse-linker-plugin -fno-use-linker-plugin"; do
    run tov $order x.c -o prog
    expect_no_grep '\[-plugin\]' "$FAKE_LOG" "$order: no plug-in"
done
run tov -fno-use-linker-plugin -fuse-linker-plugin x.c -o prog
expect_grep '\[-plugin\]' "$FAKE_LOG" "the last of the two asks for the plug-in"
mkdir -p "$WORK/noplugin"
cp "$BIN/vornc" "$BIN/as" "$BIN/ld" "$WORK/noplugin/"
run env -i PATH=/usr/bin:/bin LC_ALL=C TMPDIR="$WORK/tmp" FAKE_LOG="$FAKE_LOG" FAKE_ENV_LOG="$FAKE_ENV_LOG" \
    "$TOV" -B "$WORK/noplugin/" x.c -o prog
expect_status 1 "a missing linker plug-in"
expect_grep "fatal error: '-fuse-linker-plugin', but libquarrow\.so not found" "$WORK/err" "the plug-in message"
expect_no_temporaries "a missing plug-in removes the objects"
run env -i PATH=/usr/bin:/bin LC_ALL=C TMPDIR="$WORK/tmp" FAKE_LOG="$FAKE_LOG" FAKE_ENV_LOG="$FAKE_ENV_LOG" \
    "$TOV" -B "$WORK/noplugin/" -fno-use-linker-plugin x.c -o prog
expect_status 0 "no plug-in needed with -fno-use-linker-plugin"

# -### echoes the link too, runs nothing, and warns about no input.
rm -f "$FAKE_LOG"
run tov -### x.c a.o -o prog
expect_status 0 "-### of a link"
expect_grep "^ $BIN/ld .* -o prog " "$WORK/err" "-### echoes the link"
expect_no_grep 'linker input file unused' "$WORK/err" "-### counts the link as run"
CHECKS=$((CHECKS + 1)); [ ! -e "$FAKE_LOG" ] || fail "-### runs no link"

# The link-time helper: found on the program path, its blanks escaped; not
# exported when nothing is linked.
TOOLS="$WORK/my tools"
mkdir -p "$TOOLS"
cp "$BIN"/* "$TOOLS/"
run tov -B "$TOOLS/" x.c -o prog
expect_no_grep 'COLLECT_BRENNET' "$FAKE_ENV_LOG" "no helper, no COLLECT_BRENNET"
cp "$BIN/ld" "$TOOLS/brennet"
run tov -B "$TOOLS/" x.c -o prog
expect_status 0 "a link with the helper present"
expect_grep "^ld COLLECT_BRENNET=$WORK/my\\\\ tools/brennet$" "$FAKE_ENV_LOG" "COLLECT_BRENNET escapes the blank"
run tov -B "$TOOLS/" -c x.c
expect_no_grep 'COLLECT_BRENNET' "$FAKE_ENV_LOG" "-c exports no COLLECT_BRENNET"

# --- -wrapper -------------------------------------------------------------------
run tov -wrapper "$BIN/wrap,--flag" -c x.c
expect_status 0 "-wrapper"
expect_grep "^wrap --flag $BIN/vornc -quiet" "$FAKE_LOG" "the wrapper runs the located pass"

# --- inputs ---------------------------------------------------------------------
run tov -c x.d
expect_status 1 "a language without a compiler"
expect_grep 'x.d: D compiler not installed on this system' "$WORK/err" "not-installed message"
echo obj >a.o
run tov -c a.o bogus.o -lm
expect_grep 'warning: a.o: linker input file unused because linking not done' "$WORK/err" "unused input"
expect_grep 'error: bogus.o: linker input file not found: No such file or directory' "$WORK/err" "missing input"
expect_no_grep 'lm' "$WORK/err" "libraries are never named"

# --- @files and -save-temps -------------------------------------------------------
cp x.c y.c
printf '%s\n' x.c y.c -o prog >args.rsp
run tov @args.rsp
expect_status 0 "a link from a response file"
expect_grep '^ld .*\[@[^]]*\]' "$FAKE_LOG" "the objects reach the linker in a response file"
expect_grep '^ld @: .*\.o$' "$FAKE_LOG" "the response file lists the objects"
expect_no_temporaries "the response file is removed"

rm -f x.i x.s x.o
run tov -save-temps -c x.c
expect_status 0 "-save-temps"
for f in x.i x.s x.o; do
    CHECKS=$((CHECKS + 1)); [ -s "$f" ] || fail "-save-temps keeps $f"
done
expect_grep '^vornc .*\[-E\].*\[-o\] \[x\.i\]' "$FAKE_LOG" "the preprocessor writes x.i"
expect_grep '^vornc \[-fpreprocessed\] \[x\.i\]' "$FAKE_LOG" "the compiler reads x.i"

# --- crash reproducer -----------------------------------------------------------
FAKE_ACTION=vornc:ice run tov -freport-bug -c x.c
expect_status 1 "an internal compiler error of the pass"
expect_grep '^Preprocessed source stored into .*\.out file, please attach this to your bugreport\.$' "$WORK/err" \
    "the reproducer names its file"
kept=$(sed -n 's/^Preprocessed source stored into \(.*\) file, please.*/\1/p' "$WORK/err")
if [ -n "$kept" ] && [ -f "$kept" ]; then
    expect_grep '^// internal compiler error: in fold' "$kept" "the error output is commented"
    expect_grep '^// .*vornc .* -frandom-seed=0 -fdump-noaddr$' "$kept" "the command line is commented"
    expect_grep '^int preprocessed;$' "$kept" "the preprocessed source follows"
    rm -f "$kept"
else
    fail "the reproducer file is kept"
fi
expect_no_temporaries "the reproducer removes its other files"
FAKE_ACTION=vornc:ice run tov -c x.c
expect_no_grep 'Preprocessed source' "$WORK/err" "no reproducer without -freport-bug"
for action in ice-once ice-varying; do
    rm -f "$WORK/once"
    FAKE_ACTION=vornc:$action run tov -freport-bug -c x.c
    expect_status 1 "$action: the pass status stays"
    expect_grep '^The bug is not reproducible, so it is likely a hardware or OS problem\.$' "$WORK/err" \
        "$action: the not-reproducible notice"
    expect_no_grep 'Preprocessed source' "$WORK/err" "$action: no file is kept"
    expect_no_temporaries "$action: the attempts leave no files"
done

finish
