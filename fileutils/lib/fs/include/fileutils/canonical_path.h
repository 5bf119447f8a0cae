// Absolute file names without ".", "..", repeated slashes or (unless
// asked otherwise) symbolic links.
#pragma once
#include <cstddef>

enum canon_mode {
    CANON_EXISTING = 0,
    CANON_ALL_BUT_LAST = 1,
    CANON_MISSING = 2,
    CANON_NOLINKS = 4,
};

struct scratch_area {
    char* data;
    size_t length;
    char inline_space[1024];
};

void scratch_init(scratch_area* area);
void scratch_free(scratch_area* area);
bool scratch_grow(scratch_area* area);
bool scratch_grow_keep(scratch_area* area);
// The caller guarantees that byte occurs in text.
char* scan_for_byte(const char* text, int byte);

char* canonical_path_impl(const char* name, int mode);
char* canonical_path(const char* name);
char* working_dir_name(char* buffer, size_t size);
