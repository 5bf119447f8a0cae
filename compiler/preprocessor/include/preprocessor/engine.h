// The preprocessor engine: one engine preprocesses one translation unit.
// Client order: cpp_new_engine, set options and hooks, cpp_after_options,
// cpp_open_converters (diagnostics/charset_conversion.h: the execution
// character sets, needed before any literal is interpreted),
// cpp_define_builtins and further definitions, cpp_open_main_file, ask for
// tokens until EOF (cpp_next_token, preprocessor/macros.h), cpp_wrap_up,
// cpp_free_engine.
//
// The engine record itself is cpp_engine (cpp_services/cpp_services.h): it
// holds what the diagnostics read (the diagnostic hook, line maps, directive
// mode and skipping state, current token slot, converters, identifier pool,
// options); everything else lives in cpp_engine_internals, reached through
// engine->internals and the accessor cpp_internals.
#pragma once

#include "cpp_services/cpp_services.h"
#include "preprocessor/ident_node.h"
#include "preprocessor/pp_token.h"
#include "support/obstack.h"

#include <cstdint>
#include <cstdio>
#include <ctime>

struct line_map;
struct ordinary_line_map;
struct macro_def;
struct include_file;
struct search_dir;
struct directive_entry;
struct cond_record;
struct deps_state;
struct pragma_entry;
struct expr_operator;

enum cpp_language : int {
    LANG_VAM_C89,
    LANG_VAM_C99,
    LANG_VAM_C11,
    LANG_VAM_C17,
    LANG_VAM_C2X,
    LANG_ISO_C89,
    LANG_ISO_C94,
    LANG_ISO_C99,
    LANG_ISO_C11,
    LANG_ISO_C17,
    LANG_ISO_C2X,
    LANG_VAM_CXX98,
    LANG_ISO_CXX98,
    LANG_VAM_CXX11,
    LANG_ISO_CXX11,
    LANG_VAM_CXX14,
    LANG_ISO_CXX14,
    LANG_VAM_CXX17,
    LANG_ISO_CXX17,
    LANG_VAM_CXX20,
    LANG_ISO_CXX20,
    LANG_VAM_CXX23,
    LANG_ISO_CXX23,
    LANG_ASSEMBLER,
    CPP_LANGUAGE_COUNT
};
static_assert(LANG_ISO_CXX17 == CPP_LANG_ISO_CXX17);

// The client's hooks; each may be null unless its caller says otherwise.
// The diagnostic hook is cpp_engine::on_diagnostic.
struct cpp_callback_set {
    void (*on_line_change)(cpp_engine*, const pp_token* first, int collecting_args);
    void (*on_file_change)(cpp_engine*, const line_map* map);  // null map: end of input
    void (*on_dir_change)(cpp_engine*, const char* directory);
    void (*on_include)(cpp_engine*, location_t, const unsigned char* directive, const char* name, int angled,
                       const pp_token** comments);
    void (*on_define)(cpp_engine*, location_t, ident_node*);
    void (*on_undef)(cpp_engine*, location_t, ident_node*);
    void (*on_ident)(cpp_engine*, location_t, const pp_token* text);
    void (*on_unknown_pragma)(cpp_engine*, location_t);
    int (*check_pch)(cpp_engine*, const char* candidate, int descriptor);  // nonzero: usable
    void (*read_pch)(cpp_engine*, const char* candidate, int descriptor, const char* replaced_path);
    const char* (*on_missing_header)(cpp_engine*, const char* name, search_dir** directory);
    ident_node* (*macro_to_expand)(cpp_engine*, const pp_token*);
    void (*on_used_define)(cpp_engine*, location_t, ident_node*);
    void (*on_used_undef)(cpp_engine*, location_t, ident_node*);
    void (*before_define)(cpp_engine*);
    void (*on_macro_used)(cpp_engine*, location_t, ident_node*);
    int (*has_attribute)(cpp_engine*, bool standard);
    int (*has_builtin)(cpp_engine*);
    void (*lazy_macro)(cpp_engine*, macro_def*, unsigned lazy);
    macro_def* (*deferred_macro)(cpp_engine*, location_t, ident_node*);
    std::time_t (*source_date_epoch)(cpp_engine*);  // -1: none
    const char* (*suggest_name)(cpp_engine*, const char* text, const char* const* candidates);
    void (*on_comment)(cpp_engine*, location_t, const unsigned char* text, std::size_t length);
    const char* (*remap_file_name)(const char* name);
    char* (*translate_include)(cpp_engine*, line_map_set*, location_t, const char* path);
};

// Lexer and directive state. The directive mode and the skipping flag are
// cpp_engine::in_directive and cpp_engine::skipping.
struct engine_state {
    unsigned char directive_keeps_padding;
    unsigned char angle_headers_ok;   // a "<" starts a header name
    unsigned char in_condition;       // inside "#if"/"#elif"
    unsigned char keep_comments;      // comments become tokens
    unsigned char variadic_names_ok;  // "__VA_ARGS__"/"__VA_OPT__" allowed
    unsigned char poisoned_ok;        // poisoned names may be lexed without error
    unsigned char no_expansion;       // counter: macro expansion off
    unsigned char collecting_args;    // 1 looking for the "(" of a call, 2 collecting arguments
    unsigned char output_discarded;
    std::uint32_t unevaluated_depth;
    unsigned char deferred_pragma_mode;
    unsigned char header_name_countdown;
    unsigned char pragma_expands;
    unsigned char ignore_pragma_operator;  // a "_Pragma" met while arguments are pre-expanded stays as it is
};

// A removed backslash-newline ('\\', or ' ' with white space between), a
// trigraph (its third character; the trigraph starts at pos), 0 for a note
// already handled, '\n' for the sentinel after the line.
struct line_note {
    const unsigned char* pos;
    std::uint32_t kind;
};

enum source_buffer_flag : unsigned char {
    SB_NEED_LINE = 1,             // the next logical line must be cleaned before lexing
    SB_WARNED_LINE_COMMENTS = 2,  // the once-per-file "//" complaint was given
    SB_FROM_STAGE3 = 4,           // no trigraph or backslash-newline processing
    SB_RETURN_AT_EOF = 8,         // hand out EOF at the end instead of going on in the enclosing buffer
};

struct source_buffer {
    const unsigned char* cur;        // lexer position
    const unsigned char* line_base;  // start of the current physical line
    const unsigned char* next_line;  // start of the next logical line still to be cleaned
    const unsigned char* buf;        // start of the text
    const unsigned char* rlimit;     // end of the text; the byte there is writable
    const unsigned char* to_free;    // released when the buffer is popped
    line_note* notes;
    std::uint32_t cur_note;  // next note to act on
    std::uint32_t notes_used;
    std::uint32_t notes_cap;
    source_buffer* prev;
    include_file* file;              // null unless a file buffer
    const unsigned char* timestamp;  // text of the file's modification time
    cond_record* if_stack;           // open conditionals of this buffer
    unsigned char flags;             // source_buffer_flag bits
    unsigned char sysp;              // 0 ordinary, 1 system header, 2 system header needing C linkage
    search_dir* dir;                 // search directory of the file's directory
    charset_converter* input_converter;
};

enum context_storage : int {
    CONTEXT_TOKEN_POINTERS = 0,
    CONTEXT_TOKENS = 1,
    CONTEXT_TOKEN_POINTERS_WITH_LOCATIONS = 2,
    // A macro's own body by value, with the consecutive virtual locations
    // of its macro map from next_location on (the record's arrays unused).
    CONTEXT_TOKENS_WITH_LOCATIONS = 3,
};

struct pool_buffer;

// What a tracked context's macro field points to.
struct expansion_record {
    ident_node* macro;
    location_t* locations;  // parallel to the token pointers
    location_t* cursor;     // next location to hand out
};

struct macro_context {
    macro_context* next;
    macro_context* prev;
    union {
        struct {
            const pp_token** first;
            const pp_token** last;
        } ptrs;
        struct {
            const pp_token* first;
            const pp_token* last;
        } tokens;
        struct {
            const unsigned char* cur;
            const unsigned char* limit;
        } text;  // traditional mode
    } span;
    location_t* virtual_locations;  // CONTEXT_TOKEN_POINTERS_WITH_LOCATIONS
    pool_buffer* storage;           // released when the context is popped
    // An argument being pre-expanded: for each of its tokens from
    // group_base on, the distance from a "(" to its ")" when the tokens
    // between read back unchanged, else 0; null when not known.
    const std::uint32_t* group_ends;
    const pp_token** group_base;
    location_t next_location;  // CONTEXT_TOKENS_WITH_LOCATIONS
    void* macro;               // the node expanded, or an expansion record when locations are tracked
    int storage_kind;          // context_storage
    expansion_record tracked;  // the record of a CONTEXT_TOKEN_POINTERS_WITH_LOCATIONS context
};

// A block of token slots; runs form a chain that only grows.
struct token_run {
    token_run* next;
    token_run* prev;
    pp_token* base;
    pp_token* limit;
};

// Placed at the end of its own heap block, right behind [base, limit).
struct pool_buffer {
    pool_buffer* next;
    unsigned char* base;
    unsigned char* cur;  // first free byte
    unsigned char* limit;
};

struct saved_comment {
    unsigned char* text;
    location_t location;
};

// A definition saved by "#pragma push_macro"; the list is newest first.
struct pushed_macro {
    pushed_macro* next;
    char* name;        // heap copy
    char* definition;  // heap text "NAME(params) body\n", or null
    location_t line;   // where the saved definition was made
    unsigned from_system_header : 1;
    unsigned used : 1;
    unsigned was_undefined : 1;
    unsigned was_builtin : 1;
};

struct trad_output {
    unsigned char* base;
    unsigned char* limit;
    unsigned char* cursor;
    location_t first_line;
};

// The engine's own fields beyond what the diagnostics read.
struct cpp_engine_internals {
    source_buffer* buffer;           // innermost buffer; null when the stack is empty
    source_buffer* overlaid_buffer;  // saved while traditional mode lexes another text
    engine_state state;
    pool_buffer* aligned_pool;
    pool_buffer* unaligned_pool;  // literal texts
    pool_buffer* free_pools;
    macro_context base_context;     // bottom of the context stack; names no macro
    macro_context* context;         // innermost context
    directive_entry* directive;     // directive being run
    pp_token directive_result;      // token produced by a directive
    location_t expansion_location;  // outermost macro invocation
    ident_node* outermost_macro;
    unsigned char about_to_expand;
    search_dir* quote_chain;
    search_dir* bracket_chain;
    search_dir* no_search_dir;  // the directory named "", for files looked up without a chain
    include_file* all_files;
    include_file* main_file;
    void* file_table;  // include-file caches, owned by the include-file code
    void* dir_table;
    obstack* file_entry_pool;
    void* missing_file_table;
    obstack* missing_file_names;
    unsigned char quote_skips_source_dir;
    unsigned char once_only_seen;
    ident_node* guard_macro;
    ident_node* guard_macro_if_not_defined;
    unsigned char guard_valid;
    token_run base_run;               // first run, 250 tokens
    std::uint32_t lookahead_count;    // lexed ahead, not yet handed out
    std::uint32_t keep_tokens_depth;  // nonzero: runs are not recycled at line starts
    unsigned char* macro_text;        // a macro definition rendered as text
    std::uint32_t macro_text_size;
    unsigned char* date_text;
    unsigned char* time_text;
    std::time_t source_time;  // -1 until computed
    int source_time_error;
    pp_token paste_guard;  // PADDING with no source, location 0
    pp_token end_arg;      // EOF ending a macro argument
    // PADDING tokens for white space [1] or none [0] where they stand, and
    // the stand-in sources they point to.
    pp_token spacing_paddings[2];
    pp_token spacing_sources[2];
    deps_state* deps;        // created on first use
    obstack node_obstack;    // identifier nodes; never shrinks
    obstack buffer_obstack;  // buffers and conditional records, a stack
    pragma_entry* pragmas;
    cpp_callback_set callbacks;
    expr_operator* expr_stack;
    expr_operator* expr_stack_limit;
    ident_node* node_defined;
    ident_node* node_true;
    ident_node* node_false;
    ident_node* node_va_args;
    ident_node* node_va_opt;
    // "export", "module", "import", "__import": [0] recognised at a line
    // start, [1] handed on in its place.
    ident_node* module_nodes[4][2];
    unsigned char owns_identifiers;
    trad_output trad_out;
    const unsigned char* trad_saved_cur;
    const unsigned char* trad_saved_limit;
    const unsigned char* trad_saved_line_base;
    // Traditional mode: a recursion was reported within the outermost
    // expansion in progress; no macro nests further in it.
    unsigned char trad_recursion_seen;
    // Bytes of argument-substituted text pushed within that expansion.
    std::size_t trad_substituted_bytes;
    void* pch_saved_state;
    std::uint32_t counter;  // next "__COUNTER__"
    struct {
        saved_comment* entries;
        int count;
        int allocated;
    } comments;
    // Inside the block comment being lexed: the [start, end) pairs of bytes
    // that line cleaning left between its logical lines.
    struct {
        const unsigned char** bounds;
        std::uint32_t count;  // pairs
        std::uint32_t allocated;
    } comment_gaps;
    pushed_macro* pushed_macros;
    location_t forced_location;  // nonzero: every lexed token gets it
    // Arguments pre-expanded inside one another; below the lowest stack
    // address (found at the first) no further one starts.
    std::uint32_t pre_expansion_depth;
    std::uintptr_t lowest_stack_address;
    unsigned char pre_expansion_too_deep;  // reported within the outermost
    // Statistics: argument tokens read one at a time (nested groups passed
    // over at once are not).
    std::uint64_t argument_tokens_read;
    location_t main_location;
};

inline cpp_engine_internals* cpp_internals(cpp_engine* engine) { return engine->internals; }
inline const cpp_engine_internals* cpp_internals(const cpp_engine* engine) { return engine->internals; }

// Life cycle.
cpp_engine* cpp_new_engine(cpp_language language, string_pool* identifiers, line_map_set* line_maps);
void cpp_select_language(cpp_engine* engine, cpp_language language);
void cpp_attach_line_maps(cpp_engine* engine, line_map_set* line_maps);
void cpp_after_options(cpp_engine* engine);
void cpp_define_builtins(cpp_engine* engine, int hosted);
const char* cpp_open_main_file(cpp_engine* engine, const char* name, bool inject);
location_t cpp_main_file_location(cpp_engine* engine);
void cpp_wrap_up(cpp_engine* engine, std::FILE* dependency_stream);
void cpp_free_engine(cpp_engine* engine);
void cpp_force_token_locations(cpp_engine* engine, location_t location);
void cpp_stop_forcing_token_locations(cpp_engine* engine);
cpp_callback_set* cpp_get_callbacks(cpp_engine* engine);
