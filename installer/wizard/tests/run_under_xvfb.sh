#!/bin/sh
# run_under_xvfb.sh WIDTHxHEIGHT PROGRAM [ARG...]: runs PROGRAM on a private
# X server of that size, without a window manager; skips (77) when no X
# server can be started.
size=$1
shift
command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run missing: skipped"; exit 77; }
command -v Xvfb >/dev/null 2>&1 || { echo "Xvfb missing: skipped"; exit 77; }
# No GL: the windows need none, and the software driver's state outlives it.
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
exec xvfb-run -a -s "-screen 0 ${size}x24 -nolisten tcp" "$@"
