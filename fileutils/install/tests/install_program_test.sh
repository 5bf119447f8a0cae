#!/bin/sh
# The install program on real files as root: operand forms, directories,
# backups, modes, owners, timestamps, stripping, comparing, messages.
. "$TARVEL_TESTLIB/testlib.sh"
I="$TARVEL_BIN/install"
cd "$WORK" || exit 1

# ok LABEL ARGS...: install succeeds.
ok() {
  label=$1; shift
  run "$I" "$@"
  expect_status 0 "$label"
}

# err STATUS MESSAGE ARGS...: install fails with exactly this message
# (printf-interpreted) on standard error.
err() {
  want=$1; message=$2; shift 2
  run "$I" "$@"
  expect_status "$want" "$message"
  expect_file_text "$WORK/err" "$message" "message of: $*"
}

mode_of() { stat -c %a "$1"; }
owner_of() { stat -c %u:%g "$1"; }
expect_mode() {
  CHECKS=$((CHECKS + 1))
  [ "$(mode_of "$1")" = "$2" ] || fail "$3: mode of $1 is $(mode_of "$1"), expected $2"
}
expect_same() {
  CHECKS=$((CHECKS + 1))
  cmp -s "$1" "$2" || fail "$3: $1 and $2 differ"
}
expect_exists() {
  CHECKS=$((CHECKS + 1))
  [ -e "$1" ] || [ -L "$1" ] || fail "$2: $1 does not exist"
}
expect_missing() {
  CHECKS=$((CHECKS + 1))
  [ ! -e "$1" ] && [ ! -L "$1" ] || fail "$2: $1 exists"
}
TRY="Try '$I --help' for more information.\n"

printf 'source data\n' >src
printf 'other data\n' >other
mkdir dir

# --- help and version ---------------------------------------------------
ok help --help
expect_grep "^Usage: $I \[OPTION\]\.\.\. \[-T\] SOURCE DEST$" "$WORK/out" "usage line"
expect_grep "^  or:  $I \[OPTION\]\.\.\. -d DIRECTORY\.\.\.$" "$WORK/out" "fourth form"
expect_grep "^      --debug         explain how a file is copied\.  Implies -v$" "$WORK/out" "debug line"
expect_grep "^  simple, never   always make simple backups$" "$WORK/out" "methods"
expect_grep "^VAM trindle online help: <" "$WORK/out" "trailer"
expect_grep "^or available locally via: info '\(trindle\) install invocation'$" "$WORK/out" "info node"
CHECKS=$((CHECKS + 1))
[ "$(grep -c . "$WORK/out")" -ge 40 ] || fail "help text is short"
# The whole text, byte for byte.
sed "s|@PROGRAM@|$I|g" "$TARVEL_SOURCE_DIR/fileutils/install/tests/help.txt" >"$WORK/help.expected"
CHECKS=$((CHECKS + 1))
cmp -s "$WORK/out" "$WORK/help.expected" || fail "help text differs: $(diff "$WORK/help.expected" "$WORK/out" | head -10)"
ok version --version
expect_grep '^install \(VAM trindle\) 9\.4$' "$WORK/out" "version line"
expect_grep '^Written by ' "$WORK/out" "author line"

# --- operand forms ------------------------------------------------------
ok "file to file" src dst
expect_same src dst "file to file"
expect_mode dst 755 "default mode"
ok "into a directory" src other dir
expect_same src dir/src "first into dir"
expect_same other dir/other "second into dir"
rm -f dir/*
ok "-t" -t dir src other
expect_same other dir/other "-t copy"
ok "two operands, existing directory" other dir
expect_same other dir/other "into existing dir"
err 1 "install: cannot overwrite directory 'dir' with non-directory\n" -T src dir
ok "-T onto a file" -T other dst
expect_same other dst "-T copy"
err 1 "install: missing file operand\n$TRY"
err 1 "install: missing destination file operand after 'src'\n$TRY" src
err 1 "install: missing file operand\n$TRY" -t dir
err 1 "install: extra operand 'c'\n$TRY" -T a b c
err 1 "install: extra operand 'c'\n$TRY" -d -T a b c
err 1 "install: target 'nowhere': No such file or directory\n" src other nowhere
err 1 "install: target 'dst': Not a directory\n" src other dst
err 1 "install: multiple target directories specified\n" -t dir -t dir src
err 1 "install: cannot combine --target-directory (-t) and --no-target-directory (-T)\n" -T -t dir src
err 1 "install: failed to access 'missing': No such file or directory\n" -t missing src
err 1 "install: the strip option may not be used when installing a directory\n" -d -s x
err 1 "install: target directory not allowed when installing a directory\n" -d -t dir x
err 1 "install: omitting directory 'dir'\n" dir dir2
err 1 "install: cannot create regular file 'newdir/': Not a directory\n" src newdir/
err 1 "install: cannot stat 'nope': No such file or directory\n" nope dst
err 1 "install: 'src' and 'src' are the same file\n" src src
ln src hardsrc
err 1 "install: 'hardsrc' and 'src' are the same file\n" hardsrc src
ln -s src linksrc
err 1 "install: 'linksrc' and 'src' are the same file\n" linksrc src
ln -s src linkdst
ok "onto a link to the source" src linkdst
CHECKS=$((CHECKS + 1))
[ -f linkdst ] && [ ! -L linkdst ] || fail "link destination not replaced by a file"
err 1 "$I: invalid option -- 'q'\n$TRY" -q src dst
err 1 "$I: unrecognized option '--bogus'\n$TRY" --bogus src dst
err 1 "$I: option '--mode' requires an argument\n$TRY" src dst --mode

# Options after operands count only without POSIXLY_CORRECT.
ok "permuted option" src late -v
expect_file_text "$WORK/out" "'src' -> 'late'\n" "option after the operands"
POSIXLY_CORRECT=1 run "$I" src late -v
expect_status 1 "POSIXLY_CORRECT"
expect_file_text "$WORK/err" "install: target '-v': No such file or directory\n" "POSIXLY_CORRECT operands"

# Names are quoted for the shell.
printf x >"we ird"
err 1 "install: cannot stat \"n'o\": No such file or directory\n" "n'o" dst
err 1 "install: cannot stat 'a'\\\\''\"b': No such file or directory\n" "a'\"b" dst
ok "blank in name" "we ird" dir
expect_exists "dir/we ird" "blank in name"

# A destination that is a symbolic link elsewhere: the link is replaced.
printf 'victim\n' >victim
ln -s victim elsewhere
ok "over a foreign link" src elsewhere
CHECKS=$((CHECKS + 1))
[ ! -L elsewhere ] && [ "$(cat victim)" = victim ] || fail "foreign link: target touched or link kept"

# --- -v messages ----------------------------------------------------------
ok "-v new" -v src v1
expect_file_text "$WORK/out" "'src' -> 'v1'\n" "-v new file"
ok "-v existing" -v src v1
expect_file_text "$WORK/out" "removed 'v1'\n'src' -> 'v1'\n" "-v existing file"
ok "-D -v" -D -v src deep/er/file
expect_file_text "$WORK/out" "$I: creating directory 'deep'\n$I: creating directory 'deep/er'\n'src' -> 'deep/er/file'\n" "-D -v lines"
expect_mode deep 755 "-D upper"
expect_mode deep/er 755 "-D lower"
ok "-D -t missing" -D -t made/here src other
expect_same other made/here/other "-D -t second source"
ok "-d -v" -d -v dd/ee
expect_file_text "$WORK/out" "$I: creating directory 'dd'\n$I: creating directory 'dd/ee'\n" "-d -v lines"

# A failed write of the messages fails the run.
run sh -c "'$I' -v src full.out >/dev/full"
expect_status 1 "-v to a full device"
expect_file_text "$WORK/err" "install: write error: No space left on device\n" "write error message"

# --- -d and modes ---------------------------------------------------------
ok "-d -m 0700" -d -m 0700 m1/m2
expect_mode m1 755 "-d upper level"
expect_mode m1/m2 700 "-d named level"
ok "-d existing" -d -m 0750 m1/m2
expect_mode m1/m2 750 "-d mode of an existing directory"
ok "-d several" -d x1 /"$WORK"/x2 x3
CHECKS=$((CHECKS + 1))
[ -d x1 ] && [ -d x2 ] && [ -d x3 ] || fail "-d several: directories missing"
err 1 "install: cannot create directory 'src': Not a directory\n" -d src/sub
# A component too long for the file system: the message names the creation
# and the directory it failed on, whether it is the last one or an ancestor.
long=$(printf '%0300d' 0)
too_long="install: cannot create directory 'ln/$long': File name too long\n"
err 1 "$too_long" -d "ln/$long"
err 1 "$too_long" -d "ln/$long/sub"
err 1 "$too_long" -D src "ln/$long/f"
rm -r ln
err 1 "$too_long" -D -t "ln/$long/d" src
for case in "644 644" "u=rw,go=r 644" "a+X 0" "u=rwx,g=rx 750" "=x 111" "4755 4755" "a=r,u+w 644" "go-w 0"; do
  set -- $case
  ok "-m $1" -m "$1" src "m.$2"
  want=$2
  [ "$1" = "a+X" ] && want=0
  expect_mode "m.$2" "$want" "-m $1"
done
ok "-m u+x for a directory" -d -m 'u=rwx,g=rx,o=' md
expect_mode md 750 "-d symbolic"
for bad in 888 10000 u=644 "u" "75x" "" "+644x"; do
  err 1 "install: invalid mode '$bad'\n" -m "$bad" src dst
done

# --- backups --------------------------------------------------------------
mkdir bk && cd bk || exit 1
printf 1 >f
printf 2 >new
unset VERSION_CONTROL SIMPLE_BACKUP_SUFFIX
ok "-b simple by default" -b new f
expect_file_text f~ 1 "simple backup content"
ok "-b again" -b new f
expect_file_text f~ 2 "simple backup replaced"
ok "--backup=numbered" --backup=numbered new f
expect_exists f.~1~ "first numbered"
ok "--backup=t" --backup=t new f
expect_exists f.~2~ "second numbered"
ok "existing with numbered ones" --backup=existing new f
expect_exists f.~3~ "existing continues numbering"
rm -f f.~*
printf 0 >f.~9~
ok "after 9 comes 10" --backup=nu new f
expect_exists f.~10~ "ten"
rm -f f.~* f~
ok "existing without numbered" --backup=nil new f
expect_exists f~ "existing falls back to simple"
rm -f f~
ok "none" --backup=none new f
expect_missing f~ "--backup=none"
VERSION_CONTROL=numbered run "$I" -b new f
expect_status 0 "VERSION_CONTROL numbered"
expect_exists f.~1~ "VERSION_CONTROL numbered"
VERSION_CONTROL=never run "$I" --backup=off new f
expect_status 0 "word beats environment"
expect_missing f~ "word beats environment"
VERSION_CONTROL=never run "$I" -b new f
expect_exists f~ "VERSION_CONTROL never"
SIMPLE_BACKUP_SUFFIX=.old VERSION_CONTROL=simple run "$I" -b new f
expect_exists f.old "SIMPLE_BACKUP_SUFFIX"
SIMPLE_BACKUP_SUFFIX=/x VERSION_CONTROL=simple run "$I" -b new f
expect_exists f~ "a suffix with a slash is refused"
rm -f f.~* f~
ok "-S" -S .bak new f
expect_exists f.bak "-S suffix"
ok "-S implies backups" -S _s --backup=simple new f
expect_exists f_s "-S with --backup"
ok "-v with backup" -v -S .v new f
expect_file_text "$WORK/out" "'new' -> 'f' (backup: 'f.v')\n" "-v backup line"
VERSION_CONTROL=n run "$I" -b new f
expect_status 1 "ambiguous VERSION_CONTROL"
expect_file_text "$WORK/err" "install: ambiguous argument 'n' for '\$VERSION_CONTROL'\nValid arguments are:\n  - 'none', 'off'\n  - 'simple', 'never'\n  - 'existing', 'nil'\n  - 'numbered', 't'\n$TRY" "ambiguous VERSION_CONTROL text"
err 1 "install: invalid argument 'bogus' for 'backup type'\nValid arguments are:\n  - 'none', 'off'\n  - 'simple', 'never'\n  - 'existing', 'nil'\n  - 'numbered', 't'\n$TRY" --backup=bogus new f
cp new f~~
err 1 "install: backing up 'f' might destroy source;  'f~~' not copied\n" -S '~~' f~~ f
ok "numbered backup of own backup is fine" --backup=numbered -S '~~' f~~ f
# The same below a directory: the backup name lies in the destination's
# directory, and the source must survive.
mkdir -p own/dir
printf mine >own/dir/f~
printf old >own/dir/f
err 1 "install: backing up 'own/dir/f' might destroy source;  'own/dir/f~' not copied\n" -b own/dir/f~ own/dir/f
expect_file_text own/dir/f~ mine "source kept when its backup would destroy it"
expect_file_text own/dir/f old "destination kept when its backup would destroy the source"
# With backups a hard link of the destination may be installed onto it
# (the old entry becomes the backup); the file itself and a link to it not.
printf same >s1
ln s1 s1hard
ln -s s1 s1link
ok "-b onto a hard link of the source" -b s1hard s1
CHECKS=$((CHECKS + 1))
[ "$(stat -c %i s1~)" = "$(stat -c %i s1hard)" ] && [ "$(stat -c %i s1)" != "$(stat -c %i s1hard)" ] || fail "hard link with backup: not backed up and copied"
err 1 "install: 's1' and 's1' are the same file\n" -b s1 s1
err 1 "install: 's1link' and 's1' are the same file\n" -b s1link s1
# Two sources with one name into one directory.
mkdir t1 t2 tgt
printf a >t1/same
printf b >t2/same
err 1 "install: will not overwrite just-created 'tgt/same' with 't2/same'\n" t1/same t2/same tgt
ok "numbered allows the second" --backup=numbered t1/same t2/same tgt
expect_file_text tgt/same b "second source wins"
expect_exists tgt/same.~1~ "first became the backup"
cd "$WORK" || exit 1

# --- timestamps -----------------------------------------------------------
touch -d '2001-02-03 04:05:06.5' src
ok "-p" -p src ptime
CHECKS=$((CHECKS + 1))
[ "$(stat -c %y ptime)" = "$(stat -c %y src)" ] || fail "-p: times differ"
ok "no -p" src nptime
CHECKS=$((CHECKS + 1))
[ "$(stat -c %Y nptime)" != "$(stat -c %Y src)" ] || fail "without -p the time was kept"

# --- stripping ------------------------------------------------------------
cat >fakestrip <<'EOF'
#!/bin/sh
printf '%s\n' "$#:$1" >>"${STRIP_LOG:?}"
EOF
chmod +x fakestrip
STRIP_LOG=$WORK/strip.log
export STRIP_LOG
ok "-s" -s --strip-program="$WORK/fakestrip" src stripped
ok "-s dash name" -s --strip-program="$WORK/fakestrip" -- src -dash
ok "-s into dir" -s --strip-program="$WORK/fakestrip" src dir
expect_file_text strip.log "1:stripped\n1:./-dash\n1:dir/src\n" "strip arguments"
err 1 "install: WARNING: ignoring --strip-program option as -s option was not specified\ninstall: cannot stat 'nope': No such file or directory\n" --strip-program=x nope dst
run "$I" -s --strip-program=no-such-strip-program src gone
expect_status 1 "missing strip program"
expect_file_text "$WORK/err" "install: cannot run 'no-such-strip-program': No such file or directory\ninstall: strip process terminated abnormally\n" "missing strip program messages"
expect_missing gone "failed strip removes the destination"
printf '#!/bin/sh\nexit 3\n' >badstrip
chmod +x badstrip
err 1 "install: strip process terminated abnormally\n" -s --strip-program="$WORK/badstrip" src gone
expect_missing gone "failing strip removes the destination"
# A real strip on a real program.
if command -v clang >/dev/null 2>&1 && printf 'int main(void){return 0;}\n' >prog.c && clang -g -o prog prog.c 2>/dev/null; then
  ok "real strip" -s prog prog.stripped
  CHECKS=$((CHECKS + 1))
  [ "$(stat -c %s prog.stripped)" -lt "$(stat -c %s prog)" ] || fail "strip made nothing smaller"
  ./prog.stripped || fail "stripped program does not run"
fi
# Messages before the strip child come out first, once.
run sh -c "'$I' -v -s --strip-program=no-such-strip-program src gone2 >'$WORK/both' 2>&1"
expect_file_text "$WORK/both" "'src' -> 'gone2'\ninstall: cannot run 'no-such-strip-program': No such file or directory\ninstall: strip process terminated abnormally\n" "output order around the strip child"

# --- compare --------------------------------------------------------------
ok "-C first" -C src cmp
ino=$(stat -c %i cmp)
ok "-C second" -C src cmp
CHECKS=$((CHECKS + 1))
[ "$(stat -c %i cmp)" = "$ino" ] || fail "-C rewrote an equal file"
ok "-C mode change" -C -m 644 src cmp
expect_mode cmp 644 "-C changes the mode"
printf changed >cmpsrc
ok "-C different" -C cmpsrc cmp
expect_same cmpsrc cmp "-C copies a changed file"
err 1 "install: options --compare (-C) and --preserve-timestamps are mutually exclusive\n$TRY" -C -p src cmp
err 1 "install: options --compare (-C) and --strip are mutually exclusive\n$TRY" -C -s src cmp
touch -d 2000-01-01 cmp
run "$I" -C -m 4755 cmpsrc cmp
expect_file_text "$WORK/err" "install: the --compare (-C) option is ignored when you specify a mode with non-permission bits\n" "-C special bits warning"
CHECKS=$((CHECKS + 1))
[ "$(stat -c %Y cmp)" != "$(date -d 2000-01-01 +%s)" ] || fail "-C with 4755 did not copy"

# --- owners as root -------------------------------------------------------
if [ "$(id -u)" -eq 0 ]; then
ok "-o -g names" -o nobody -g nogroup src own1
CHECKS=$((CHECKS + 1))
[ "$(owner_of own1)" = "65534:65534" ] || fail "-o/-g names: $(owner_of own1)"
ok "-o -g numbers" -o 4242 -g 0x10 src own2
CHECKS=$((CHECKS + 1))
[ "$(owner_of own2)" = "4242:16" ] || fail "-o/-g numbers: $(owner_of own2)"
ok "-o 4294967295" -o 4294967295 src own3
CHECKS=$((CHECKS + 1))
[ "$(owner_of own3)" = "0:0" ] || fail "-o 4294967295 changed the owner"
err 1 "install: invalid user '4294967296'\n" -o 4294967296 src own4
err 1 "install: invalid user '7x'\n" -o 7x src own4
err 1 "install: invalid group '7x'\n" -g 7x src own4
err 1 "install: invalid user 'no-such-user-here'\n" -o no-such-user-here src own4
err 1 "install: invalid group ''\n" -g '' src own4
expect_missing own4 "nothing copied after an invalid owner"
# -C with an owner: equal files are left alone (their old time stays),
# a changed mode or owner means a new copy.
old_time=$(date -d 2000-01-01 +%s)
ok "-C -o first" -C -o nobody src cmpown
touch -d 2000-01-01 cmpown
ok "-C -o again" -C -o nobody src cmpown
CHECKS=$((CHECKS + 1))
[ "$(stat -c %Y cmpown)" = "$old_time" ] && [ "$(owner_of cmpown)" = "65534:0" ] || fail "-C -o: rewritten or owner lost"
chmod 600 cmpown
ok "-C -o mode differs" -C -o nobody src cmpown
CHECKS=$((CHECKS + 1))
[ "$(stat -c %Y cmpown)" != "$old_time" ] && [ "$(mode_of cmpown)" = 755 ] || fail "-C -o: a changed mode is not copied anew"
touch -d 2000-01-01 cmpown
ok "-C -o other owner" -C -o 4242 src cmpown
CHECKS=$((CHECKS + 1))
[ "$(stat -c %Y cmpown)" != "$old_time" ] && [ "$(owner_of cmpown)" = "4242:0" ] || fail "-C -o: another owner is not copied anew"
ok "-d -o -m" -d -o nobody -m 0700 owned/dir
CHECKS=$((CHECKS + 1))
[ "$(owner_of owned/dir)" = "65534:0" ] && [ "$(mode_of owned/dir)" = 700 ] || fail "-d -o -m: $(owner_of owned/dir) $(mode_of owned/dir)"
ok "-d -g existing" -d -g nogroup -m 2750 owned/dir
CHECKS=$((CHECKS + 1))
[ "$(owner_of owned/dir)" = "65534:65534" ] && [ "$(mode_of owned/dir)" = 2750 ] || fail "-d -g on an existing dir: $(owner_of owned/dir) $(mode_of owned/dir)"
fi

# --- security-context options ---------------------------------------------
ok "-Z" -Z src ctx
err 0 "install: warning: ignoring --context; it requires an SELinux-enabled kernel\n" --context=x src ctx
err 0 "install: WARNING: ignoring --preserve-context; this kernel is not SELinux-enabled\n" --preserve-context src ctx
ok "-c ignored" -c src ctx

# --- a link swapped in before the mode and owner are set -------------------
if [ "$(id -u)" -eq 0 ]; then
cat >swapper <<'EOF'
#!/bin/sh
rm -f "$1" && ln -s "$SWAP_TARGET" "$1"
EOF
chmod +x swapper
printf 'keep me\n' >target
chmod 600 target
SWAP_TARGET=$WORK/target run "$I" -s --strip-program="$WORK/swapper" -m 4777 -o nobody src swapped
expect_status 1 "swapped link"
CHECKS=$((CHECKS + 1))
[ "$(mode_of target)" = 600 ] && [ "$(owner_of target)" = "0:0" ] || fail "swapped link followed: target $(mode_of target) $(owner_of target)"
SWAP_TARGET=$WORK/target run "$I" -s --strip-program="$WORK/swapper" -p src swapped2
CHECKS=$((CHECKS + 1))
[ "$(stat -c %Y target)" != "$(stat -c %Y src)" ] || fail "swapped link: times set through it"
fi

finish
