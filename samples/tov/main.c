/* Word statistics over the lines given on the command line or a built-in text. */
#include <stdio.h>
#include <string.h>

#include "stats.h"

int main(int argc, char **argv)
{
    static const char *builtin[] = {"the quick brown fox", "jumps over", "the lazy dog"};
    const char **lines = builtin;
    int count = 3;
    if (argc > 1) {
        lines = (const char **)(argv + 1);
        count = argc - 1;
    }
    struct text_stats stats = {0};
    for (int i = 0; i < count; ++i)
        add_line(&stats, lines[i]);
    printf("lines: %d\nwords: %d\nlongest word: %s (%zu)\n", stats.lines, stats.words, stats.longest,
           strlen(stats.longest));
    printf("checksum: %s\n", checksum_text(&stats));
    return 0;
}
