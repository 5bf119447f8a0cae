#!/bin/sh
# The test program on the sample files: each line shows an expression and its answer.
set -u
build=$(cd "$1" && pwd)
T="$build/bin/test"
samples=$(cd "$(dirname "$0")/../../samples/fileutils" && pwd)
cd "$samples" || exit 1
messages=$(mktemp)
trap 'rm -f "$messages"' EXIT

answer() {
  status=0
  "$T" "$@" 2>"$messages" || status=$?
  case $status in
    0) verdict=true ;;
    1) verdict=false ;;
    *) verdict="error: $(cat "$messages")" ;;
  esac
  printf 'test %-40s -> %s\n' "$*" "$verdict"
}

answer -f greeting.txt
answer -s greeting.txt
answer -s empty.txt
answer -d docs
answer -e docs/notes.md -a ! -e docs/missing.md
answer greeting.txt -ef docs/../greeting.txt
answer -l "$(cat greeting.txt)" -gt 20
answer 123456789012345678901234567890 -gt 99
answer "(" -r greeting.txt -a -w greeting.txt ")"
answer 1 -eq one
answer a b
