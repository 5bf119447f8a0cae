#!/bin/sh
# The installation wizard on a virtual X server: starts galdren-qt5, waits for
# its window and writes a screenshot to the build directory. The disks it
# shows come from the sample machine in samples/wizard/machine.
set -eu
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")/../.." && pwd)
wizard="$build/bin/galdren-qt5"
shot="$build/wizard-screenshot.png"

echo "\$ galdren-qt5 --version"
env -u DISPLAY "$wizard" --version

if ! command -v xvfb-run >/dev/null || ! command -v import >/dev/null; then
  echo "xvfb-run or ImageMagick's import is missing; no screenshot" >&2
  exit 0
fi

runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
PLATTOR_ROOT="$here/samples/wizard/machine" XDG_RUNTIME_DIR="$runtime" \
xvfb-run -a -s "-screen 0 800x600x24" sh -c '
  "$1" & wizard=$!
  for _ in $(seq 50); do
    xwininfo -root -tree 2>/dev/null | grep -q "Tarvel Linux System Installation" && break
    sleep 0.2
  done
  sleep 1
  import -window root "$2"
  kill "$wizard"
  wait "$wizard" 2>/dev/null || true
' sh "$wizard" "$shot"
echo "screenshot of the wizard: $shot"
