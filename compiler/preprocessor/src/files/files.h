// Finding and entering include files: the engine-internal interface that the
// directives, the built-in macros and the life cycle use.
#pragma once

#include "preprocessor/include_file.h"

#include <cstdio>

// Never null except for LOOKUP_PRE_INCLUDE of a missing file; a file that
// was not found carries its error.
include_file* find_file(cpp_engine* engine, const char* name, search_dir* start, bool angled, lookup_kind kind,
                        location_t location);
// Null after reporting that there is no directory to search.
search_dir* search_start_dir(cpp_engine* engine, const char* name, bool angled, include_kind kind);
// The record of the directory of that name (kept, not copied), made on first use.
search_dir* get_search_dir(cpp_engine* engine, const char* directory_name, unsigned system_level);
bool include_file_failed(const include_file* file);

bool push_include(cpp_engine* engine, const char* name, bool angled, include_kind kind, location_t location);
bool has_header(cpp_engine* engine, const char* name, bool angled, include_kind kind);
const char* find_header_unit(cpp_engine* engine, const char* name, bool angled, location_t location);
const char* probe_header_unit(cpp_engine* engine, const char* name, bool angled, location_t location);
// 1 newer than the current file, 0 not, -1 not found.
int file_newer_than_current(cpp_engine* engine, const char* name, bool angled);
include_file* fake_include(cpp_engine* engine, const char* name);

// True when a buffer (or a header-unit import) was pushed.
bool _cpp_push_file(cpp_engine* engine, include_file* file, include_kind kind, location_t location);
bool read_include_file(cpp_engine* engine, include_file* file, location_t location);
void mark_file_once_only(cpp_engine* engine, include_file* file);
void pop_file_buffer(cpp_engine* engine, include_file* file, const unsigned char* text_to_free);
void report_include_guards(cpp_engine* engine);

void init_include_tables(cpp_engine* engine);
void free_include_tables(cpp_engine* engine);
