#!/bin/sh
# gscript-fetch in a private mount namespace: /etc/galdren and the system's
# trusted certificates are empty tmpfs mounts, so nothing of the host is read
# or changed. HTTP and HTTPS come from a local server, TFTP from in.tftpd,
# all on 127.0.0.1.
if [ -z "${FETCH_TEST_INSIDE:-}" ]; then
  FETCH_TEST_INSIDE=1 exec "$TARVEL_TESTLIB/private-mounts" --tmpfs /etc/galdren --tmpfs /etc/ssl/certs -- sh "$0" "$@"
fi
. "$TARVEL_TESTLIB/testlib.sh"
here=$(cd "$(dirname "$0")" && pwd)
prog="$TARVEL_BIN/gscript-fetch"
target=/etc/galdren/installfile
esc=$(printf '\033')
red_error="${esc}\\[31;1merror: ${esc}\\[0;1m"

servers=""
cleanup() {
  for pid in $servers; do kill "$pid" 2>/dev/null; done
  rm -rf "$WORK"
}
trap cleanup EXIT

# Short limits, so the hostile endpoints below fail in a second or two.
export GSCRIPT_FETCH_CONNECT_LIMIT=1 GSCRIPT_FETCH_STALL_LIMIT=2

# Every program run is bounded, whatever it does.
bounded() { timeout 30 "$@"; }

# temporaries: the temporary files left in /etc/galdren.
temporaries() { ls -A /etc/galdren | grep -c '^\.installfile\.' ; }

wait_for_file() {
  i=0
  while [ ! -s "$1" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
  [ -s "$1" ]
}

# run_unwritable full|closed CMD...: CMD with standard output on /dev/full or
# closed, stderr in $WORK/err, status in $STATUS; $REASON is the error text due.
run_unwritable() {
  STATUS=0
  case $1 in
    full) REASON="No space left on device"; shift; "$@" >/dev/full 2>"$WORK/err" || STATUS=$? ;;
    closed) REASON="Bad file descriptor"; shift; "$@" >&- 2>"$WORK/err" || STATUS=$? ;;
  esac
}

# --- command line -----------------------------------------------------------
run "$prog" --version
expect_status 0 "--version"
printf '\033[0;1mGaldrenScript Locator version 0.9.8\033[0m\n' >"$WORK/first"
head -n 1 "$WORK/out" | cmp -s - "$WORK/first" || fail "banner is bold even when redirected"
[ "$(wc -l <"$WORK/out")" -eq 5 ] || fail "banner has five lines"
expect_file_text "$WORK/err" '' "--version writes no record"

# Output that cannot be written is a failure, whatever else succeeded.
for output in full closed; do
  run_unwritable $output "$prog" --version
  expect_status 1 "--version with standard output $output"
  expect_grep "	log	stdout: ${red_error}couldn't write to standard output${esc}\\[0m: $REASON\$" "$WORK/err" \
    "--version with standard output $output"
done

run "$prog" one two
expect_status 1 "two arguments"
expect_file_text "$WORK/err" 'usage: \n\tgscript-fetch [path|url]\n' "usage text"
expect_file_text "$WORK/out" '' "no banner with two arguments"

run "$prog"
expect_status 1 "no argument, no script"
expect_grep "	log	tftp: ${red_error}stub!${esc}\\[0m\$" "$WORK/err" "automatic discovery fails"
[ "$(wc -l <"$WORK/err")" -eq 1 ] || fail "exactly one record"

for argument in relative/path ""; do
  run "$prog" "$argument"
  expect_status 1 "argument '$argument'"
  expect_grep "	log	argv: ${red_error}Unrecognised protocol or invalid URL${esc}\\[0m: An absolute path or URL is required\$" "$WORK/err" "invalid argument '$argument'"
done

run "$prog" FTP://example.invalid/x
expect_status 1 "ftp"
expect_grep "	log	argv: ${red_error}ftp is not a valid protocol${esc}\\[0m: This build of Galdren supports: http https tftp \$" "$WORK/err" "unsupported scheme lists the supported ones"

# --- local copy -------------------------------------------------------------
run "$prog" "$SAMPLES/installfile"
expect_status 0 "local copy"
{ cat "$SAMPLES/installfile"; echo; } | cmp -s - "$target" || fail "local copy gets a final line feed"
[ "$(stat -c %a "$target")" = 600 ] || fail "script created with mode 0600"

for output in full closed; do
  run_unwritable $output "$prog" "$SAMPLES/installfile"
  expect_status 1 "local copy with standard output $output"
  expect_grep "stdout: ${red_error}couldn't write to standard output${esc}\\[0m: $REASON\$" "$WORK/err" \
    "local copy with standard output $output"
  [ "$(wc -l <"$WORK/err")" -eq 1 ] || fail "local copy with standard output $output: one record"
done

run "$prog"
expect_status 0 "script present"
expect_grep '^GaldrenScript already present at /etc/galdren/installfile\.  Quitting\.$' "$WORK/out" "already present"

: >"$WORK/empty-source"
run "$prog" "$WORK/empty-source"
expect_status 1 "empty source"
expect_grep "process_local: ${red_error}$WORK/empty-source is empty${esc}\\[0m\$" "$WORK/err" "empty source message"
{ cat "$SAMPLES/installfile"; echo; } | cmp -s - "$target" || fail "an empty source keeps the earlier script"

run "$prog" "$WORK/missing"
expect_status 1 "missing source"
expect_grep "process_local: ${red_error}$WORK/missing does not exist or is not readable" "$WORK/err" "missing source message"
[ -s "$target" ] || fail "a failed copy keeps the earlier script"

# --- HTTP -------------------------------------------------------------------
mkdir -p "$WORK/www/redirect"
printf 'network false\nhostname from-http\n' >"$WORK/www/installfile"
python3 "$here/script_server.py" --root "$WORK/www" --port-file "$WORK/http.port" --hold 20 &
servers="$servers $!"
wait_for_file "$WORK/http.port" || { fail "HTTP server did not start"; finish; }
http="127.0.0.1:$(cat "$WORK/http.port")"

run "$prog" "http://$http/installfile"
expect_status 0 "http download"
cmp -s "$WORK/www/installfile" "$target" || fail "http download stored the body"

cp "$SAMPLES/installfile" "$target"
run "$prog" "http://$http/missing"
expect_status 1 "http 404"
expect_grep "	log	curl: ${red_error}couldn't download installfile${esc}\\[0m: .*404" "$WORK/err" "an HTTP error status is a failure"
cmp -s "$SAMPLES/installfile" "$target" || fail "a failed download keeps the earlier script"
[ "$(ls -A /etc/galdren | wc -l)" -eq 1 ] || fail "no temporary file left behind"

run "$prog" "HTTP://$http/installfile"
expect_status 0 "upper-case scheme"
cmp -s "$WORK/www/installfile" "$target" || fail "upper-case scheme downloads"

printf 'http://%s/installfile\n' "$http" >"$WORK/www/redirect/ok"
rm -f "$target"
run "$prog" "http://$http/redirect/ok"
expect_status 0 "redirect within http"
cmp -s "$WORK/www/installfile" "$target" || fail "redirect followed"

printf 'file:///etc/hostname\n' >"$WORK/www/redirect/file"
run "$prog" "http://$http/redirect/file"
expect_status 1 "redirect to file://"
expect_grep "curl: ${red_error}couldn't download installfile" "$WORK/err" "redirect to another scheme refused"
cmp -s "$WORK/www/installfile" "$target" || fail "refused redirect keeps the script"

# Endpoints that stop answering, an empty body: each fails, saying why, and
# keeps the earlier script.
: >"$WORK/www/empty"
printf '\n\n' >"$WORK/www/blank"
for case in "silent|no data received for 2 s" "partial|no data received for 2 s" \
  "empty|the script is empty" "blank|the script is empty"; do
  endpoint=${case%%|*}
  cp "$SAMPLES/installfile" "$target"
  run bounded "$prog" "http://$http/$endpoint"
  expect_status 1 "http $endpoint"
  expect_grep "	log	curl: ${red_error}couldn't download installfile${esc}\\[0m: ${case#*|}\$" "$WORK/err" "http $endpoint"
  cmp -s "$SAMPLES/installfile" "$target" || fail "http $endpoint keeps the earlier script"
  [ "$(temporaries)" -eq 0 ] || fail "http $endpoint: temporary file left behind"
done

# A port that accepts no connection within the limit: a listening socket
# whose backlog is full drops further connection attempts.
python3 -c '
import socket, sys, time
s = socket.socket(); s.bind(("127.0.0.1", 0)); s.listen(0)
fillers = []
for _ in range(4):
    c = socket.socket(); c.setblocking(False); c.connect_ex(s.getsockname()); fillers.append(c)
print(s.getsockname()[1], flush=True)
time.sleep(20)
' >"$WORK/full.port" &
servers="$servers $!"
wait_for_file "$WORK/full.port" || fail "full backlog server did not start"
sleep 0.5
run bounded "$prog" "http://127.0.0.1:$(cat "$WORK/full.port")/installfile"
expect_status 1 "http without connection"
expect_grep "	log	curl: ${red_error}couldn't download installfile${esc}\\[0m: no connection to the server within 1 s\$" "$WORK/err" \
  "connect limit"

# Ended by a signal while waiting: the temporary file goes, the earlier
# script stays, and the program ends by that signal.
for case in INT:2 TERM:15 HUP:1; do
  signal=${case%:*}
  cp "$SAMPLES/installfile" "$target"
  GSCRIPT_FETCH_STALL_LIMIT=30 env --default-signal=INT "$prog" "http://$http/silent" >/dev/null 2>&1 &
  pid=$!
  i=0
  while [ "$(temporaries)" -eq 0 ] && [ $i -lt 100 ]; do sleep 0.05; i=$((i + 1)); done
  [ "$(temporaries)" -eq 1 ] || fail "SIG$signal: no temporary file while downloading"
  kill -s "$signal" "$pid"
  STATUS=0
  wait "$pid" || STATUS=$?
  expect_status $((128 + ${case#*:})) "ended by SIG$signal"
  [ "$(temporaries)" -eq 0 ] || fail "SIG$signal: temporary file left behind"
  cmp -s "$SAMPLES/installfile" "$target" || fail "SIG$signal keeps the earlier script"
done

# --- HTTPS ------------------------------------------------------------------
if command -v openssl >/dev/null 2>&1; then
  pki="$WORK/pki"
  mkdir "$pki"
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Fetch Test CA" \
    -keyout "$pki/ca.key" -out "$pki/ca.crt" 2>/dev/null
  openssl req -newkey rsa:2048 -nodes -subj "/CN=127.0.0.1" \
    -keyout "$pki/server.key" -out "$pki/server.csr" 2>/dev/null
  printf 'subjectAltName=IP:127.0.0.1\n' >"$pki/ext"
  openssl x509 -req -in "$pki/server.csr" -CA "$pki/ca.crt" -CAkey "$pki/ca.key" -CAcreateserial \
    -days 2 -extfile "$pki/ext" -out "$pki/server.crt" 2>/dev/null
  python3 "$here/script_server.py" --root "$WORK/www" --port-file "$WORK/https.port" \
    --cert "$pki/server.crt" --key "$pki/server.key" &
  servers="$servers $!"
  wait_for_file "$WORK/https.port" || fail "HTTPS server did not start"
  https="127.0.0.1:$(cat "$WORK/https.port")"

  rm -f "$target"
  run "$prog" "https://$https/installfile"
  expect_status 1 "https with an untrusted certificate"
  [ ! -e "$target" ] || fail "nothing stored from an untrusted server"

  cp "$pki/ca.crt" /etc/ssl/certs/ca-certificates.crt
  run "$prog" "https://$https/installfile"
  expect_status 0 "https with the test CA trusted"
  cmp -s "$WORK/www/installfile" "$target" || fail "https download stored the body"
else
  echo "openssl missing: HTTPS cases not run"
fi

# --- TFTP -------------------------------------------------------------------
# A closed port never answers.
closed=$(python3 -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
run bounded "$prog" "tftp://127.0.0.1:$closed/x"
expect_status 1 "tftp closed port"
expect_grep "curl: ${red_error}couldn't download installfile${esc}\\[0m: no answer from the TFTP server within 1 s\$" "$WORK/err" \
  "tftp closed port"

tftpd=/usr/sbin/in.tftpd
if [ -x "$tftpd" ]; then
  mkdir "$WORK/tftp"
  printf 'network false\nhostname from-tftp\n' >"$WORK/tftp/installfile"
  port=$(python3 -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  "$tftpd" --listen --foreground --address "127.0.0.1:$port" --user root --secure "$WORK/tftp" &
  servers="$servers $!"
  sleep 0.3
  rm -f "$target"
  run "$prog" "tftp://127.0.0.1:$port/installfile"
  expect_status 0 "tftp download"
  cmp -s "$WORK/tftp/installfile" "$target" || fail "tftp download stored the file"
  run "$prog" "tftp://127.0.0.1:$port/missing"
  expect_status 1 "tftp missing file"
  expect_grep "curl: ${red_error}couldn't download installfile${esc}\\[0m: file not found on the TFTP server\$" "$WORK/err" \
    "tftp missing file"
  cmp -s "$WORK/tftp/installfile" "$target" || fail "failed tftp download keeps the script"
  : >"$WORK/tftp/empty"
  run "$prog" "tftp://127.0.0.1:$port/empty"
  expect_status 1 "tftp empty file"
  expect_grep "curl: ${red_error}couldn't download installfile${esc}\\[0m: the script is empty\$" "$WORK/err" "tftp empty file"
  cmp -s "$WORK/tftp/installfile" "$target" || fail "empty tftp download keeps the script"
else
  echo "in.tftpd missing: TFTP case not run"
fi

finish
