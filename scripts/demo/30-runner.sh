#!/bin/sh
# The runner carries out the sample installation with the real executor (and
# the stand-in script library) on a private X server, and a screenshot of
# its finished page is written to the build directory.
set -eu
build=$1
top=$(cd "$(dirname "$0")/../.." && pwd)

if [ -z "${DEMO_INSIDE:-}" ]; then
  command -v xvfb-run >/dev/null 2>&1 || { echo "(xvfb-run missing: runner demo skipped)"; exit 0; }
  status=0
  DEMO_INSIDE=1 "$top/tests/lib/private-mounts" --tmpfs /etc/galdren --tmpfs /var/log/galdren -- \
    xvfb-run -a -s "-screen 0 800x600x24 -nolisten tcp" sh "$0" "$build" || status=$?
  [ "$status" -ne 77 ] || { echo "(runner demo needs root for a private mount namespace; skipped)"; exit 0; }
  exit "$status"
fi

cp "$top/samples/installer/installfile" /etc/galdren/installfile
PATH="$build/bin:$PATH" "$build/bin/galdren-run-qt5" &
runner=$!
# The executor is quick; the finished page follows five seconds after it ends.
sleep 7
shot="$build/runner-finished.png"
if command -v import >/dev/null 2>&1; then
  import -window root "$shot" && echo "screenshot of the finished page: $shot"
fi
kill "$runner" 2>/dev/null || true
wait "$runner" 2>/dev/null || true
echo "executor log (/var/log/galdren/executor.log), last lines:"
tail -n 3 /var/log/galdren/executor.log
