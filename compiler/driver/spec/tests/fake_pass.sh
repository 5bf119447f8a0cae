#!/bin/sh
# A stand-in for a compiler pass, assembler or linker: records its arguments
# (and the contents of @files) and the exported variables, writes the file
# named by -o, then does what FAKE_ACTION asks of a program with its name:
#   NAME:exit:N  exit with N        NAME:signal:SIG  kill itself with SIG
#   NAME:wait    wait for FAKE_STOP  NAME:ice         internal error unless -E
#   NAME:busy    use some processor time
#   NAME:print   write a line to standard output, failing when it cannot
#   NAME:ice-once  internal error on the first run only (FAKE_ONCE marks it)
#   NAME:ice-varying  internal error whose message differs from run to run
name=$(basename "$0")
{
    printf '%s' "$name"
    for a in "$@"; do printf ' [%s]' "$a"; done
    printf '\n'
    for a in "$@"; do
        case "$a" in @*) sed "s/^/$name @: /" "${a#@}" ;; esac
    done
} >>"$FAKE_LOG"
for v in COLLECT_TOV COLLECT_TOV_OPTIONS COLLECT_AS_OPTIONS COLLECT_BRENNET COMPILER_PATH LIBRARY_PATH MAKEFLAGS; do
    eval "set_=\${$v+set} value=\${$v-}"
    [ -n "$set_" ] && printf '%s %s=%s\n' "$name" "$v" "$value" >>"$FAKE_ENV_LOG"
done
out="" prev="" last=""
for a in "$@"; do
    [ "$prev" = "-o" ] && out="$a"
    prev="$a" last="$a"
done
if [ -n "$out" ] && [ "$out" != "-" ] && [ "$out" != /dev/null ]; then
    echo "$name output" >"$out"
fi
case "${FAKE_ACTION:-}" in
"$name":exit:*) exit "${FAKE_ACTION##*:}" ;;
"$name":signal:*) kill -s "${FAKE_ACTION##*:}" $$ ;;
"$name":wait)
    : >"$FAKE_READY"
    while [ ! -e "$FAKE_STOP" ]; do sleep 0.05; done ;;
"$name":print)
    echo "int printed;" || exit 1 ;;
"$name":busy)
    i=0
    while [ $i -lt 300000 ]; do i=$((i + 1)); done ;;
"$name":ice)
    if [ "$last" = "-E" ]; then
        echo "int preprocessed;"
        exit 0
    fi
    echo "internal compiler error: in fold, at fold.c:10" >&2
    exit 4 ;;
"$name":ice-once)
    [ -e "$FAKE_ONCE" ] && exit 0
    : >"$FAKE_ONCE"
    exit 4 ;;
"$name":ice-varying)
    echo "internal compiler error: at address $$" >&2
    exit 4 ;;
esac
exit 0
