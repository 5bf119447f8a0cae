// Quoting of names and other user strings in messages.
#pragma once

#include <cstddef>

enum quote_style : int {
    QS_LITERAL,
    QS_SHELL,
    QS_SHELL_ALWAYS,
    QS_SHELL_ESCAPE,
    QS_SHELL_ESCAPE_ALWAYS,
    QS_C,
    QS_C_MAYBE,
    QS_ESCAPE,
    QS_LOCALE,
    QS_CLOCALE,
    QS_CUSTOM,
};

// Style names in value order, ended by null.
extern const char* const quote_style_names[];

enum quote_flags : int {
    QF_ELIDE_NUL = 1,
    QF_ELIDE_OUTER = 2,
    QF_SPLIT_TRIGRAPHS = 4,
};

struct quote_settings {
    quote_style style_kind;
    int flag_bits;
    // Further bytes to escape: bit (b % 32) of word (b / 32).
    unsigned extra_chars[8];
    // Used by QS_CUSTOM only.
    const char* open_mark;
    const char* close_mark;
};

// A length meaning "up to the NUL".
constexpr size_t quote_nul_terminated = static_cast<size_t>(-1);

// Writes at most size bytes of the quoted string; returns the full length
// (without the NUL, which is written when there is room).
size_t quote_buffer_styled(char* buffer, size_t size, const char* string, size_t length, quote_style style, int flags,
                           const unsigned* extra_chars, const char* open_mark, const char* close_mark);
size_t quote_buffer(char* buffer, size_t size, const char* string, size_t length, const quote_settings* settings);

// New heap strings the caller frees.
char* quote_alloc_len(const char* string, size_t length, size_t* result_length, const quote_settings* settings);
char* quote_alloc(const char* string, size_t length, const quote_settings* settings);

// The slot entry points return text that stays valid until the same slot
// is used again or quote_slots_free runs. None of them changes errno.
char* quote_into_slot(int slot, const char* string, size_t length, const quote_settings* settings);
char* quote_slot(int slot, const char* string);
char* quote_slot_len(int slot, const char* string, size_t length);
char* quote_plain(const char* string);
char* quote_plain_len(const char* string, size_t length);
char* quote_slot_styled(int slot, quote_style style, const char* string);
char* quote_slot_styled_len(int slot, quote_style style, const char* string, size_t length);
char* quote_styled(quote_style style, const char* string);
char* quote_styled_len(quote_style style, const char* string, size_t length);
char* quote_with_char(const char* string, char c);
char* quote_with_char_len(const char* string, size_t length, char c);
char* quote_with_colon(const char* string);
char* quote_with_colon_len(const char* string, size_t length);
char* quote_slot_styled_colon(int slot, quote_style style, const char* string);
char* quote_slot_custom(int slot, const char* open_mark, const char* close_mark, const char* string);
char* quote_slot_custom_len(int slot, const char* open_mark, const char* close_mark, const char* string, size_t length);
char* quote_custom_marks(const char* open_mark, const char* close_mark, const char* string);
char* quote_custom_marks_len(const char* open_mark, const char* close_mark, const char* string, size_t length);
// The "locale" style: option arguments and operands in messages.
char* quote_name_slot(int slot, const char* string);
char* quote_name_slot_len(int slot, const char* string, size_t length);
char* quote_name(const char* string);
char* quote_name_len(const char* string, size_t length);
void quote_slots_free();
// The number of result slots in use.
int quote_slot_count();

// Null settings mean the process-wide defaults (changed by the setters).
quote_settings* quote_options_clone(const quote_settings* settings);
quote_style quote_options_style(const quote_settings* settings);
void quote_options_set_style(quote_settings* settings, quote_style style);
int quote_options_set_char(quote_settings* settings, char c, int on);
int quote_options_set_flags(quote_settings* settings, int flags);
void quote_options_set_custom(quote_settings* settings, const char* open_mark, const char* close_mark);
