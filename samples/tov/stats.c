/*
 * Splits lines at spaces and gathers counts, the longest word and a running hash in the caller's
 * struct, which must start zeroed; checksum_text then renders the hash in decimal.
 */
#include "stats.h"

#include <stdatomic.h>
#include <string.h>

static atomic_int words_seen;

void add_line(struct text_stats *stats, const char *line)
{
    ++stats->lines;
    const char *p = line;
    while (*p != '\0') {
        while (*p == ' ')
            ++p;
        const char *start = p;
        while (*p != '\0' && *p != ' ')
            ++p;
        size_t length = (size_t)(p - start);
        /* Trailing spaces or an empty line leave a zero-length word, which is not counted. */
        if (length == 0)
            continue;
        ++stats->words;
        atomic_fetch_add(&words_seen, 1);
        /* On a tie the earlier word stays; one of 64 bytes or more is counted and hashed but not
           stored, as the terminator would not fit. */
        if (length > strlen(stats->longest) && length < sizeof stats->longest) {
            memcpy(stats->longest, start, length);
            stats->longest[length] = '\0';
        }
        for (size_t i = 0; i < length; ++i)
            stats->hash = stats->hash * 131 + (unsigned char)start[i];
    }
}

const char *checksum_text(const struct text_stats *stats)
{
    static char text[48];
    char digits[48];
    int n = 0;
    unsigned __int128 value = stats->hash;
    /* Digits come out lowest first, at most 39 for 128 bits; testing at the end makes a zero hash
       give "0". */
    do {
        digits[n++] = (char)('0' + (int)(value % 10));
        value /= 10;
    } while (value != 0);
    for (int i = 0; i < n; ++i)
        text[i] = digits[n - 1 - i];
    text[n] = '\0';
    return text;
}
