#!/bin/sh
# install as an unprivileged user, and how default ACLs reach what it
# creates. Needs root to switch users; skipped otherwise.
. "$TARVEL_TESTLIB/testlib.sh"
I="$TARVEL_BIN/install"
[ "$(id -u)" -eq 0 ] || { echo "skipped: needs root to switch users" >&2; exit 77; }
command -v setpriv >/dev/null 2>&1 || { echo "skipped: setpriv missing" >&2; exit 77; }
chmod 755 "$WORK"
U="$WORK/user"
mkdir "$U" && chown 65534:65534 "$U" && cd "$U" || exit 1

as_user() {
  run setpriv --reuid=65534 --regid=65534 --clear-groups "$@"
}

printf 'data\n' >src && chown 65534:65534 src

as_user "$I" src plain
expect_status 0 "unprivileged copy"
CHECKS=$((CHECKS + 1))
[ "$(stat -c %u:%g:%a plain)" = "65534:65534:755" ] || fail "unprivileged copy: $(stat -c %u:%g:%a plain)"

as_user "$I" -o 0 -g 0 src owned
expect_status 1 "-o 0 unprivileged"
expect_file_text "$WORK/err" "install: cannot change ownership of 'owned': Operation not permitted\n" "-o 0 message"
CHECKS=$((CHECKS + 1))
[ "$(stat -c %a owned)" = 600 ] || fail "mode set after a failed owner change: $(stat -c %a owned)"

as_user "$I" -g 65534 -m 640 src grouped
expect_status 0 "own group"
CHECKS=$((CHECKS + 1))
[ "$(stat -c %g:%a grouped)" = "65534:640" ] || fail "own group: $(stat -c %g:%a grouped)"

mkdir "$WORK/locked" && chmod 755 "$WORK/locked"
as_user "$I" src "$WORK/locked/x"
expect_status 1 "unwritable directory"
expect_file_text "$WORK/err" "install: cannot create regular file '$WORK/locked/x': Permission denied\n" "unwritable directory message"

printf 'root owned\n' >"$WORK/locked/existing"
as_user "$I" -b src "$WORK/locked/existing"
expect_status 1 "backup in an unwritable directory"
expect_file_text "$WORK/err" "install: cannot backup '$WORK/locked/existing': Permission denied\n" "backup failure message"

as_user "$I" -d "$WORK/locked/a/b"
expect_status 1 "-d in an unwritable directory"
expect_file_text "$WORK/err" "install: cannot create directory '$WORK/locked/a': Permission denied\n" "-d unwritable message"

as_user "$I" -d -m 0700 -o 65534 mine/sub
expect_status 0 "-d -o self"
CHECKS=$((CHECKS + 1))
[ "$(stat -c %u:%a mine/sub)" = "65534:700" ] || fail "-d -o self: $(stat -c %u:%a mine/sub)"

as_user "$I" -p src kept
expect_status 0 "-p unprivileged"

printf 'root file\n' >rootfile && chmod 644 rootfile
as_user "$I" -b src rootfile
expect_status 0 "replace a root file in an own directory"
CHECKS=$((CHECKS + 1))
[ "$(stat -c %u rootfile~)" = 0 ] && [ "$(stat -c %u rootfile)" = 65534 ] || fail "backup of a root file"

# A strip program that puts a link to a root-owned file in the place of
# the copy: its times cannot be set, and the file fails.
printf 'shared\n' >"$WORK/shared" && chmod 666 "$WORK/shared"
printf '#!/bin/sh\nrm -f "$1" && ln "$SWAP_TARGET" "$1"\n' >"$WORK/relink" && chmod 755 "$WORK/relink"
SWAP_TARGET=$WORK/shared as_user "$I" -p -s --strip-program="$WORK/relink" src relinked
expect_status 1 "times of a foreign file"
expect_file_text "$WORK/err" "install: cannot set timestamps for 'relinked': Operation not permitted\n" "timestamp failure message"
CHECKS=$((CHECKS + 1))
[ "$(stat -c %a "$WORK/shared")" = 666 ] || fail "mode set after the failed timestamps"

# A failed strip whose destination cannot be removed ends the program:
# the next source is not installed.
printf '#!/bin/sh\nchmod 555 "$(dirname "$1")"\nexit 1\n' >"$WORK/lockdir" && chmod 755 "$WORK/lockdir"
printf 'next\n' >next && chown 65534 next
mkdir locking && chown 65534 locking
as_user "$I" -s --strip-program="$WORK/lockdir" -t locking src next
expect_status 1 "destination of a failed strip cannot be removed"
expect_file_text "$WORK/err" "install: strip process terminated abnormally\ninstall: cannot unlink 'locking/src': Permission denied\n" "cannot unlink message"
CHECKS=$((CHECKS + 1))
[ ! -e locking/next ] || fail "a source after the fatal unlink failure was installed"

# A failure after the backup was made puts the backup back.
printf 'secret\n' >unreadable && chmod 0 unreadable
printf 'before\n' >restored && chown 65534 restored
as_user "$I" -v -b unreadable restored
expect_status 1 "unreadable source"
expect_file_text "$WORK/out" "'unreadable' -> 'restored' (backup: 'restored~')\n'restored~' -> 'restored' (unbackup)\n" "unbackup lines"
expect_file_text "$WORK/err" "install: cannot open 'unreadable' for reading: Permission denied\n" "unreadable source message"
CHECKS=$((CHECKS + 1))
[ "$(cat restored)" = before ] && [ ! -e restored~ ] || fail "backup not put back"

# A starting directory the user cannot search: the relative name is
# handled by a worker process (and fails), the absolute one by the program.
mkdir "$WORK/closed" && chown 65534 "$WORK/closed"
run setpriv --reuid=65534 --regid=65534 --clear-groups sh -c "cd '$WORK/closed' && chmod 0 . && exec '$I' -d -v rel '$U/absolute'"
chmod 755 "$WORK/closed"
expect_status 1 "-d from an unsearchable directory"
expect_file_text "$WORK/err" "install: cannot change permissions of 'rel': Permission denied\n" "worker message"
expect_file_text "$WORK/out" "$I: creating directory '$U/absolute'\n" "absolute name made by the parent"

# --- default ACLs ---------------------------------------------------------
cd "$WORK" || exit 1
mkdir acl && chmod 755 acl
if setfacl -d -m u:65534:rwx acl 2>/dev/null; then
  printf 'x\n' >acl-src
  run "$I" -m 644 acl-src acl/file
  expect_status 0 "file into a default-ACL directory"
  CHECKS=$((CHECKS + 1))
  getfacl -c -n -p acl/file 2>/dev/null | grep -q '^user:65534:' && fail "file inherited the default ACL"
  CHECKS=$((CHECKS + 1))
  [ "$(stat -c %a acl/file)" = 644 ] || fail "file mode under a default ACL: $(stat -c %a acl/file)"
  run "$I" -d -m 750 acl/newdir
  expect_status 0 "directory in a default-ACL directory"
  CHECKS=$((CHECKS + 1))
  getfacl -c -n -p acl/newdir 2>/dev/null | grep -q '^default:user:65534:rwx' || fail "new directory lost the inherited default ACL"
  CHECKS=$((CHECKS + 1))
  getfacl -c -n -p acl/newdir 2>/dev/null | grep -q '^user:65534:' || fail "new directory did not inherit the access entries"
  run "$I" -D acl-src acl/lead/file
  CHECKS=$((CHECKS + 1))
  getfacl -c -n -p acl/lead 2>/dev/null | grep -q '^default:user:65534:rwx' || fail "-D directory did not inherit"
else
  echo "note: no ACLs on $WORK; default-ACL cases not run" >&2
fi
finish
