// The engine's cache of source files: up to 16 files read lazily and split
// into lines on demand, for quoting source and for whole-file outputs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "diagnostics/diagnostic_engine.h"
#include "containers/heap_vector.h"
#include "diagnostics/text_span.h"

// Where a line lies in a slot's data.
struct source_line_entry {
    size_t line;
    size_t start;
    size_t end;
};

// What the cache reads files with: their character set (null: no
// conversion) and whether a UTF-8 byte-order mark is dropped.
struct source_file_input_context {
    diagnostic_input_charset_callback charset;
    bool skip_byte_order_mark;
};

struct source_file_cache_slot {
    static constexpr size_t FIRST_BUFFER_SIZE = 4096;
    static constexpr uint32_t LINE_RECORD_ENTRIES = 100;

    uint32_t use_count;
    const char* path;  // the caller's string
    FILE* stream;      // open while more data may be read
    char* data;        // owned, allocation_offset bytes into its block
    int allocation_offset;
    size_t size;  // bytes available from data
    size_t bytes_read;
    size_t next_line_start;
    size_t last_line;        // 0: none read yet
    size_t line_count_hint;  // lines the line maps know of, 0 when unknown
    bool missing_final_newline;
    heap_vector<source_line_entry> line_record;

    void clear();
    bool fill(const source_file_input_context& context, const char* file, FILE* new_stream, uint32_t highest);
    bool read_more();
    void maybe_grow();
    bool needs_more_data() const;
    bool get_next_line(const char** text, size_t* length);
    bool read_line_num(size_t n, const char** text, size_t* length);
    text_span whole_content();
    void release();  // frees everything
};

struct source_file_cache {
    static constexpr unsigned SLOT_COUNT = 16;

    source_file_cache();
    ~source_file_cache();
    source_file_cache(const source_file_cache&) = delete;
    source_file_cache& operator=(const source_file_cache&) = delete;

    void set_input_context(diagnostic_input_charset_callback charset, bool skip_byte_order_mark);
    source_file_cache_slot* lookup_file(const char* path);
    source_file_cache_slot* pick_victim(uint32_t* highest);
    source_file_cache_slot* open_file(const char* path);
    void forcibly_evict_file(const char* path);
    // The slot of path, opened when not cached; null when it cannot be opened.
    source_file_cache_slot* slot_of(const char* path);

    source_file_cache_slot* slots;
    source_file_input_context input;
};

// The default input-charset callback: no conversion.
const char* no_input_charset(const char* path);

void diagnostic_file_cache_init();
void diagnostic_file_cache_release();
// The engine's cache, created on first use with the engine's input context.
source_file_cache* diagnostic_source_cache(diagnostic_engine* engine);

text_span source_cache_get_line(const char* path, int line);
text_span source_cache_file_content(const char* path);
bool source_cache_lacks_final_newline(const char* path);
void diagnostics_file_cache_forcibly_evict_file(const char* path);

// The engine's display-column hook: the display column of a byte column of
// a cached line, undecodable bytes counting one column.
int source_cache_display_column(const char* file, int line, int byte_column, int tab_stop);

struct column_policy;
// The display column of an expanded location's byte column, read from its
// source line; its byte column when it has no file, line or column.
int location_display_column(expanded_location expanded, const column_policy& policy);
// The source text from the start of from to the finish of to, lines joined
// with later lines' leading blanks as one space; a new string, or null when
// the two do not span readable text of one file in order.
char* source_text_between(location_t from, location_t to);
