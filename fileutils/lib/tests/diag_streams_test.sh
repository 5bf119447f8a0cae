#!/bin/sh
# Diagnostics, program names and exit-time stream checks of the support library.
. "$TARVEL_TESTLIB/testlib.sh"
probe="$TARVEL_BUILD_DIR/tests/fileutils_diag_probe"

run "$probe" print "hello"
expect_status 0 "plain output"
expect_file_text "$WORK/out" "hello" "plain output text"

# Standard output closed by the caller with nothing written is no failure.
STATUS=0
"$probe" print "" >&- 2>"$WORK/err" || STATUS=$?
expect_status 0 "closed stdout, nothing written"
expect_file_text "$WORK/err" "" "closed stdout is silent"

# Writing to a closed standard output is a failure.
STATUS=0
"$probe" print "text" >&- 2>"$WORK/err" || STATUS=$?
expect_status 1 "closed stdout, something written"
expect_file_text "$WORK/err" "fileutils_diag_probe: write error: Bad file descriptor\n" \
  "closed stdout message"

# A full device is reported at exit with the failure status.
STATUS=0
"$probe" print "text" 1 >/dev/full 2>"$WORK/err" || STATUS=$?
expect_status 1 "full device"
expect_file_text "$WORK/err" "fileutils_diag_probe: write error: No space left on device\n" \
  "full device message"
STATUS=0
"$probe" print "text" 2 >/dev/full 2>"$WORK/err" || STATUS=$?
expect_status 2 "full device with failure status 2"

# A failing standard error is silent but fails.
STATUS=0
"$probe" print "" 1 2>/dev/full || STATUS=$?
expect_status 0 "nothing written to a full stderr"
STATUS=0
"$probe" errno 2 2>/dev/full || STATUS=$?
expect_status 1 "diagnostic to a full stderr"

# Standard output comes first, then the message with the system text.
STATUS=0
"$probe" print-then-error "out-text " >"$WORK/both" 2>&1 || STATUS=$?
expect_status 0 "message after output"
expect_file_text "$WORK/both" "out-text fileutils_diag_probe: cannot open 'a file': No such file or directory\n" \
  "output flushed before the message"

run "$probe" errno 99999
expect_file_text "$WORK/err" "fileutils_diag_probe: failed: Unknown system error\n" "unknown errno"

run "$probe" status 3
expect_status 3 "fatal status"
expect_file_text "$WORK/err" "fileutils_diag_probe: fatal 7\n" "fatal message"
expect_file_text "$WORK/out" "before\n" "exit handlers ran"

run "$probe" at-line file.c
expect_file_text "$WORK/err" "fileutils_diag_probe:file.c:12: at line\n" "at line"
run "$probe" at-line
expect_file_text "$WORK/err" "fileutils_diag_probe: at line\n" "at line without a file"
run "$probe" one-per-line
expect_file_text "$WORK/err" "fileutils_diag_probe:f:1: first\nfileutils_diag_probe:f:2: second\n" \
  "one message per line"
expect_file_text "$WORK/out" "2\n" "dropped messages are not counted"

run "$probe" va
expect_status 134 "unformattable message aborts"
head -n 3 "$WORK/err" >"$WORK/head"
expect_file_text "$WORK/head" "fileutils_diag_probe: answer=42\nfileutils_diag_probe: joined!\nfileutils_diag_probe: unable to display error message: Invalid argument\n" \
  "formatted messages"

# Names: a libtool wrapper directory and "lt-" go; other directories stay in usage texts.
mkdir -p "$WORK/dir/.libs"
ln -s "$probe" "$WORK/dir/.libs/lt-probe"
ln -s "$probe" "$WORK/dir/probe"
run "$WORK/dir/.libs/lt-probe" name
expect_file_text "$WORK/out" "probe\nprobe\n" "libtool name"
expect_file_text "$WORK/err" "probe: here\n" "libtool name in diagnostics"
run "$WORK/dir/probe" name
expect_file_text "$WORK/out" "$WORK/dir/probe\nprobe\n" "path kept in usage texts"
expect_file_text "$WORK/err" "probe: here\n" "short name in diagnostics"

# Standard input: unread buffered bytes of a seekable input are given back.
printf 'abc' >"$WORK/in"
STATUS=0
{ "$probe" stdin; cat; } <"$WORK/in" >"$WORK/out" 2>"$WORK/err" || STATUS=$?
expect_status 0 "stdin check"
expect_file_text "$WORK/out" "bc" "the next reader continues after the byte read"
STATUS=0
"$probe" stdin <&- 2>"$WORK/err" || STATUS=$?
expect_status 1 "reading a closed standard input"
expect_file_text "$WORK/err" "fileutils_diag_probe: error closing file: Bad file descriptor\n" \
  "closed stdin message"

# Version texts.
run "$probe" version 1 install
expect_grep '^install \(VAM trindle\) 9\.4$' "$WORK/out" "version first line"
expect_grep '^Packaged by Tarvel$' "$WORK/out" "packager"
expect_grep '^Copyright .*2023' "$WORK/out" "legal notice"
expect_grep '^Written by A1\.$' "$WORK/out" "one author"
run "$probe" version 0
expect_grep '^VAM trindle 9\.4$' "$WORK/out" "without command name"
expect_no_grep 'Written' "$WORK/out" "no author line"
run "$probe" version 3
expect_grep '^Written by A1, A2, and A3\.$' "$WORK/out" "three authors"
run "$probe" version 4
tail -n 2 "$WORK/out" >"$WORK/tail"
expect_file_text "$WORK/tail" "Written by A1, A2, A3,\nand A4.\n" "four authors"
run "$probe" version 9
tail -n 3 "$WORK/out" >"$WORK/tail"
expect_file_text "$WORK/tail" "Written by A1, A2, A3,\nA4, A5, A6, A7,\nA8, and A9.\n" "nine authors"
run "$probe" version 11
tail -n 3 "$WORK/out" >"$WORK/tail"
expect_file_text "$WORK/tail" "Written by A1, A2, A3,\nA4, A5, A6, A7,\nA8, A9, and others.\n" \
  "ten or more authors"
run "$probe" version-list
expect_grep '^Written by One and Two\.$' "$WORK/out" "author list"
expect_grep '^Written by Solo\.$' "$WORK/out" "authors as arguments"
run "$probe" bugs
expect_grep '^Report bugs to: ' "$WORK/out" "bug address"
expect_grep '^Report Tarvel bugs to: ' "$WORK/out" "tracker"
expect_grep '^VAM trindle home page: <' "$WORK/out" "home page"
expect_grep '^General help using VAM software: <' "$WORK/out" "help page"

run "$probe" author
expect_file_text "$WORK/out" "Francois\n" "ASCII author name"
LC_ALL=C.UTF-8 "$probe" author >"$WORK/out"
expect_file_text "$WORK/out" "François\n" "UTF-8 author name"

# A catalogue's quotation marks and name spellings win over the codeset's.
mkdir -p "$WORK/locale/de/LC_MESSAGES"
python3 "$TARVEL_SOURCE_DIR/fileutils/lib/tests/write_catalogue.py" \
  "$WORK/locale/de/LC_MESSAGES/probe.mo" '`' '<<' "'" '>>' Francois Frankie
LC_ALL=C.UTF-8 LANGUAGE=de "$probe" translated "$WORK/locale" >"$WORK/out"
expect_file_text "$WORK/out" "<<x>> <<y>> Frankie\n" "translated marks"
LC_ALL=C.UTF-8 "$probe" translated "$WORK/nowhere" >"$WORK/out"
expect_file_text "$WORK/out" "\342\200\230x\342\200\231 \342\200\230y\342\200\231 Fran\303\247ois\n" \
  "marks of the codeset"
LC_ALL=C "$probe" translated "$WORK/nowhere" >"$WORK/out"
expect_file_text "$WORK/out" "'x' \"y\" Francois\n" "marks of the C locale"

# GB18030 has marks of its own; the locale is built here when its sources exist.
if command -v localedef >/dev/null 2>&1 && [ -e /usr/share/i18n/charmaps/GB18030.gz ] \
  && mkdir -p "$WORK/gblocale" \
  && localedef -f GB18030 -i C "$WORK/gblocale/C.GB18030" >/dev/null 2>&1; then
  LOCPATH="$WORK/gblocale" LC_ALL=C.GB18030 "$probe" translated "$WORK/nowhere" >"$WORK/out"
  expect_file_text "$WORK/out" "\241\256x\241\257 \241\256y\241\257 Francois\n" \
    "marks of GB18030"
fi

finish
