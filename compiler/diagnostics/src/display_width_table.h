// The generated table of display widths: ranges of equal width in increasing
// order, each given by its last code point.
#pragma once

#include <cstdint>

struct display_width_range {
    uint32_t last;
    unsigned char width;
};

extern const display_width_range display_width_ranges[];
extern const unsigned display_width_range_count;
