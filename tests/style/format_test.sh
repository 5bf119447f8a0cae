#!/bin/sh
# Every C and C++ source of the tree is formatted with .clang-format
# (scripts/format applies the style; make format runs it).
. "$TARVEL_TESTLIB/testlib.sh"

command -v clang-format >/dev/null || { echo "clang-format missing (package clang-format)"; exit 77; }
command -v git >/dev/null && git -C "$TARVEL_SOURCE_DIR" rev-parse --git-dir >/dev/null 2>&1 ||
    { echo "not a git checkout: the tree's file list is unknown"; exit 77; }

run "$TARVEL_SOURCE_DIR/scripts/format" --check
expect_status 0 "the sources are formatted (run make format): $(grep -o '^[^:]*:[0-9]*' "$WORK/err" | sort -u | head -5 | tr '\n' ' ')"
finish
