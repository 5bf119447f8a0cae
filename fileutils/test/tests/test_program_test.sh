#!/bin/sh
# The test program on real files: count rules, operators, integers, errors.
# Where POSIX fixes the answer, dash's built-in test must agree (tp).
. "$TARVEL_TESTLIB/testlib.sh"
T="$TARVEL_BIN/test"

show() {
  for a in "$@"; do printf '[%s]' "$a"; done
}

# t STATUS ARGS...: the program exits with STATUS.
t() {
  want=$1; shift
  run "$T" "$@"
  CHECKS=$((CHECKS + 1))
  [ "$STATUS" -eq "$want" ] || fail "test $(show "$@"): status $STATUS, expected $want ($(cat "$WORK/err"))"
}

# tp STATUS ARGS...: as t, and dash's built-in test gives the same status.
tp() {
  t "$@"
  want=$1; shift
  got=$(dash -c 'test "$@"; echo $?' dash "$@" 2>/dev/null)
  CHECKS=$((CHECKS + 1))
  [ "$got" = "$want" ] || fail "dash test $(show "$@"): $got, expected $want"
}

# e MESSAGE ARGS...: a syntax error with exactly this message and status 2.
e() {
  message=$1; shift
  t 2 "$@"
  expect_file_text "$WORK/err" "test: $message\n" "message of $(show "$@")"
}

# Fixtures.
cd "$WORK" || exit 1
printf 'data\n' >reg
: >empty
mkdir dir
ln -s reg link
ln -s missing dangling
ln reg hardlink
mkfifo fifo
python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' sock
cp reg suid && chmod 4755 suid
cp reg sgid && chmod 2755 sgid
mkdir sticky && chmod 1777 sticky
cp reg exe && chmod 755 exe
touch -d @1600000000.100000000 older
touch -d @1600000000.200000000 newer
touch -a -d @1600000000 modified && touch -m -d @1600000100 modified
touch -m -d @1600000000 read-after && touch -a -d @1600000100 read-after

# Count rules.
tp 1
tp 1 ""
for word in x -n -z ! "(" ")" -a -o --help --version; do tp 0 "$word"; done
tp 0 ! ""
tp 1 ! x
tp 0 -z ""
tp 1 -n ""
tp 0 -n x
tp 1 -z x
e "missing argument after 'b'" a b
e "'-q': unary operator expected" -q x
tp 0 a = a
tp 1 a = b
tp 0 a != b
tp 1 a != a
t 0 a == a
t 1 a == b
tp 1 ! -z ""
tp 0 "(" x ")"
tp 1 "(" "" ")"
tp 1 x -a ""
tp 0 "" -o x
tp 1 ! = x
e "'b': binary operator expected" a b c
e "missing argument after 'c'" ! b c
tp 1 ! a = a
tp 0 ! ! x
tp 1 ! ! ""
tp 0 = = =
tp 1 ! = = =
tp 1 "(" = ")"
tp 0 "(" ! "" ")"
tp 0 "(" -n x ")"
tp 1 ! "(" x ")"
tp 0 x -a y -a z
tp 0 x -a "" -o y
tp 1 "" -o "" -o ""
tp 0 "(" x -a y ")"
tp 1 ! "(" x -a y ")"
tp 0 ! ! x -a y
e "')' expected" "(" x -a y
e "')' expected, found 'b'" "(" a b c d e
e "missing argument after '-a'" a = a -a
e "extra argument 'b'" a = a b
e "missing argument after '('" x -a "("
e "missing argument after '!'" x -a !
e "missing argument after ')'" "(" ")"
t 0 "(" "(" x -a "" -o y ")" ")"
t 0 ! "(" ! "(" x -a y -o "" ")" -a z ")" -o ""
t 1 ! "(" ! "(" x -a y -o "" ")" -a z ")" -a ""
t 0 "(" ! "(" "" -o "" -a x ")" -a "(" x -a y -a z ")" ")"

# Nesting as deep as the argument list allows ends in a status and a message,
# never in a signal: 100,000 groups around one operand (the count rules
# leave three arguments inside), and around an "-a" list that is true.
deep() {
  python3 - "$T" "$@" <<'EOF'
import subprocess, sys
depth = 100000
inner = sys.argv[2:]
r = subprocess.run([sys.argv[1]] + ["("] * depth + inner + [")"] * depth,
                   stderr=subprocess.PIPE)
sys.stderr.buffer.write(r.stderr)
sys.exit(r.returncode if r.returncode >= 0 else 128 - r.returncode)
EOF
}
(ulimit -s 8192 2>/dev/null; deep x) 2>"$WORK/err"
STATUS=$?
expect_status 2 "100,000 groups around x"
expect_file_text "$WORK/err" "test: '(': binary operator expected\n" "message of 100,000 groups"
(ulimit -s 8192 2>/dev/null; deep x -a y -a z) 2>"$WORK/err"
STATUS=$?
expect_status 0 "100,000 groups around x -a y -a z"

# Operands in messages are quoted in the locale's style.
LC_ALL=C.UTF-8 "$T" a b 2>"$WORK/err"
expect_file_text "$WORK/err" "test: missing argument after \342\200\230b\342\200\231\n" "UTF-8 quotes"
LC_ALL=C "$T" "it's" x 2>"$WORK/err"
expect_file_text "$WORK/err" "test: missing argument after 'x'\n" "C locale quotes"
LC_ALL=C "$T" x "it's" 2>"$WORK/err"
expect_file_text "$WORK/err" "test: missing argument after 'it\\'s'\n" "apostrophe escaped"

# Integers of any length, blanks and signs.
tp 0 1 -eq 1
tp 1 1 -eq 2
tp 0 5 -ne 4
tp 1 5 -ne 5
tp 0 -5 -lt 2
tp 1 2 -lt 2
tp 0 3 -le 3
tp 1 4 -le 3
tp 0 4 -gt 3
tp 1 3 -gt 3
tp 0 5 -ge 5
tp 1 4 -ge 5
tp 0 0010 -eq 10
t 0 " 007 " -eq 7
t 0 +5 -eq 5
t 0 -0 -eq 0
t 0 -0 -eq +000
t 0 123456789012345678901234567890 -gt 123456789012345678901234567889
t 1 123456789012345678901234567890 -lt 123456789012345678901234567889
t 0 123456789012345678901234567890 -eq 000123456789012345678901234567890
t 0 -123456789012345678901234567890 -lt -123456789012345678901234567889
t 0 -99999999999999999999999999 -lt 1
t 0 1 -gt -99999999999999999999999999
e "invalid integer '1e3'" 1e3 -eq 1
e "invalid integer ''" "" -eq 0
e "invalid integer '- 1'" 1 -eq "- 1"
e "invalid integer '+-1'" +-1 -eq 1
e "invalid integer '1 2'" "1 2" -eq 1
e "invalid integer '1e3'" "" -a 1 -eq 1e3

# The -l forms.
t 0 -l abc -gt 2
t 0 3 -eq -l abc
t 0 -l "" -eq 0
t 0 -l abc -eq -l xyz
t 1 -l abc -lt -l xy
t 0 ! -l ab -eq 3
e "-nt does not accept -l" -l reg -nt older
e "-ot does not accept -l" reg -ot -l older
e "-ef does not accept -l" -l reg -ef reg
t 1 x = -l
t 0 x = -l x

# Unary file tests.
tp 0 -e reg
tp 1 -e missing
tp 1 -e dangling
tp 0 -f reg
tp 0 -f link
tp 1 -f dir
tp 1 -f fifo
tp 0 -d dir
tp 1 -d reg
tp 0 -h link
tp 0 -L link
tp 0 -h dangling
tp 1 -L reg
tp 1 -h missing
tp 0 -p fifo
tp 1 -p reg
tp 0 -S sock
tp 1 -S reg
tp 0 -c /dev/null
tp 1 -c reg
tp 1 -b /dev/null
tp 1 -b reg
block=$(find /dev -maxdepth 2 -type b 2>/dev/null | head -n 1)
[ -z "$block" ] || tp 0 -b "$block"
tp 0 -s reg
tp 1 -s empty
tp 1 -s missing
tp 0 -u suid
tp 1 -u reg
tp 0 -g sgid
tp 1 -g reg
tp 0 -k sticky
tp 1 -k dir
tp 0 -r reg
tp 1 -r missing
tp 0 -w reg
tp 1 -w missing
tp 0 -x exe
tp 0 -x dir
tp 1 -x missing
tp 0 -O reg
tp 1 -O missing
tp 0 -G reg
tp 1 -G missing
t 0 -N modified
t 1 -N read-after
t 1 -N missing
tp 1 -t 0 </dev/null
t 1 -t 99999999999999999999
t 1 -t -1
e "invalid integer 'x'" -t x
if command -v script >/dev/null 2>&1 && script -qec true /dev/null >/dev/null 2>&1; then
  script -qec "$T -t 0" /dev/null >/dev/null 2>&1
  STATUS=$?
  expect_status 0 "-t on a terminal"
fi

# Binary file tests, nanoseconds included.
t 0 newer -nt older
t 1 older -nt newer
t 0 older -ot newer
t 1 newer -ot older
t 1 older -nt older
t 0 reg -nt missing
t 1 missing -nt reg
t 0 missing -ot reg
t 1 reg -ot missing
t 1 missing -nt missing
t 0 reg -ef link
t 0 reg -ef hardlink
t 1 reg -ef empty
t 1 reg -ef missing
t 1 missing -ef missing
e "missing argument after 'reg'" -nt reg
e "'-q': unary operator expected" x -a -q y
e "extra argument 'reg'" -nt reg -a x

# Standard streams: nothing is written, so a closed output is no failure.
STATUS=0
"$T" x >&- || STATUS=$?
expect_status 0 "closed standard output"
STATUS=0
"$T" a b 2>/dev/full || STATUS=$?
expect_status 2 "error message to a full device"

# Access tests use the effective IDs: run them as an unprivileged user.
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null 2>&1; then
  P="$WORK/perm"
  mkdir "$P"
  chmod 755 "$WORK" "$P"
  cp "$T" "$P/test"
  chmod 755 "$P/test"
  printf 'x\n' >"$P/public" && chmod 644 "$P/public"
  printf 'x\n' >"$P/secret" && chmod 600 "$P/secret"
  printf 'x\n' >"$P/mine" && chmod 600 "$P/mine" && chown 65534:65534 "$P/mine"
  printf 'x\n' >"$P/run" && chmod 755 "$P/run"
  mkdir "$P/closed" && chmod 700 "$P/closed"
  nobody() {
    want=$1; shift
    STATUS=0
    setpriv --reuid=65534 --regid=65534 --clear-groups "$P/test" "$@" 2>"$WORK/err" || STATUS=$?
    CHECKS=$((CHECKS + 1))
    [ "$STATUS" -eq "$want" ] || fail "as nobody: test $(show "$@"): status $STATUS, expected $want ($(cat "$WORK/err"))"
  }
  nobody 0 -r "$P/public"
  nobody 1 -w "$P/public"
  nobody 1 -x "$P/public"
  nobody 1 -r "$P/secret"
  nobody 1 -w "$P/secret"
  nobody 0 -r "$P/mine"
  nobody 0 -w "$P/mine"
  nobody 0 -x "$P/run"
  nobody 1 -x "$P/closed"
  nobody 1 -e "$P/closed/anything"
  nobody 0 -O "$P/mine"
  nobody 1 -O "$P/public"
  nobody 0 -G "$P/mine"
  nobody 1 -G "$P/public"
  # Root reads anything, and executes what has an execute bit.
  t 0 -r "$P/secret"
  t 0 -w "$P/mine"
  t 1 -x "$P/public"
fi

finish
