// The converted view of a pattern or subject: translation, case folding and
// multibyte decoding, and the context of each position. A pattern is
// converted whole; a subject through a window that starts at a movable raw
// offset, is converted lazily and grows as the matcher reads on.
#pragma once

#include "byte_set.h"

#include <cstdint>
#include <cwchar>
#include <vector>

struct pattern_automaton;
struct match_context;

// Marks a position that does not begin a character.
inline constexpr std::int32_t NO_CHAR_HERE = -1;

struct pattern_input {
    const unsigned char* raw_text = nullptr;
    std::int64_t raw_length = 0;
    // Converted bytes of the window: owned storage when there is a
    // translation or folding, else the raw text from the window start on.
    const unsigned char* converted = nullptr;
    std::vector<unsigned char> converted_storage;
    // Multibyte locales: the wide character beginning at each position.
    std::vector<std::int32_t> wide;
    // Raw offset (from the window start) of each converted position, kept
    // while folding has changed the encoded length of some character.
    std::vector<std::int64_t> raw_offsets;
    std::mbstate_t decode_state{};
    std::int64_t window_start = 0;
    std::int64_t valid_length = 0;
    std::int64_t valid_raw_length = 0;
    std::int64_t buffer_length = 0;
    std::int64_t read_index = 0;
    // Length of the text from the window start, in converted positions.
    std::int64_t logical_length = 0;
    // The stop offset: raw (from the text start) and converted (from the
    // window start).
    std::int64_t raw_stop = 0;
    std::int64_t stop = 0;
    // Context of the position just before converted position 0.
    unsigned tip_context = 0;
    const unsigned char* translation = nullptr;
    const byte_set* word_chars = nullptr;
    bool ignore_case = false;
    bool is_utf8 = false;
    bool ascii_incompatible = false;
    bool converted_owned = false;
    bool offsets_in_use = false;
    bool anchors_at_newline = false;
    bool word_ops_used = false;
    int max_char_bytes = 1;

    bool multibyte() const { return max_char_bytes > 1; }
    unsigned char byte_at(std::int64_t i) const { return converted[i]; }
    std::int32_t wide_at(std::int64_t i) const { return wide[static_cast<std::size_t>(i)]; }
    bool begins_char(std::int64_t i) const { return !multibyte() || i >= valid_length || wide_at(i) != NO_CHAR_HERE; }
    // Positions taken by the character at an index.
    std::int64_t char_length(std::int64_t i) const;
    bool at_end(std::int64_t i) const { return i >= logical_length; }
    // The unconverted byte behind a converted position.
    unsigned char raw_byte(std::int64_t i) const
    {
        return raw_text[window_start + (offsets_in_use ? raw_offsets[static_cast<std::size_t>(i)] : i)];
    }
    // Raw offset, from the window start, of a converted position.
    std::int64_t raw_offset_of(std::int64_t i) const;
    // The converted position of the first character that starts at or after
    // a raw offset from the window start, within the valid window.
    std::int64_t converted_index_of(std::int64_t raw) const;
};

// Converts the whole pattern for the parser.
int pattern_input_open_for_compile(pattern_input& input, const unsigned char* pattern, std::int64_t length,
                                   const unsigned char* translation, bool ignore_case, const pattern_automaton& dfa);
// Sets a subject up for lazy conversion with a window of about
// `initial_size` positions; nothing is converted before the first
// repositioning.
int pattern_input_open_for_match(pattern_input& input, const unsigned char* subject, std::int64_t length,
                                 std::int64_t initial_size, const unsigned char* translation, bool ignore_case,
                                 const pattern_automaton& dfa);

// Reallocates the window to `size` positions.
int pattern_input_resize(pattern_input& input, std::int64_t size);
// The matcher's growth step: enlarges the window (to at least `min_size`
// positions), the matcher's state log with it, and converts on.
int pattern_input_extend(match_context& match, std::int64_t min_size);
// Makes converted position 0 correspond to a raw offset of the text.
int pattern_input_reposition(pattern_input& input, std::int64_t raw_offset, int eflags);

// Context bits of the character at a converted index (-1: before the window).
unsigned pattern_input_context_at(const pattern_input& input, std::int64_t index, int eflags);

// Context bits of the byte at a raw offset of the text (-1: before it), for
// texts read byte by byte without translation or folding.
unsigned pattern_input_raw_context(const pattern_input& input, std::int64_t offset, int eflags);
