#!/bin/bash
# cJSON from the Debian source archive, configured by its own CMake build
# with its default flags (-Werror among them) and tov as the compiler; its
# test programs pass under qemu, and tov -E agrees with clang's
# preprocessing.
. "$TARVEL_TESTLIB/testlib.sh"
. "$(dirname "$0")/third_party.sh"

deb_source cjson
cd "$WORK" || exit 1
cat >aarch64.cmake <<TOOLCHAIN
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER "$WORK/bin/tov-cc")
set(CMAKE_AR "$WORK/bin/tov-ar")
TOOLCHAIN
# The one flag added: under -std=c89 -pedantic the C library's isnan and
# isinf write unsigned long long constants, on which clang itself stops.
run cmake -S "$SOURCE" -B build -G Ninja -DCMAKE_TOOLCHAIN_FILE="$WORK/aarch64.cmake" -DCMAKE_C_FLAGS=-Wno-long-long
expect_status 0 "cmake configures with tov"
expect_grep '^-- The C compiler identification is ' "$WORK/out" "cmake identifies tov"
CHECKS=$((CHECKS + 1))
grep -q -- '-Werror' build/build.ninja || fail "the default flags include -Werror"

run ninja -C build -k 0
expect_status 0 "cJSON and its tests build with -Werror"

# Each test of the project's own list, run under qemu in its directory.
(cd build && ctest --show-only=json-v1) | python3 -c '
import json, sys
for test in json.load(sys.stdin)["tests"]:
    directory = [p["value"] for p in test["properties"] if p["name"] == "WORKING_DIRECTORY"][0]
    print(directory, *test.get("command", [test["name"] + " (not built)"]), sep="\t")' >tests.tsv
CHECKS=$((CHECKS + 1))
[ "$(wc -l <tests.tsv)" -ge 15 ] || fail "the project lists its tests: $(cat tests.tsv)"
while IFS=$'\t' read -r directory command; do
    (cd "$directory" && on_target "$command") >"$WORK/test.out" 2>&1
    status=$?
    CHECKS=$((CHECKS + 1))
    [ "$status" -eq 0 ] || fail "$(basename "$command") fails under qemu: $(tail -5 "$WORK/test.out")"
    case $command in */cJSON_test) ;; *) expect_grep '^OK$' "$WORK/test.out" "$(basename "$command") passes" ;; esac
done <tests.tsv

run on_target build/cJSON_test
expect_grep "^Version: $(basename "$SOURCE" | sed 's/^cjson-//')\$" "$WORK/out" "cJSON_test prints the version"
expect_grep '"name":	"Jack \(\\"Bee\\"\) Nimble",' "$WORK/out" "cJSON_test prints the first example"

same_tokens "$SOURCE/cJSON.c" -std=c89 -DCJSON_API_VISIBILITY -DCJSON_EXPORT_SYMBOLS -DENABLE_LOCALES -O2

finish
