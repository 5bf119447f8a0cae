// The diagnostic engine: the one object through which the compiler programs
// report errors, warnings and notes, count them and format them.
#pragma once

#include <cstdarg>

#include "diagnostics/annotated_location.h"
#include "diagnostics/diagnostic_kind.h"
#include "containers/heap_vector.h"
#include "diagnostics/location.h"
#include "diagnostics/pretty_printer.h"

struct diagnostic_engine;
struct diagnostic_item;
struct metadata_record;
struct ordinary_line_map;
class diagnostic_event_path;
class edit_session;
struct json_value;
struct source_file_cache;
struct location_set;

// One re-classification made at a source location (or a pop).
struct classification_entry {
    location_t location;
    int option;
    diagnostic_kind kind;
};

// Client objects owned by the engine (used by machine-readable outputs).
class diagnostic_client_data_hooks {
public:
    virtual ~diagnostic_client_data_hooks();
};

typedef void (*diagnostic_begin_hook)(diagnostic_engine*, diagnostic_item*);
typedef void (*diagnostic_start_span_hook)(diagnostic_engine*, expanded_location);
typedef void (*diagnostic_end_hook)(diagnostic_engine*, diagnostic_item*, diagnostic_kind);
typedef void (*diagnostic_internal_error_hook)(diagnostic_engine*, const char*, va_list*);
typedef int (*diagnostic_option_enabled_hook)(int option, unsigned language_mask, const void* option_state);
typedef char* (*diagnostic_option_name_hook)(diagnostic_engine*, int option, diagnostic_kind requested,
                                             diagnostic_kind final);
typedef char* (*diagnostic_option_url_hook)(diagnostic_engine*, int option);
typedef void (*diagnostic_print_path_hook)(diagnostic_engine*, const diagnostic_event_path*);
typedef json_value* (*diagnostic_json_path_hook)(diagnostic_engine*, const diagnostic_event_path*);
typedef void (*diagnostic_engine_hook)(diagnostic_engine*);
typedef void (*diagnostic_set_locations_hook)(diagnostic_engine*, diagnostic_item*);
// Quotes the source of an annotated location under a message.
typedef void (*diagnostic_quote_source_hook)(diagnostic_engine*, annotated_location*, diagnostic_kind);
typedef void (*diagnostic_edit_session_record_hook)(edit_session*, annotated_location*);
typedef void (*diagnostic_edit_session_destroy_hook)(edit_session*);
typedef void (*diagnostic_source_cache_release_hook)(source_file_cache*);
// The character set of a source file (null: no conversion).
typedef const char* (*diagnostic_input_charset_callback)(const char* path);
// The display column (1-based, before the origin is applied) of a byte
// column of a line of a file, with the given tab stop; -1 when unknown.
typedef int (*diagnostic_display_column_hook)(const char* file, int line, int byte_column, int tab_stop);

enum diagnostic_extra_output : int {
    EXTRA_OUTPUT_NONE = 0,
    EXTRA_OUTPUT_FIXITS_V1 = 1,
    EXTRA_OUTPUT_FIXITS_V2 = 2
};
enum diagnostic_column_unit : int {
    COLUMN_UNIT_DISPLAY = 0,
    COLUMN_UNIT_BYTE = 1
};

struct diagnostic_engine {
    pp_context* printer;
    source_file_cache* source_cache;
    int kind_counts[DIAG_LAST_KIND];
    bool warnings_are_errors;
    int option_count;
    diagnostic_kind* option_kinds;
    classification_entry* classification_history;
    int history_length;
    int* push_stack;
    int push_depth;
    bool show_source;
    int max_source_width;
    char caret_chars[3];
    bool show_cwe;
    bool show_rules;
    int path_format;
    bool show_path_depths;
    bool show_option_name;
    bool abort_on_error;
    bool show_column;
    bool pedwarns_are_errors;
    bool permerrors_are_warnings;
    int permissive_option;
    bool errors_are_fatal;
    bool suppress_warnings;
    bool warn_in_system_headers;
    int error_limit;
    diagnostic_begin_hook begin_hook;
    diagnostic_start_span_hook start_span_hook;
    diagnostic_end_hook end_hook;
    diagnostic_internal_error_hook internal_error_hook;
    diagnostic_option_enabled_hook option_enabled_hook;
    const void* option_state;
    diagnostic_option_name_hook option_name_hook;
    diagnostic_option_url_hook option_url_hook;
    diagnostic_print_path_hook print_path_hook;
    diagnostic_json_path_hook json_path_hook;
    void* client_data;
    location_t last_location;
    const ordinary_line_map* last_include_map;
    int reentry_depth;
    unsigned language_mask;
    bool suppress_notes;
    bool colorize_source;
    bool show_labels;
    bool show_line_numbers;
    int min_margin_width;
    bool show_ruler;
    bool report_bug;
    diagnostic_extra_output extra_output;
    diagnostic_column_unit column_unit;
    int column_origin;
    int tab_stop;
    int escape_format;
    edit_session* edit;
    int group_depth;
    int group_emission_count;
    diagnostic_engine_hook begin_group_hook;
    diagnostic_engine_hook end_group_hook;
    diagnostic_engine_hook final_hook;
    diagnostic_set_locations_hook set_locations_hook;
    diagnostic_engine_hook internal_error_handler_hook;
    location_set* includes_seen;
    diagnostic_client_data_hooks* client_data_hooks;

    // Services of the source-quoting, edit-context and source-cache layers;
    // each is optional and is installed by the layer that provides it.
    diagnostic_quote_source_hook quote_source_hook;
    diagnostic_edit_session_record_hook edit_session_record_hook;
    diagnostic_edit_session_destroy_hook edit_session_destroy_hook;
    diagnostic_source_cache_release_hook source_cache_release_hook;
    diagnostic_display_column_hook display_column_hook;
    // The input context of the source cache, kept here until the cache reads it.
    diagnostic_input_charset_callback input_charset_callback;
    bool skip_byte_order_mark;
    // Set while diagnostic_engine_finish runs, so a failure inside it cannot recurse.
    bool finishing;
};

// The inlining locations of a diagnostic.
struct diagnostic_inlining {
    heap_vector_inline<location_t, 8> locations;
    const void* origin = nullptr;
    bool all_in_system_headers = false;
};

// One diagnostic being reported; lives on the reporter's stack.
struct diagnostic_item {
    formatted_text_args message;
    annotated_location* location;
    const metadata_record* metadata;
    void* client_data;
    diagnostic_kind kind;
    int option_index;
    diagnostic_inlining inlining;
};

extern diagnostic_engine* global_diagnostic_engine;
extern location_t current_input_location;
extern const char* program_name;
// 0 text, 1 JSON to standard error, 2 JSON file, 3 SARIF to standard error, 4 SARIF file.
extern int active_output_format;

void diagnostic_engine_init(diagnostic_engine* engine, int option_count);
void diagnostic_engine_finish(diagnostic_engine* engine);
void diagnostic_setup_color(diagnostic_engine* engine, int policy);
void diagnostic_setup_urls(diagnostic_engine* engine, int policy);
void diagnostic_set_max_source_width(diagnostic_engine* engine, int width);
// The width of a caret or ruler line for content of the given display width:
// never more than the content plus one column, nor the max source width.
int diagnostic_caret_line_width(const diagnostic_engine* engine, int content_width);
int query_terminal_width();
void diagnostic_set_input_charset(diagnostic_engine* engine, diagnostic_input_charset_callback callback,
                                  bool skip_byte_order_mark);
void diagnostic_output_format_init(diagnostic_engine* engine, const char* base_file_name, int format);
// Install the hooks of the machine-readable formats 1 to 4 (JSON and SARIF,
// to standard error or to a file); each output layer registers its own.
typedef void (*diagnostic_output_initializer)(diagnostic_engine*, const char* base_file_name, int format);
extern diagnostic_output_initializer diagnostic_output_initializers[5];

void diagnostic_set_info(diagnostic_item* item, const char* message_id, va_list* args, annotated_location* location,
                         diagnostic_kind kind);
void diagnostic_set_info_translated(diagnostic_item* item, const char* text, va_list* args,
                                    annotated_location* location, diagnostic_kind kind);
bool diagnostic_report(diagnostic_engine* engine, diagnostic_item* item);

char* diagnostic_build_prefix(diagnostic_engine* engine, const diagnostic_item* item);
char* diagnostic_location_text(diagnostic_engine* engine, expanded_location expanded);
int diagnostic_display_column(const diagnostic_engine* engine, expanded_location expanded);
// The column in the unit (-1 when the location has none), without origin.
int diagnostic_column_in_unit(expanded_location expanded, diagnostic_column_unit unit, int tab_stop);
char* diagnostic_file_prefix(diagnostic_engine* engine, const char* file);
char* diagnostic_format_string(const char* format, ...) __attribute__((format(printf, 1, 2)));
void diagnostic_add_note(diagnostic_engine* engine, location_t location, const char* message_id, ...);
void diagnostic_report_include_chain(diagnostic_engine* engine, location_t location);
void diagnostic_check_error_limit(diagnostic_engine* engine, bool flush);
void diagnostic_action_after_output(diagnostic_engine* engine, diagnostic_kind kind);
void diagnostic_print_any_path(diagnostic_engine* engine, const diagnostic_item* item);

void diagnostic_default_begin(diagnostic_engine* engine, diagnostic_item* item);
void diagnostic_default_start_span(diagnostic_engine* engine, expanded_location expanded);
void diagnostic_default_end(diagnostic_engine* engine, diagnostic_item* item, diagnostic_kind requested);
void diagnostic_default_final(diagnostic_engine* engine);
// The prefix text of a kind, translated.
const char* diagnostic_kind_prefix(diagnostic_kind kind);

// Classification and warning control.
diagnostic_kind diagnostic_classify_option(diagnostic_engine* engine, int option_index, diagnostic_kind new_kind,
                                           location_t location);
void diagnostic_push_classification(diagnostic_engine* engine, location_t location);
void diagnostic_pop_classification(diagnostic_engine* engine, location_t location);
bool diagnostic_check_enabled(diagnostic_engine* engine, diagnostic_item* item);
bool diagnostic_warning_enabled(location_t location, int option_index);

void fnotice(FILE* stream, const char* message_id, ...) __attribute__((format(printf, 2, 3)));
void print_verbatim(const char* message_id, ...);
bool any_errors_reported();

void print_parseable_fixits(pp_context* printer, annotated_location* location, diagnostic_column_unit unit,
                            int tab_stop);
void print_escaped_string(pp_context* printer, const char* text);
int num_digits(int value);
char* cwe_definition_url(int number);

// Groups a top-level diagnostic with the notes it emits.
class diagnostic_group_scope {
public:
    diagnostic_group_scope();
    ~diagnostic_group_scope();
    diagnostic_group_scope(const diagnostic_group_scope&) = delete;
    diagnostic_group_scope& operator=(const diagnostic_group_scope&) = delete;
};
