#!/bin/sh
# The copy paths on the file systems where they apply, in a private mount
# namespace: tmpfs (holes, range copy), ramfs (no extended attributes or
# ACLs), and a loop-mounted btrfs or XFS image (cloning) when possible.
if [ "${FS_TEST_INSIDE:-}" != 1 ]; then
  FS_TEST_INSIDE=1 FS_TEST_ROOT=/run/tarvel-install-fs-test exec "$TARVEL_TESTLIB/private-mounts" \
    --tmpfs /run/tarvel-install-fs-test -- sh "$0" "$@"
fi
. "$TARVEL_TESTLIB/testlib.sh"
I="$TARVEL_BIN/install"
D="$TARVEL_BUILD_DIR/tests/copy-driver"
R=$FS_TEST_ROOT
check() {
  CHECKS=$((CHECKS + 1))
  eval "$1" || fail "$2"
}
blocks() { stat -c %b "$1"; }

# --- tmpfs: holes and range copy ------------------------------------------
T=$R/tmpfs
mkdir -p "$T" && cd "$T" || exit 1
truncate -s 1M sparse && printf 'tail data' | dd of=sparse bs=1 seek=1044480 conv=notrunc 2>/dev/null
run "$I" --debug sparse sparse.copy
expect_status 0 "sparse copy"
expect_file_text "$WORK/out" "'sparse' -> 'sparse.copy'\ncopy offload: yes, reflink: unsupported, sparse detection: SEEK_HOLE\n" "sparse summary"
check 'cmp -s sparse sparse.copy' "sparse copy content"
check '[ "$(blocks sparse.copy)" -le 16 ] && [ "$(stat -c %s sparse.copy)" = 1048576 ]' "hole kept: $(blocks sparse.copy) blocks"
truncate -s 1M hole
run "$I" --debug hole hole.copy
check '[ "$(blocks hole.copy)" = 0 ] && [ "$(stat -c %s hole.copy)" = 1048576 ]' "all-hole source: $(blocks hole.copy) blocks"
: >empty
run "$I" --debug empty empty.copy
expect_file_text "$WORK/out" "'empty' -> 'empty.copy'\ncopy offload: unknown, reflink: unsupported, sparse detection: no\n" "empty source summary"
head -c 4096 /dev/urandom >small
run "$I" --debug small small.copy
expect_file_text "$WORK/out" "'small' -> 'small.copy'\ncopy offload: yes, reflink: unsupported, sparse detection: no\n" "plain summary"
check 'cmp -s small small.copy' "plain copy content"
# Zeros written out become holes only when asked for.
head -c 65536 /dev/zero >zeros && printf end >>zeros
run "$D" --sparse=always --debug zeros zeros.always
expect_file_text "$WORK/out" "'zeros' -> 'zeros.always'\ncopy offload: avoided, reflink: unsupported, sparse detection: zeros\n" "zero detection summary"
check 'cmp -s zeros zeros.always && [ "$(blocks zeros.always)" -lt "$(blocks zeros)" ]' "zeros turned into holes"
run "$D" --sparse=never --reflink=never sparse sparse.never
check 'cmp -s sparse sparse.never && [ "$(blocks sparse.never)" -ge 2048 ]' "sparse=never writes the zeros"
run "$D" --sparse=always --debug sparse sparse.always
expect_grep "sparse detection: SEEK_HOLE \+ zeros" "$WORK/out" "seek and zeros"
check 'cmp -s sparse sparse.always' "sparse=always content"

# --- ramfs: no extended attributes, no ACLs -------------------------------
M=$R/ramfs
mkdir -p "$M"
if mount -t ramfs ramfs "$M" 2>/dev/null; then
  cd "$M" || exit 1
  printf data >f
  run "$I" -m 640 f g
  expect_status 0 "install on ramfs"
  check '[ "$(stat -c %a g)" = 640 ]' "mode without ACL support"
  run "$I" -d -m 2750 a/b
  check '[ "$(stat -c %a a/b)" = 2750 ]' "-d mode on ramfs"
  run "$D" --keep-xattrs --keep-mode g h
  expect_status 0 "xattrs to a file system without them"
  expect_file_text "$WORK/err" "" "no message for unsupported attributes"
  # A move between two file systems falls back to a copy, unless told not to.
  printf moved >"$T/mvsrc"
  run "$D" --move --verbose "$T/mvsrc" "$M/mvdst"
  expect_status 0 "move across file systems"
  expect_file_text "$WORK/out" "copied '$T/mvsrc' -> '$M/mvdst'\n" "move fallback line"
  check '[ "$(cat "$M/mvdst")" = moved ]' "moved content"
  run "$D" --move --no-copy-fallback "$T/mvsrc" "$M/mvdst2"
  expect_status 1 "move without copy fallback"
  expect_file_text "$WORK/err" "copy-driver: cannot move '$T/mvsrc' to '$M/mvdst2': Invalid cross-device link\n" "no-fallback message"
  check '[ ! -e "$M/mvdst2" ]' "nothing copied without the fallback"
  cp "$T/small" "$M/withattr" 2>/dev/null
  if setfattr -n user.test -v 1 "$T/small" 2>/dev/null; then
    run "$D" --xattrs-required "$T/small" req
    expect_status 1 "required xattrs on ramfs"
    expect_grep "req" "$WORK/err" "required xattr failure reported"
    run "$D" --keep-xattrs "$T/small" "$T/xattr.copy"
    check '[ "$(getfattr --only-values -n user.test "$T/xattr.copy" 2>/dev/null)" = 1 ]' "xattr copied on tmpfs"
  fi
else
  echo "note: ramfs cannot be mounted here; its cases are skipped" >&2
fi

# --- a full file system: no partial copy under the destination's name -----
F=$R/full
mkdir -p "$F" && mount -t tmpfs -o size=1m full "$F" || exit 1
head -c 2500000 /dev/urandom >"$T/big"
head -c 500000 /dev/urandom >"$T/old"
for backup in "" -b; do
  cp "$T/old" "$F/dst"
  run "$I" $backup -m 644 "$T/big" "$F/dst"
  expect_status 1 "install${backup:+ $backup} onto a full file system"
  expect_grep "^install: .*'$F/dst': No space left on device$" "$WORK/err" "full file system message${backup:+ with $backup}"
  if [ -n "$backup" ]; then
    check '[ "$(ls -A "$F")" = dst ] && cmp -s "$T/old" "$F/dst"' "-b: the old file is back, alone: $(ls -A "$F")"
  else
    check '[ -z "$(ls -A "$F")" ]' "nothing left after the failed copy: $(ls -A "$F")"
  fi
  rm -f "$F"/* "$F"/.[!.]*
done
umount "$F"

# --- -C on an identical destination changes nothing, even read-only --------
O=$R/readonly
mkdir -p "$O" && mount -t tmpfs readonly "$O" || exit 1
printf same >"$T/same"
run "$I" -m 644 "$T/same" "$O/dst"
changed=$(stat -c %z "$O/dst")
run "$I" -C -m 644 "$T/same" "$O/dst"
expect_status 0 "-C on an identical file"
check '[ "$(stat -c %z "$O/dst")" = "$changed" ]' "-C left the change time alone"
mount -o remount,ro "$O"
run "$I" -C -m 644 "$T/same" "$O/dst"
expect_status 0 "-C on a read-only file system"
expect_file_text "$WORK/err" "" "-C on a read-only file system: no message"
run "$I" -C -m 600 "$T/same" "$O/dst"
expect_status 1 "-C with another mode on a read-only file system"
umount "$O"

# --- cloning on a loop-mounted btrfs or XFS image --------------------------
C=$R/clone
mkdir -p "$C"
mounted=
if command -v mkfs.btrfs >/dev/null 2>&1 && truncate -s 160M "$R/btrfs.img" \
   && mkfs.btrfs -q "$R/btrfs.img" >/dev/null 2>&1 && mount -o loop "$R/btrfs.img" "$C" 2>/dev/null; then
  mounted=btrfs
elif command -v mkfs.xfs >/dev/null 2>&1 && truncate -s 300M "$R/xfs.img" \
   && mkfs.xfs -q "$R/xfs.img" >/dev/null 2>&1 && mount -o loop "$R/xfs.img" "$C" 2>/dev/null; then
  mounted=xfs
fi
if [ -n "$mounted" ]; then
  cd "$C" || exit 1
  head -c 200000 /dev/urandom >src
  run "$I" --debug src cloned
  expect_file_text "$WORK/out" "'src' -> 'cloned'\ncopy offload: unknown, reflink: yes, sparse detection: unknown\n" "clone summary on $mounted"
  check 'cmp -s src cloned' "cloned content"
  run "$D" --reflink=always src always
  expect_status 0 "reflink=always on $mounted"
  run "$D" --reflink=never --debug src never
  expect_file_text "$WORK/out" "'src' -> 'never'\ncopy offload: avoided, reflink: no, sparse detection: no\n" "no clone on $mounted"
  cd / && umount "$C"
else
  echo "note: no loop-mounted btrfs or XFS image possible here; cloning is not tested" >&2
fi
finish
