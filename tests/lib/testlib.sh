# Shell helpers for whole-program tests. Source it from a test script:
#   . "$TARVEL_TESTLIB/testlib.sh"
# It creates $WORK, a fresh temporary directory removed at exit, and gives
# check helpers that count failures; call `finish` at the end.

set -u
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tarvel-test.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
FAILURES=0
CHECKS=0

fail() {
  FAILURES=$((FAILURES + 1))
  printf 'FAIL: %s\n' "$*" >&2
}

# run CMD...: runs CMD with stdout in $WORK/out, stderr in $WORK/err, status in $STATUS.
run() {
  STATUS=0
  "$@" >"$WORK/out" 2>"$WORK/err" || STATUS=$?
}

# expect_status N LABEL
expect_status() {
  CHECKS=$((CHECKS + 1))
  [ "$STATUS" -eq "$1" ] || fail "$2: exit status $STATUS, expected $1 (stderr: $(head -c 400 "$WORK/err"))"
}

# expect_file_text FILE TEXT LABEL: FILE holds exactly TEXT (printf-interpreted).
expect_file_text() {
  CHECKS=$((CHECKS + 1))
  printf "$2" >"$WORK/expected"
  cmp -s "$1" "$WORK/expected" || fail "$3: $(basename "$1") differs:
$(diff "$WORK/expected" "$1" | head -20)"
}

# expect_grep PATTERN FILE LABEL: FILE has a line matching the extended regex.
expect_grep() {
  CHECKS=$((CHECKS + 1))
  grep -Eq -- "$1" "$2" || fail "$3: no line matching '$1' in $(basename "$2"): $(head -c 400 "$2")"
}

# expect_no_grep PATTERN FILE LABEL
expect_no_grep() {
  CHECKS=$((CHECKS + 1))
  ! grep -Eq -- "$1" "$2" || fail "$3: unexpected line matching '$1' in $(basename "$2")"
}

# expect_valid_log json|sarif FILE LABEL: FILE is a valid JSON (or SARIF
# 2.1.0) log by check-diagnostic-logs; without the validator the check is
# noted as not made.
expect_valid_log() {
  CHECKS=$((CHECKS + 1))
  log_status=0
  "$TARVEL_TESTLIB/check-diagnostic-logs" "$1" "$2" 2>"$WORK/log-check" || log_status=$?
  case $log_status in
    0) ;;
    77) printf 'note: %s: not checked: %s\n' "$3" "$(cat "$WORK/log-check")" ;;
    *) fail "$3: $(cat "$WORK/log-check")" ;;
  esac
}

finish() {
  if [ "$FAILURES" -ne 0 ]; then
    printf '%d of %d checks failed\n' "$FAILURES" "$CHECKS" >&2
    exit 1
  fi
  printf '%d checks passed\n' "$CHECKS"
  exit 0
}
