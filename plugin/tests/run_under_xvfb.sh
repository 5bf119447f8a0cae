#!/bin/sh
# Runs a program on a private X server (Xvfb), or skips when none can start.
command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run missing: skipped"; exit 77; }
exec xvfb-run -a -s "-screen 0 640x480x24 -nolisten tcp" "$@"
