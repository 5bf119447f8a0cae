#!/bin/sh
# Start-up cost of `test` and `install`: the median wall time of 1,000 runs
# each of `test -e /`, `install --version`, a static do-nothing program and a
# dynamically linked one, run in turn so that all see the same machine load,
# in the C locale and in C.UTF-8 (whose locale files the programs load).
set -eu
build=${1:-build}
runs=${STARTUP_RUNS:-1000}
test_program="$build/bin/test"
install_program="$build/bin/install"
for program in "$test_program" "$install_program"; do
  [ -x "$program" ] || { echo "no $program: build first" >&2; exit 1; }
done
cc=${CC:-clang}
work=$(mktemp -d "${TMPDIR:-/tmp}/test-startup.XXXXXX")
trap 'rm -rf "$work"' EXIT

printf 'int main(void) { return 0; }\n' >"$work/nothing.c"
"$cc" -O2 -static -o "$work/static-nothing" "$work/nothing.c"
"$cc" -O2 -o "$work/dynamic-nothing" "$work/nothing.c"

# The timer: spawns each command in turn (output to /dev/null), RUNS rounds,
# and prints the median microseconds of each.
cat >"$work/median.c" <<'C'
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>

extern char **environ;

static int by_value(const void *a, const void *b)
{
    double x = *(const double *)a, y = *(const double *)b;
    return x < y ? -1 : x > y;
}

int main(int argc, char **argv)
{
    int runs = atoi(argv[1]);
    char **commands[16];
    int n = 0;
    for (int i = 2; i < argc && n < 16; i++)
        if (strcmp(argv[i], "--") == 0) {
            argv[i] = NULL;
            commands[n++] = &argv[i + 1];
        }
    double *times = malloc(sizeof *times * runs * n);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    for (int r = 0; r < runs; r++)
        for (int c = 0; c < n; c++) {
            struct timespec start, end;
            pid_t pid;
            int status;
            clock_gettime(CLOCK_MONOTONIC, &start);
            if (posix_spawn(&pid, commands[c][0], &actions, NULL, commands[c], environ) != 0
                || waitpid(pid, &status, 0) != pid) {
                perror(commands[c][0]);
                return 1;
            }
            clock_gettime(CLOCK_MONOTONIC, &end);
            times[c * runs + r] = (end.tv_sec - start.tv_sec) * 1e6
                + (end.tv_nsec - start.tv_nsec) / 1e3;
        }
    for (int c = 0; c < n; c++) {
        qsort(times + c * runs, runs, sizeof *times, by_value);
        printf("%.1f\n", times[c * runs + runs / 2]);
    }
    return 0;
}
C
"$cc" -O2 -o "$work/median" "$work/median.c"

printf 'median of %d runs (microseconds, ratio to the static do-nothing program)\n' "$runs"
for locale in C C.UTF-8; do
  LC_ALL=$locale "$work/median" "$runs" -- "$work/static-nothing" -- "$work/dynamic-nothing" \
    -- "$test_program" -e / -- "$install_program" --version >"$work/medians"
  { read -r static; read -r dynamic; read -r test_time; read -r install_time; } <"$work/medians"
  ratio() { awk -v a="$1" -v b="$static" 'BEGIN { printf "%.2f", a / b }'; }
  echo "LC_ALL=$locale"
  printf '  %-22s %8s us\n' "static do-nothing" "$static"
  printf '  %-22s %8s us  %sx\n' "dynamic do-nothing" "$dynamic" "$(ratio "$dynamic")"
  printf '  %-22s %8s us  %sx\n' "test -e /" "$test_time" "$(ratio "$test_time")"
  printf '  %-22s %8s us  %sx\n' "install --version" "$install_time" "$(ratio "$install_time")"
done
