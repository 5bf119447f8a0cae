// Source locations: the 32-bit location number and its expanded form.
#pragma once

#include <cstdint>

typedef uint32_t location_t;

// Reserved locations and the boundaries of the location space.
constexpr location_t UNKNOWN_LOCATION = 0;
constexpr location_t BUILTINS_LOCATION = 1;
constexpr location_t FIRST_MAPPED_LOCATION = 2;
constexpr location_t LINE_MAP_MAX_PACKED_RANGE_LOCATION = 0x50000000;
constexpr location_t LINE_MAP_MAX_LOCATION_WITH_COLS = 0x60000000;
constexpr location_t LINE_MAP_FIRST_MACRO_LOCATION = 0x70000000;
constexpr location_t MAX_LOCATION_T = 0x7fffffff;
constexpr location_t ADHOC_LOCATION_BIT = 0x80000000;
constexpr unsigned LINE_MAP_MAX_COLUMN_HINT = 4096;

inline bool location_is_adhoc(location_t loc) { return (loc & ADHOC_LOCATION_BIT) != 0; }

// A source range; finish is the last character, inclusive.
struct location_pair {
    location_t start;
    location_t finish;
};

struct expanded_location {
    const char* file;
    int line;
    int column;
    void* data;
    bool sysp;
};

// Which point of a location's range is expanded.
enum location_aspect {
    ASPECT_CARET = 0,
    ASPECT_START = 1,
    ASPECT_FINISH = 2
};

enum resolution_kind {
    RESOLVE_TO_EXPANSION_POINT = 0,
    RESOLVE_TO_SPELLING = 1,
    RESOLVE_TO_DEFINITION = 2
};
