/* Runs two commands in turn, RUNS rounds, output to /dev/null, and prints
 * the median wall time of each in milliseconds and the median of the
 * per-round ratios (second over first).
 * Usage: paired RUNS -- COMMAND... -- COMMAND... */
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>

extern char** environ;

/* Compares instead of returning the difference, which would be cut to an int: 1.2 and 1.0 would
   then look equal. */
static int by_value(const void* a, const void* b)
{
    double x = *(const double*)a, y = *(const double*)b;
    return x < y ? -1 : x > y;
}

/* Times the spawn and the wait together. A command that cannot start, is ended by a signal or
   exits with a nonzero status ends the whole program, so no failed run enters the medians. */
static double run(char** command, posix_spawn_file_actions_t* actions)
{
    struct timespec start, end;
    pid_t pid;
    int status;
    clock_gettime(CLOCK_MONOTONIC, &start);
    if (posix_spawn(&pid, command[0], actions, NULL, command, environ) != 0 || waitpid(pid, &status, 0) != pid ||
        !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        fprintf(stderr, "%s failed\n", command[0]);
        exit(1);
    }
    clock_gettime(CLOCK_MONOTONIC, &end);
    /* The nanosecond part may be negative: from 1.9 s to 2.1 s gives 1000 - 800 = 200 ms. */
    return (end.tv_sec - start.tv_sec) * 1e3 + (end.tv_nsec - start.tv_nsec) / 1e6;
}

int main(int argc, char** argv)
{
    int runs = atoi(argv[1]);
    char** commands[2];
    int n = 0;
    for (int i = 2; i < argc && n < 2; i++)
        if (strcmp(argv[i], "--") == 0) {
            /* The null ends the vector of the command before it. In "5 -- a x -- b" the second
               "--" ends "a x", and argv's own null ends "b". */
            argv[i] = NULL;
            commands[n++] = &argv[i + 1];
        }
    if (n != 2 || runs < 1)
        return 2;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    double *first = malloc(sizeof *first * runs), *second = malloc(sizeof *second * runs);
    double* ratio = malloc(sizeof *ratio * runs);
    for (int r = 0; r < runs; r++) {
        first[r] = run(commands[0], &actions);
        second[r] = run(commands[1], &actions);
        /* Taken before the sorts below, which break up the pairs of one round. */
        ratio[r] = second[r] / first[r];
    }
    qsort(first, runs, sizeof *first, by_value);
    qsort(second, runs, sizeof *second, by_value);
    qsort(ratio, runs, sizeof *ratio, by_value);
    /* For an even number of runs this is the upper of the two middle values. */
    printf("%.1f %.1f %.3f\n", first[runs / 2], second[runs / 2], ratio[runs / 2]);
    return 0;
}
