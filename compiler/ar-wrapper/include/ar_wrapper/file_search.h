// Finding a file in the directories of a prefix list.
#pragma once

struct tool_prefix_list;

// The first "<directory><name>" of the list (no separator is inserted) that
// exists, is no directory and that access(2) allows for mode (R_OK, X_OK);
// a name starting with "/" is tested as it stands. A new text
// (malloc_or_exit), or null.
char* find_on_prefixes(const tool_prefix_list* list, const char* name, int mode);
