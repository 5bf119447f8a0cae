// Line maps: how location numbers were handed out to files, lines, columns
// and macro expansions, and the walks that turn them back into places.
#pragma once

#include <cstddef>
#include <cstdio>

#include "diagnostics/location.h"

struct ptr_table;
struct linemap_file_names;
struct macro_token_arena;

enum line_map_reason : unsigned char {
    LC_ENTER = 0,
    LC_LEAVE = 1,
    LC_RENAME = 2,
    LC_RENAME_VERBATIM = 3,
    LC_ENTER_MACRO = 4,
    LC_MODULE = 5
};

// What both kinds of map share; tell them apart with linemap_is_macro_map.
struct line_map {
    location_t map_start;
};

struct ordinary_line_map : line_map {
    unsigned char reason;
    unsigned char sysp;  // 0 normal, 1 system header, 2 system header with C linkage
    unsigned char column_range_bits;
    unsigned char packed_range_bits;
    const char* file;
    uint32_t first_line;
    location_t include_point;
};

// Packed to 28 bytes, as a large expansion makes millions of them: the
// pointers may lie on 4-byte boundaries, so read them by value and bind no
// reference to them.
#pragma pack(push, 4)
struct macro_line_map : line_map {
    uint32_t token_count;
    const void* macro;  // identifier node whose first field is the name text
    // 2 * token_count slots. Once the next macro map is added, a map whose
    // tokens were all recorded may share them with an earlier expansion of
    // its macro that recorded the same: each token is recorded once.
    location_t* token_locations;
    location_t expansion_point;
};
#pragma pack(pop)

struct adhoc_location_entry {
    location_t locus;
    location_t start;
    location_t finish;
    void* data;
    uint32_t discriminator;
};

struct line_map_set {
    ordinary_line_map* ordinary_maps;
    uint32_t ordinary_allocated;
    uint32_t ordinary_used;
    mutable uint32_t ordinary_cache;

    macro_line_map* macro_maps;
    uint32_t macro_allocated;
    uint32_t macro_used;
    mutable uint32_t macro_cache;
    macro_token_arena* macro_tokens;  // storage of the token locations

    uint32_t depth;
    bool trace_includes;
    bool seen_line_directive;

    location_t highest_location;
    location_t highest_line;
    uint32_t column_hint;

    void* (*resize_hook)(void* block, size_t size);
    size_t (*allocation_size_hook)(size_t size);

    ptr_table* adhoc_table;
    uint32_t adhoc_used;
    uint32_t adhoc_allocated;
    adhoc_location_entry* adhoc_entries;

    location_t builtin_token_location;
    linemap_file_names* file_names;  // kept by linemap_keep_file_name
    uint32_t new_line_range_bits;
    uint32_t packed_range_count;
    uint32_t adhoc_range_count;
};

struct linemap_statistics {
    unsigned long num_ordinary_maps_allocated;
    unsigned long num_ordinary_maps_used;
    unsigned long ordinary_maps_allocated_size;
    unsigned long ordinary_maps_used_size;
    unsigned long num_expanded_macros;
    unsigned long num_macro_tokens;
    unsigned long num_macro_maps_used;
    unsigned long macro_maps_allocated_size;
    unsigned long macro_maps_used_size;
    unsigned long macro_maps_locations_size;
    unsigned long duplicated_macro_maps_locations_size;
    unsigned long adhoc_table_size;
    unsigned long adhoc_table_entries_used;
};

// The set the diagnostics read; null in programs that create none.
extern line_map_set* global_line_maps;

// The preprocessor engine's counts of macro expansions and of the tokens
// they produced, which the statistics read.
extern unsigned long& linemap_num_expanded_macros;
extern unsigned long& linemap_num_macro_tokens;

// Creating and filling a set. The owner installs allocation_size_hook after
// line_map_set_init; linemap_exact_allocation_size is the hook for owners
// whose allocator gives exactly what is asked.
void line_map_set_init(line_map_set* set, location_t builtin_location);
size_t linemap_exact_allocation_size(size_t size);
void linemap_release(line_map_set* set);
// A copy of the name that lives until linemap_release, for maps whose file
// name nothing else keeps ("#line" and line markers); equal names share one.
const char* linemap_keep_file_name(line_map_set* set, const char* name, size_t length);
// Frees the map arrays, macro token locations and ad-hoc entries of a set
// whose resize_hook is realloc_or_exit (the default), after linemap_release.
void linemap_free_storage(line_map_set* set);
void* linemap_allocate_maps(line_map_set* set, bool macro, unsigned n);
const ordinary_line_map* linemap_add_ordinary_map(line_map_set* set, line_map_reason reason, unsigned sysp,
                                                  const char* file, uint32_t line);
location_t linemap_begin_line(line_map_set* set, uint32_t line, unsigned column_hint);
location_t linemap_column_location(line_map_set* set, unsigned column);
location_t linemap_line_column_location(line_map_set* set, const ordinary_line_map* map, uint32_t line,
                                        unsigned column);
const macro_line_map* linemap_add_macro_map(line_map_set* set, const void* macro, location_t expansion_point,
                                            unsigned token_count);
location_t linemap_record_macro_token(const macro_line_map* map, unsigned token_index, location_t in_expansion,
                                      location_t in_definition);
const char* linemap_macro_name(const macro_line_map* map);
location_t linemap_enter_module(line_map_set* set, location_t include_point, const char* name);
void linemap_set_includer(line_map_set* set, location_t loc, location_t include_point);
location_t linemap_resume_after_module(line_map_set* set, unsigned map_index);

// Finding maps.
const line_map* linemap_find_map(const line_map_set* set, location_t loc);
const ordinary_line_map* linemap_find_ordinary_map(const line_map_set* set, location_t loc);
int linemap_find_macro_map_index(const line_map_set* set, location_t loc);
const ordinary_line_map* linemap_includer_map(const line_map_set* set, const ordinary_line_map* map);
bool linemap_has_macro_maps(const line_map_set* set);
bool linemap_is_macro_map(const line_map* map);
const ordinary_line_map* linemap_as_ordinary(const line_map* map);
const macro_line_map* linemap_as_macro(const line_map* map);
const ordinary_line_map* linemap_last_ordinary_map(const line_map_set* set);
location_t linemap_lowest_macro_location(const line_map_set* set);
uint32_t linemap_line_of(const ordinary_line_map* map, location_t loc);

// Reports and dumps.
void linemap_report_unclosed_files(const line_map_set* set);
void linemap_dump_map(FILE* stream, const line_map_set* set, unsigned index, bool macro);
void linemap_dump_set(FILE* stream, const line_map_set* set, unsigned n_ordinary, unsigned n_macro);
void linemap_dump_one_location(const line_map_set* set, location_t loc, FILE* stream);
bool linemap_file_last_location(const line_map_set* set, const char* file, location_t* out);
void linemap_collect_statistics(const line_map_set* set, linemap_statistics* out);
void linemap_rebuild_adhoc_table(line_map_set* set);

// Ad-hoc locations and ranges.
location_t linemap_combine_adhoc_location(line_map_set* set, location_t loc, location_pair range, void* data,
                                          uint32_t discriminator);
location_t linemap_adhoc_locus(const line_map_set* set, location_t loc);
void* linemap_adhoc_block_data(const line_map_set* set, location_t loc);
uint32_t linemap_adhoc_discriminator(const line_map_set* set, location_t loc);
uint32_t linemap_location_discriminator(const line_map_set* set, location_t loc);
location_t linemap_unwrap(const line_map_set* set, location_t loc);
location_pair linemap_location_range(const line_map_set* set, location_t loc);
bool linemap_is_pure_location(const line_map_set* set, location_t loc);
location_t linemap_strip_range(const line_map_set* set, location_t loc);

// Walks through macro expansions, comparison and expansion.
bool linemap_is_macro_location(const line_map_set* set, location_t loc);
location_t linemap_resolve_location(const line_map_set* set, location_t loc, resolution_kind kind,
                                    const ordinary_line_map** out);
location_t linemap_macro_spelling_step(const line_map_set* set, const macro_line_map* map, location_t loc);
location_t linemap_unwind_one_step(const line_map_set* set, location_t loc, const line_map** map);
location_t linemap_unwind_out_of_system_macros(const line_map_set* set, location_t loc, const line_map** out);
int linemap_expansion_point_line(const line_map_set* set, location_t loc);
const char* linemap_expansion_point_file(const line_map_set* set, location_t loc);
unsigned linemap_in_system_header(const line_map_set* set, location_t loc);
bool linemap_token_from_macro_body(const line_map_set* set, location_t loc);
const line_map* linemap_common_macro_map(const line_map_set* set, location_t a, location_t b, location_t* a_out,
                                         location_t* b_out);
int linemap_compare_locations(const line_map_set* set, location_t pre, location_t post);
expanded_location linemap_expand_location(const line_map_set* set, const line_map* map, location_t loc);
location_t linemap_offset_location(line_map_set* set, location_t loc, int column_offset);
