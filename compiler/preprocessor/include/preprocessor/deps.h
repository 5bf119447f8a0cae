// Dependency output: the targets and the files a translation unit depends
// on, written as rules for make, and a compact stored form of the list kept
// with a precompiled header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

struct cpp_engine;

// Starts empty; the first append allocates 16 elements, a full array doubles.
template <typename T>
struct deps_array {
    T* elements;
    std::uint32_t count;
    std::uint32_t allocated;
};

struct vpath_entry {
    char* text;
    std::size_t length;
};

struct deps_state {
    deps_array<char*> targets;      // in order; see quoted_from
    deps_array<char*> deps;         // in the order the files were first entered
    deps_array<vpath_entry> vpath;  // directory prefixes removed from names
    deps_array<char*> imports;      // C++ modules this unit imports
    char* module_name;              // the C++ module this unit provides, or null
    char* cmi_name;                 // its compiled-module-interface file, or null
    bool is_header_unit;
    std::uint16_t quoted_from;  // targets before this index are written unquoted
};

deps_state* deps_new();
void deps_delete(deps_state* deps);

void deps_add_target_name(deps_state* deps, const char* name, bool quote);
// The default target for the main file, only while there is no target.
void deps_add_implied_target(deps_state* deps, const char* main_name);
// The name must not be empty.
void deps_add_dep(deps_state* deps, const char* name);
// The directories of a ':'-separated list.
void deps_add_vpath_list(deps_state* deps, const char* list);
// Only once per record.
void deps_add_module_target(deps_state* deps, const char* module_name, const char* cmi_name, bool is_header_unit);
void deps_add_module_import(deps_state* deps, const char* module_name);

// Writes the rules of the engine's record, wrapping lines at the column
// (0: no wrapping, 1-33 count as 34). The record must exist.
void deps_emit(cpp_engine* engine, std::FILE* stream, unsigned wrap_column);

// 0, or -1 when a write fails.
int deps_store(const deps_state* deps, std::FILE* stream);
// Adds the stored names except own_name; a null own_name only skips them.
// 0, or -1 on a short read or a corrupted list, which adds nothing.
int deps_load(deps_state* deps, std::FILE* stream, const char* own_name);
