#!/bin/sh
# gscript-executor with the stand-in script library, in a private mount
# namespace where /etc/galdren is an empty tmpfs.
if [ -z "${EXECUTOR_TEST_INSIDE:-}" ]; then
  EXECUTOR_TEST_INSIDE=1 exec "$TARVEL_TESTLIB/private-mounts" --tmpfs /etc/galdren -- sh "$0" "$@"
fi
. "$TARVEL_TESTLIB/testlib.sh"
prog="$TARVEL_BIN/gscript-executor"
esc=$(printf '\033')
banner='GaldrenScript Executor version 0.9.8 (supports non-free firmware)\n'

# Both symbols the script library binds to are exported.
nm -D "$prog" >"$WORK/symbols"
expect_grep ' B pretty$' "$WORK/symbols" "pretty exported"
expect_grep ' T _Z10output_logRKNSt7__cxx1112basic_string' "$WORK/symbols" "output_log exported"

# No script: banner, the load message, no record, status 1.
run "$prog"
expect_status 1 "missing script"
expect_grep "^GaldrenScript Executor version 0\\.9\\.8 \\(supports non-free firmware\\)$" "$WORK/out" "banner"
expect_file_text "$WORK/err" '' "no record when loading fails"
[ "$(tail -n 1 "$WORK/out")" = "Could not load the GaldrenScript." ] || fail "load message is the last line"
[ "$(sed -n 5p "$WORK/out")" = "" ] || fail "banner ends with an empty line"
expect_no_grep "$esc" "$WORK/out" "no colour when redirected"

# A good script: six phases in order, then the success record.
cp "$SAMPLES/installfile" /etc/galdren/installfile
run "$prog" extra arguments are ignored
expect_status 0 "good script"
expect_no_grep "$esc" "$WORK/err" "records without colour when redirected"
awk -F '\t' '$2 == "step-start" || $2 == "step-end" { print $2 " " $3 }' "$WORK/err" >"$WORK/steps"
expect_file_text "$WORK/steps" 'step-start validate\nstep-end validate\nstep-start disk\nstep-end disk\nstep-start pre-metadata\nstep-end pre-metadata\nstep-start net\nstep-end net\nstep-start pkgdb\nstep-end pkgdb\nstep-start post-metadata\nstep-end post-metadata\n' "phase order"
tail -n 1 "$WORK/err" | cut -f 2- >"$WORK/closing"
expect_file_text "$WORK/closing" 'log\tinternal: info: Installation completed successfully.\n' "success record"
expect_grep '^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]{3}	' "$WORK/err" "time field"
expect_no_grep 'x9wQeXample' "$WORK/err" "password hashes never logged"

# An unknown key: an error record in validate, the failure record, status 1.
cp "$SAMPLES/installfile-unknown-key" /etc/galdren/installfile
run "$prog"
expect_status 1 "unknown key"
expect_grep "	log	validate: error: unknown key 'bogus': /etc/galdren/installfile line 3$" "$WORK/err" "validation error"
tail -n 1 "$WORK/err" | cut -f 2- >"$WORK/closing"
expect_file_text "$WORK/closing" 'log\tinternal: error: Script failed.  Stop.\n' "failure record"
expect_no_grep 'step-start	disk' "$WORK/err" "no phase after a failed validation"

# Lines the wizard never writes are refused in validate, each with its line.
while IFS='|' read -r line problem; do
  printf 'network true\n%s\n' "$line" >/etc/galdren/installfile
  run "$prog"
  expect_status 1 "refused: $line"
  expect_grep "	log	validate: error: $problem: /etc/galdren/installfile line 2\$" "$WORK/err" "problem of: $line"
done <<'CASES'
network maybe|expected true or false, not 'maybe'
netaddress eth0 static 10.0.0.2|static needs an address and a prefix length
netaddress eth0 dhcp 10.0.0.2|dhcp takes no further values
partition /dev/vda 1|wrong number of values for 'partition'
disklabel /dev/vda msdos|unknown disk label 'msdos'
CASES

# The static forms the wizard writes, with and without a gateway, pass.
printf 'network true\nnetaddress eth0 static 10.0.0.2 24 10.0.0.1\nnetaddress eth0 static fd00::2 64\nnameserver \n' \
  >/etc/galdren/installfile
run "$prog"
expect_status 0 "static addresses and an empty name server"

# On a terminal (both streams) the banner and records are coloured.
if command -v script >/dev/null 2>&1; then
  cp "$SAMPLES/installfile" /etc/galdren/installfile
  script -qec "$prog" /dev/null >"$WORK/tty" 2>&1 </dev/null
  expect_grep "version 0\\.9\\.8${esc}\\[31;1m \\(supports non-free firmware\\)${esc}\\[0m" "$WORK/tty" "coloured banner"
  expect_grep "internal: ${esc}\\[36;1minfo: ${esc}\\[0;1mInstallation completed successfully\\.${esc}\\[0m" "$WORK/tty" "coloured record"
  # Only one stream on a terminal: no colour anywhere.
  script -qec "$prog 2>$WORK/err-file" /dev/null >"$WORK/tty" 2>&1 </dev/null
  expect_no_grep "$esc" "$WORK/tty" "no colour on stdout when stderr is a file"
  expect_no_grep "$esc" "$WORK/err-file" "no colour in records when stderr is a file"
else
  echo "script(1) missing: terminal cases not run"
fi
finish
