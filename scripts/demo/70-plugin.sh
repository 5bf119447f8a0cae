#!/bin/sh
# The plug-in embedded by a tiny browser on a private X server: the document
# is read, the Start button pressed, the start request handed to the browser.
set -eu
build=$1
top=$(cd "$(dirname "$0")/../.." && pwd)
command -v xvfb-run >/dev/null 2>&1 || { echo "(xvfb-run missing: plug-in demo skipped)"; exit 0; }
XVO_PLUGIN="$build/lib/xvo-plugin.so" xvfb-run -a -s "-screen 0 640x480x24 -nolisten tcp" \
  "$build/bin/xvo-demo-browser" "$top/samples/plugin/calendar.xvo" 0.5
