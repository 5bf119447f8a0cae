# Installation layouts for the wrapper tests; sourced after testlib.sh.
# A layout ROOT holds bin/ (copies of the three wrappers, so they relocate to
# ROOT), lib/tov/<triple>/<version>/, <triple>/bin/ (where the tools go) and
# libexec/tov/<triple>/<version>/ (where the plug-in goes).

TRIPLE=aarch64-marlow-linux-musl
VERSION=13.3.0
WORK=$(cd "$WORK" && pwd -P)

# The texts under which a wrapper in ROOT/bin finds its tools and plug-in.
target_bin() { printf '%s/bin/../lib/tov/%s/%s/../../../../%s/bin' "$1" "$TRIPLE" "$VERSION" "$TRIPLE"; }
plugin_dir() { printf '%s/bin/../libexec/tov/%s/%s' "$1" "$TRIPLE" "$VERSION"; }

# make_layout ROOT: the directories, without tools or plug-in.
make_layout() {
  mkdir -p "$1/bin" "$1/lib/tov/$TRIPLE/$VERSION" "$1/$TRIPLE/bin" "$1/libexec/tov/$TRIPLE/$VERSION"
}

# install_wrappers ROOT: copies of the built wrappers in ROOT/bin.
install_wrappers() {
  for program in tov-ar tov-nm tov-ranlib; do
    cp "$TARVEL_BIN/$program" "$1/bin/$program" || exit 1
  done
}

# add_plugin DIR: a plug-in file for the fake tools (they never load it).
add_plugin() {
  mkdir -p "$1" && : >"$1/libquarrow.so"
}

# fake_tool DIR NAME: a tool that writes its $0 and arguments, one a line,
# to $WORK/record, then exits with $FAKE_STATUS (default 0) or, with
# $FAKE_SIGNAL set, kills itself with that signal.
fake_tool() {
  mkdir -p "$1"
  cat >"$1/$2" <<SCRIPT
#!/bin/sh
printf '%s\n' "\$0" "\$@" >"$WORK/record"
if [ -n "\${FAKE_SIGNAL:-}" ]; then kill -"\$FAKE_SIGNAL" \$\$; fi
exit "\${FAKE_STATUS:-0}"
SCRIPT
  chmod 755 "$1/$2"
}

# expect_record LABEL LINE...: the last fake tool run got exactly these lines.
expect_record() {
  label=$1
  shift
  if [ ! -f "$WORK/record" ]; then
    CHECKS=$((CHECKS + 1))
    fail "$label: the tool was not run (stderr: $(head -c 400 "$WORK/err"))"
    return
  fi
  expect_file_text "$WORK/record" "$(printf '%s\\n' "$@")" "$label"
  rm -f "$WORK/record"
}

# expect_not_run LABEL
expect_not_run() {
  CHECKS=$((CHECKS + 1))
  [ ! -f "$WORK/record" ] || fail "$1: the tool was run: $(cat "$WORK/record")"
  rm -f "$WORK/record"
}
