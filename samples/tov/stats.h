#ifndef SAMPLE_STATS_H
#define SAMPLE_STATS_H

struct text_stats {
    int lines;
    int words;
    char longest[64];
    unsigned __int128 hash;
};

void add_line(struct text_stats *stats, const char *line);
/* The hash in decimal, in a static buffer. */
const char *checksum_text(const struct text_stats *stats);

#endif
