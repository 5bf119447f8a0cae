#!/bin/bash
# check-man-page passes a page that renders cleanly and whose OPTIONS list
# what the program's help lists, and names each difference otherwise: an
# option the page lacks, one the help does not list, a rendering warning.
. "$TARVEL_TESTLIB/testlib.sh"

command -v groff >/dev/null || { echo "groff missing (package groff-base); checker not run"; exit 77; }
CHECK="$TARVEL_TESTLIB/check-man-page"

# A program whose help has a short-and-long pair, a long option with a
# joined value, one with an optional value and a wrapped description.
cat >"$WORK/prog" <<'PROGRAM'
#!/bin/sh
cat <<'HELP'
Usage: prog [OPTION]... FILE
  -v, --verbose       report each file
      --mode=MODE     set the mode, instead of the usual one
                        taken from the file
      --backup[=CONTROL]  keep the replaced file
  -x <language>       take the files to be in <language>
HELP
PROGRAM
chmod +x "$WORK/prog"

# write_page NAME OPTION-TAGS...: a page whose OPTIONS hold one .TP per tag.
write_page() {
  name=$1
  shift
  {
    printf '.TH PROG 1\n.SH NAME\nprog \\- test the checker\n.SH OPTIONS\n'
    for tag in "$@"; do
      printf '.TP\n%s\nWhat it does.\n' "$tag"
    done
    printf '.SH SEE ALSO\n.TP\n.B \\-\\-unlisted\nOutside OPTIONS.\n'
  } >"$WORK/$name.1"
}

ALL_TAGS=('.BR \-v ", " \-\-verbose' '.BI \-\-mode= mode' '.BR \-\-backup [=\fIcontrol\fR]' '\fB\-x\fR \fIlanguage\fR')
write_page complete "${ALL_TAGS[@]}"
run "$CHECK" "$WORK/complete.1" --help-command "$WORK/prog"
expect_status 0 "a page that lists every option"

write_page lacking "${ALL_TAGS[@]:1}"
run "$CHECK" "$WORK/lacking.1" --help-command "$WORK/prog"
expect_status 1 "a page without -v and --verbose"
expect_grep 'OPTIONS lacks -v, which the help text lists' "$WORK/out" "the lacking short option is named"
expect_grep 'OPTIONS lacks --verbose, which the help text lists' "$WORK/out" "the lacking long option is named"

write_page extra "${ALL_TAGS[@]}" '.B \-\-force'
run "$CHECK" "$WORK/extra.1" --help-command "$WORK/prog"
expect_status 1 "a page with an option the help does not list"
expect_grep 'OPTIONS has --force, which the help text does not list' "$WORK/out" "the extra option is named"

write_page warning "${ALL_TAGS[@]}" '.B \-\-mode\fQ'
run "$CHECK" "$WORK/warning.1"
expect_status 1 "a page that renders with a warning"
expect_grep "warning: can't find font 'Q'" "$WORK/out" "the warning is shown"

finish
