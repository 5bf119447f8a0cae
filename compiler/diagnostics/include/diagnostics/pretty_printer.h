// The pretty-printer: the text builder under all diagnostic output. Text is
// accumulated in memory, optionally wrapped at a cut-off, given a prefix at
// the start of lines, and written to a stream on flush.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "diagnostics/location.h"

class annotated_location;
class pp_context;
struct pp_output;

enum prefix_rule : int {
    PREFIX_ONCE = 0,
    PREFIX_NEVER = 1,
    PREFIX_EVERY_LINE = 2
};

enum hyperlink_format : int {
    URL_FORMAT_NONE = 0,
    URL_FORMAT_ST = 1,
    URL_FORMAT_BEL = 2
};

struct pp_wrapping_mode {
    prefix_rule rule;
    int line_cutoff;  // 0 or less: no wrapping
};

// The argument bundle of pp_format.
struct formatted_text_args {
    const char* format;
    va_list* args;
    int saved_errno;
    void** extra;
    annotated_location* location;
};

location_t formatted_text_location(const formatted_text_args* args, unsigned i);
void formatted_text_set_range(formatted_text_args* args, unsigned i, location_t loc, int marking);

// Handles directives pp_format does not know. Receives the directive's text
// (modifiers and conversion), the number of 'l' modifiers, the 'w', '+' and
// '#' flags, the quote flag (which it may clear) and the chunk slot to fill
// with the converted text. Returns false for a directive it does not know.
typedef bool (*pp_format_decoder)(pp_context* printer, formatted_text_args* args, const char* spec, int long_count,
                                  bool wide, bool plus, bool hash, bool* quote, const char** slot);

class format_post_hook {
public:
    virtual ~format_post_hook();
    virtual format_post_hook* clone() const = 0;
    virtual void handle(pp_context* printer) = 0;
};

class pp_context {
public:
    explicit pp_context(int line_cutoff = 0);
    pp_context(const pp_context&) = delete;
    pp_context& operator=(const pp_context&) = delete;
    virtual ~pp_context();
    virtual pp_context* clone() const;

    pp_output* output;
    char* prefix;
    int padding;
    int maximum_length;
    int indentation;
    pp_wrapping_mode wrapping;
    pp_format_decoder format_decoder;
    format_post_hook* post_hook;
    bool emitted_prefix;
    bool need_newline;
    bool translate_identifiers;
    bool show_color;
    hyperlink_format url_format;
};

pp_context* pp_context_clone(const pp_context* printer);

// Output stream and buffering.
FILE* pp_stream(const pp_context* printer);
void pp_set_stream(pp_context* printer, FILE* stream);
void pp_set_flush(pp_context* printer, bool flush);
int pp_line_length(const pp_context* printer);

void pp_set_wrap_width(pp_context* printer, int width);
void pp_replace_prefix(pp_context* printer, char* prefix);
char* pp_release_prefix(pp_context* printer);
void pp_free_prefix(pp_context* printer);

void pp_put_char(pp_context* printer, int c);
void pp_put_string(pp_context* printer, const char* text);
void pp_put_text(pp_context* printer, const char* start, const char* end);
void pp_wrap_put_text(pp_context* printer, const char* start, const char* end);
void pp_put_quoted_text(pp_context* printer, const char* text, ptrdiff_t length);
void pp_put_newline(pp_context* printer);
void pp_put_indent(pp_context* printer);
void pp_newline_with_indent(pp_context* printer, int n);
void pp_put_separator(pp_context* printer, int c);
void pp_maybe_put_space(pp_context* printer);
void pp_write_prefix(pp_context* printer);

void pp_flush_output(pp_context* printer);
void pp_flush_always(pp_context* printer);
void pp_newline_flush(pp_context* printer);

const char* pp_buffered_text(pp_context* printer);
void pp_clear_buffer(pp_context* printer);
const char* pp_last_char_position(pp_context* printer);
int pp_room_on_line(const pp_context* printer);
void pp_write_buffer_to_stream(pp_context* printer);
void pp_write_text_as_dot_label_to_stream(pp_context* printer, bool for_record);
void pp_write_html_escaped_to_stream(pp_context* printer);

// Formatting with the message directives.
void pp_format(pp_context* printer, formatted_text_args* args);
void pp_output_formatted_text(pp_context* printer);
void pp_format_and_put(pp_context* printer, const char* format, ...);
void pp_verbatim_printf(pp_context* printer, const char* format, ...);
void pp_verbatim_format(pp_context* printer, formatted_text_args* args);

// Abandons a pp_format interrupted by a failure, so the printer can write
// again: output goes back to the formatted text and wrapping is restored.
void pp_recover_after_failure(pp_context* printer);

void pp_open_quote(pp_context* printer, bool show_color);
void pp_close_quote(pp_context* printer, bool show_color);
void pp_begin_url(pp_context* printer, const char* url);
void pp_finish_url(pp_context* printer);
const char* get_end_url_string(const pp_context* printer);

void pp_put_poly_integer(pp_context* printer, uint16_t c0, uint16_t c1);
void pp_put_poly_integer(pp_context* printer, uint64_t c0, uint64_t c1);
void pp_put_poly_integer(pp_context* printer, int64_t c0, int64_t c1);

// Decodes one UTF-8 sequence of at most n bytes: its length (0 when invalid,
// with *value set to -1).
int decode_utf8_char(const unsigned char* p, size_t n, unsigned* value);
