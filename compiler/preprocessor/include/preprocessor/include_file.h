// Include files and search directories: the record of every file the engine
// has looked at, the directory records of the two search chains, and the
// client's operations on them.
#pragma once

#include "diagnostics/line_map.h"
#include "preprocessor/engine.h"

#include <cstdint>
#include <sys/stat.h>
#include <sys/types.h>

// The header kinds are below INC_MAIN, the directive kinds below
// INC_COMMAND_LINE.
enum include_kind : int {
    INC_INCLUDE = 0,
    INC_INCLUDE_NEXT = 1,
    INC_IMPORT = 2,
    INC_COMMAND_LINE = 3,
    INC_FORCED = 4,
    INC_MAIN = 5,
    INC_MAIN_INJECTED = 6,  // the main file with a preamble before line 1
};

enum lookup_kind : int {
    LOOKUP_NORMAL = 0,
    LOOKUP_FAKE = 1,         // record the name in a directory without searching
    LOOKUP_PRE_INCLUDE = 2,  // a forced include: a missing file is dropped silently
    LOOKUP_HAS_INCLUDE = 3,  // a presence test: a missing file is not reported
};

struct search_dir;

// The path to try for a name in a directory (a heap text the engine frees),
// or null.
using search_dir_constructor = char* (*)(const char* name, search_dir* directory);

// The client builds the chain records; the engine creates the others
// zero-filled and frees only those.
struct search_dir {
    search_dir* next;
    const char* name;  // may or may not end in "/"
    std::uint32_t length;
    unsigned char system_level;  // 0 ordinary, 1 system headers, 2 system headers needing C linkage
    unsigned char user_supplied;
    const char* canonical_name;
    char** name_map;  // header name, file name, ...; a null header name ends it; null until read
    search_dir_constructor construct;
    ino_t inode;
    dev_t device;
};

// One per distinct (name, start directory) looked up; zero-filled at
// creation, freed with the include tables. The source record holds the path
// (the name itself while nothing was found), the text, the descriptor (-1
// when closed) and the error number of the last failure (0 when found).
struct include_file {
    char* name;
    cpp_source_file_record source;
    char* pch_name;  // a usable precompiled header for this file
    char* dir_name;  // the path up to and including its last "/", once asked for
    include_file* next_file;
    ident_node* guard_macro;  // the macro guarding the file against re-inclusion
    search_dir* dir;          // where the file was found; during a search, the directory being tried
    struct stat status;
    std::uint16_t push_count;  // times entered
    unsigned once_only : 1;
    unsigned dont_read : 1;            // an earlier read failed
    unsigned implicit_preinclude : 1;  // a forced include, or included from one
    signed header_unit : 2;            // +1 a C++ header unit, -1 not one, 0 not yet known
};

// Search chains and lookups.
void cpp_set_search_chains(cpp_engine* engine, search_dir* quote, search_dir* bracket, bool quote_skips_source_dir);
bool cpp_push_command_line_include(cpp_engine* engine, const char* name);
bool cpp_push_forced_include(cpp_engine* engine, const char* name);
bool cpp_file_was_included(cpp_engine* engine, const char* name);
bool cpp_file_was_included_before(cpp_engine* engine, const char* name, location_t location);
void cpp_mark_system_header(cpp_engine* engine, bool system, bool c_linkage);
void cpp_retrofit_as_include(cpp_engine* engine);
void cpp_switch_file(cpp_engine* engine, line_map_reason reason, const char* name);
void clear_include_cache(cpp_engine* engine);

// Accessors.
const char* include_file_name(const include_file* file);
const struct stat* include_file_status(const include_file* file);
const char* include_file_path(const include_file* file);
search_dir* include_file_dir(const include_file* file);
source_buffer* cpp_current_buffer(cpp_engine* engine);
include_file* buffer_file(const source_buffer* buffer);
source_buffer* buffer_previous(const source_buffer* buffer);
