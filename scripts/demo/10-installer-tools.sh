#!/bin/sh
# The installer tools' main road: fetch a script from a local path and from a
# local HTTP server, then run the executor on it and show its records.
# Runs in a private mount namespace so the host's /etc/galdren is untouched.
set -eu
build=$1
top=$(cd "$(dirname "$0")/../.." && pwd)

if [ -z "${DEMO_INSIDE:-}" ]; then
  status=0
  DEMO_INSIDE=1 "$top/tests/lib/private-mounts" --tmpfs /etc/galdren -- sh "$0" "$build" || status=$?
  if [ "$status" -eq 77 ]; then
    echo "(installer tools demo needs root for a private mount namespace; skipped)"
    exit 0
  fi
  exit "$status"
fi

bin="$build/bin"
work=$(mktemp -d)
server=""
trap '[ -z "$server" ] || kill "$server" 2>/dev/null; rm -rf "$work"' EXIT

echo "\$ gscript-fetch samples/installer/installfile"
"$bin/gscript-fetch" "$top/samples/installer/installfile"
echo "(exit status $?; $(wc -l </etc/galdren/installfile) lines at /etc/galdren/installfile)"

mkdir "$work/www"
cp "$top/samples/installer/installfile" "$work/www/installfile"
python3 "$top/installer/tools/tests/script_server.py" --root "$work/www" --port-file "$work/port" &
server=$!
while [ ! -s "$work/port" ]; do sleep 0.1; done
url="http://127.0.0.1:$(cat "$work/port")/installfile"
rm /etc/galdren/installfile

echo
echo "\$ gscript-fetch $url"
"$bin/gscript-fetch" "$url"
echo "(exit status $?)"

echo
echo "\$ gscript-executor    # records on standard error, shown here"
status=0
"$bin/gscript-executor" 2>&1 || status=$?
echo "(exit status $status)"
