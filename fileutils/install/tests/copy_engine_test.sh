#!/bin/sh
# Copy-engine modes that install never selects, through the test driver.
. "$TARVEL_TESTLIB/testlib.sh"
D="$TARVEL_BUILD_DIR/tests/copy-driver"
cd "$WORK" || exit 1

cd_ok() {
  label=$1; shift
  run "$D" "$@"
  expect_status 0 "$label"
}
cd_err() {
  want=$1; message=$2; shift 2
  run "$D" "$@"
  expect_status "$want" "$message"
  expect_file_text "$WORK/err" "$message" "message of: $*"
}
check() {
  CHECKS=$((CHECKS + 1))
  eval "$1" || fail "$2"
}

printf 'one\n' >f
mkdir -p tree/sub
printf a >tree/a
printf b >tree/sub/b
ln -s a tree/link
mkfifo tree/fifo
ln tree/a tree/a-hard

# Recursive copies: every type, links kept as links, fifo recreated.
cd_err 1 "copy-driver: -r not specified; omitting directory 'tree'\n" tree copy
cd_ok "recursive" --recurse --follow=never --keep-links tree copy
check '[ -d copy/sub ] && [ "$(cat copy/sub/b)" = b ]' "recursive: nested file"
check '[ -L copy/link ] && [ "$(readlink copy/link)" = a ]' "recursive: link kept"
check '[ -p copy/fifo ]' "recursive: fifo"
check '[ "$(stat -c %i copy/a)" = "$(stat -c %i copy/a-hard)" ]' "hard links among sources kept"
cd_ok "recursive verbose" --recurse --verbose tree copy2
expect_grep "^'tree' -> 'copy2'$" "$WORK/out" "directory line"
expect_grep "^'tree/sub/b' -> 'copy2/sub/b'$" "$WORK/out" "nested line"
cd_err 1 "copy-driver: cannot copy a directory, 'tree', into itself, 'tree/sub/tree'\n" --recurse tree tree/sub/tree
rm -rf tree/sub/tree
cd_err 1 "copy-driver: cannot overwrite non-directory 'f' with directory 'tree'\n" --recurse tree f
mkdir -p loop/s && ln -s .. loop/s/up
cd_err 1 "copy-driver: cannot copy cyclic symbolic link 'loop/s/up'\n" --recurse --follow=always loop loopcopy
mkdir twice
cd_err 0 "copy-driver: warning: source directory 'tree' specified more than once\n" --recurse tree tree twice
check '[ -f twice/tree/a ]' "the directory was copied once"

# A destination symbolic link made by this run is not written through.
mkdir lk1 lk2 lkd
ln -s target lk1/x
printf data >lk2/x
cd_err 1 "copy-driver: will not copy 'lk2/x' through just-created symlink 'lkd/x'\n" --follow=never lk1/x lk2/x lkd
check '[ ! -e lkd/target ]' "nothing written through the new link"

# Hard and symbolic links instead of copies.
cd_ok "hard link" --hard-link f hard
check '[ "$(stat -c %i f)" = "$(stat -c %i hard)" ]' "hard link made"
cd_ok "hard link onto itself" --hard-link f hard
cd_ok "symbolic link" --symbolic-link f soft
check '[ "$(readlink soft)" = f ]' "symbolic link made"
mkdir sl
cd_err 1 "copy-driver: 'sl/x': can make relative symbolic links only in current directory\n" --symbolic-link f sl/x
cd_ok "absolute symbolic link elsewhere" --symbolic-link "$WORK/f" sl/x

# Existing destinations: refuse, skip, replace, only if newer.
printf 'old\n' >dst
cd_err 1 "copy-driver: not replacing 'dst'\n" --no-clobber f dst
check '[ "$(cat dst)" = old ]' "no-clobber kept the file"
cd_ok "skip" --skip f dst
check '[ "$(cat dst)" = old ]' "skip kept the file"
touch -d 2030-01-01 dst
cd_ok "only if newer" --only-if-newer --debug f dst
expect_file_text "$WORK/out" "skipped 'dst'\n" "newer destination skipped"
touch -d 2000-01-01 dst
cd_ok "older destination replaced" --only-if-newer f dst
check '[ "$(cat dst)" = one ]' "older destination replaced"
cd_ok "keep mode and times" --keep-mode --keep-times f kept
check '[ "$(stat -c %a:%Y f)" = "$(stat -c %a:%Y kept)" ]' "mode and times kept"
if setfacl -m u:65534:r f 2>/dev/null; then
  cd_ok "ACL kept with the mode" --keep-mode f acl-kept
  check 'getfacl -c -n acl-kept 2>/dev/null | grep -q "^user:65534:r--"' "ACL entry copied"
  cd_ok "ACL not kept without" f acl-plain
  check '! getfacl -c -n acl-plain 2>/dev/null | grep -q "^user:65534:"' "ACL entry copied without --keep-mode"
  setfacl -b f
fi
chmod 4711 f
cd_ok "forced mode" --force-mode 640 f forced
check '[ "$(stat -c %a forced)" = 640 ]' "forced mode"
cd_ok "source mode" f srcmode
check '[ "$(stat -c %a srcmode)" = 4711 ]' "source mode given"
chmod 644 f
if [ "$(id -u)" -eq 0 ]; then
  chown 4242:4343 f
  cd_ok "keep owner" --keep-owner f owned
  check '[ "$(stat -c %u:%g owned)" = 4242:4343 ]' "owner kept"
  chown 0:0 f
fi
cd_ok "no data" --no-data f empty
check '[ ! -s empty ]' "no data copied"
mkdir seen
cd_ok "seen twice" --seen-sources f f seen
expect_file_text "$WORK/err" "copy-driver: warning: source file 'f' specified more than once\n" "seen twice warning"

# The question before replacing, answered from standard input.
printf 'kept\n' >asked
printf 'n\n' | "$D" --ask f asked >"$WORK/out" 2>"$WORK/err"
expect_file_text "$WORK/err" "copy-driver: overwrite 'asked'? " "question text"
check '[ "$(cat asked)" = kept ]' "answer no keeps the file"
printf 'y\n' | "$D" --ask f asked >"$WORK/out" 2>"$WORK/err"
check '[ "$(cat asked)" = one ]' "answer yes replaces the file"

# Dangling destination links.
ln -s nowhere dangle
cd_err 1 "copy-driver: not writing through dangling symlink 'dangle'\n" f dangle
cd_ok "through dangling" --write-through-dangling f dangle
check '[ -L dangle ] && [ "$(cat nowhere)" = one ]' "written through the link"

# Backups and their undoing.
printf 'prev\n' >bk
cd_ok "backup" --backup=simple --verbose f bk
expect_file_text "$WORK/out" "'f' -> 'bk' (backup: 'bk~')\n" "backup line"

# Moving.
printf m >mv1
cd_ok "move" --move --verbose mv1 mv2
expect_file_text "$WORK/out" "renamed 'mv1' -> 'mv2'\n" "move line"
check '[ ! -e mv1 ] && [ "$(cat mv2)" = m ]' "moved"
mkdir mvdir
cd_err 1 "copy-driver: cannot move 'mvdir' to a subdirectory of itself, 'mvdir/in'\n" --move --recurse mvdir mvdir/in
printf n >mv3
cd_err 1 "copy-driver: not replacing 'mv2'\n" --move --no-clobber mv3 mv2

# Special files and links that an unprivileged user cannot create.
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null 2>&1; then
  chmod 755 "$WORK"
  mkdir user user/ro && chown 65534 user && chmod 555 user/ro
  mkfifo pipe
  for c in "/dev/null user/nul special file" "pipe user/ro/pipe fifo" "tree/link user/ro/link symbolic link"; do
    set -- $c
    src=$1 dst=$2; shift 2
    run setpriv --reuid=65534 --regid=65534 --clear-groups "$D" --follow=never "$src" "$WORK/$dst"
    expect_status 1 "unprivileged $*"
    expect_grep "^copy-driver: cannot create $* '$WORK/$dst': (Operation not permitted|Permission denied)$" "$WORK/err" "unprivileged $*"
  done
  # Keeping the owner of another user's file fails quietly, and the copy
  # loses its set-user-ID bit.
  printf x >suid && chmod 4755 suid
  run setpriv --reuid=65534 --regid=65534 --clear-groups "$D" --keep-owner --keep-mode suid "$WORK/user/suid"
  expect_status 0 "unprivileged keep owner"
  expect_file_text "$WORK/err" "" "no message for an owner that cannot be kept"
  check '[ "$(stat -c %a:%u user/suid)" = 755:65534 ]' "set-user-ID bit dropped: $(stat -c %a:%u user/suid)"
fi

# Clones that the file system cannot make.
cd_err 1 "copy-driver: failed to clone 'clone' from 'f': Operation not supported\n" --reflink=always f clone
check '[ ! -e clone ]' "failed clone removed the new file"
cd_ok "never clone" --reflink=never --debug f noclone
expect_file_text "$WORK/out" "'f' -> 'noclone'\ncopy offload: avoided, reflink: no, sparse detection: no\n" "debug without clone or range copy"
finish
