// The include tables: the lookup cache keyed by file name, the directory
// records by directory name, the set of paths known to be missing, and the
// life of include_file records.
#pragma once

#include "preprocessor/include_file.h"

struct ptr_table;

// A lookup answer under a name; an entry with a null start_dir belongs to
// the directory table and names a directory.
struct file_table_entry {
    file_table_entry* next;  // the next entry under the same name
    search_dir* start_dir;
    location_t location;
    union {
        include_file* file;
        search_dir* dir;
    } u;
};

// The chain of entries under a name, newest first, or null.
file_table_entry* file_entries_named(cpp_engine* engine, const char* name);
// The entry of the chain for lookups that started at the directory, or null.
file_table_entry* entry_for_start(file_table_entry* chain, const search_dir* start);
void add_file_entry(cpp_engine* engine, search_dir* start, include_file* file, location_t location);

bool path_is_missing(cpp_engine* engine, const char* path);
void note_missing_path(cpp_engine* engine, const char* path);

// Room from the table storage, freed only with the tables.
void* table_storage(cpp_engine* engine, std::size_t size);

include_file* new_include_file(const char* name);
void free_include_file(include_file* file);
// Replaces the path (freeing an owned one); null or the name itself are not owned.
void set_file_path(include_file* file, char* path);
void reset_file_path(include_file* file);
// Opens the path and records the file's status; false with the error kept.
bool open_include_file(include_file* file);
void close_include_file(include_file* file);
// The path up to and including its last "/", computed once.
const char* file_dir_name(include_file* file);

// "directory/name", without doubling a "/" and without one after an empty directory.
char* join_path(const char* directory, const char* name);
