// Case-insensitive comparison in the ASCII range only.
#pragma once

// 0 when equal ignoring the case of A-Z, else the difference of the first
// differing lowered bytes as unsigned values.
int ascii_casecmp(const char* a, const char* b);
