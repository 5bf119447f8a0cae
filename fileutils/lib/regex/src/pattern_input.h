// The converted view of a pattern or subject: translation, case folding and
// multibyte decoding, and the context of each position.
#pragma once

#include "byte_set.h"

#include <cstdint>
#include <cwchar>
#include <vector>

struct pattern_automaton;

// Marks a position that does not begin a character.
inline constexpr std::int32_t NO_CHAR_HERE = -1;

struct pattern_input {
  const unsigned char *raw_text = nullptr;
  std::int64_t raw_length = 0;
  const unsigned char *converted = nullptr;
  std::vector<unsigned char> converted_storage;
  std::vector<std::int32_t> wide;
  // Raw offset of each converted position (and of the end), kept only
  // when folding changed the encoded length of some character.
  std::vector<std::int64_t> raw_offsets;
  std::mbstate_t decode_state{};
  std::int64_t valid_length = 0;
  std::int64_t read_index = 0;
  std::int64_t logical_length = 0;
  std::int64_t stop = 0;
  unsigned tip_context = 0;
  const unsigned char *translation = nullptr;
  const byte_set *word_chars = nullptr;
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
  bool begins_char(std::int64_t i) const {
    return !multibyte() || i >= valid_length || wide_at(i) != NO_CHAR_HERE;
  }
  // Positions taken by the character at an index.
  std::int64_t char_length(std::int64_t i) const;
  bool at_end(std::int64_t i) const { return i >= logical_length; }
  // The unconverted byte behind a converted position.
  unsigned char raw_byte(std::int64_t i) const {
    return raw_text[offsets_in_use ? raw_offsets[static_cast<std::size_t>(i)] : i];
  }
  // Raw offset of a converted position, and the converted position of the
  // first character that starts at or after a raw offset.
  std::int64_t raw_offset_of(std::int64_t i) const;
  std::int64_t converted_index_of(std::int64_t raw) const;
};

// Converts the whole pattern for the parser.
int pattern_input_open_for_compile(pattern_input &input,
                                   const unsigned char *pattern,
                                   std::int64_t length,
                                   const unsigned char *translation,
                                   bool ignore_case,
                                   const pattern_automaton &dfa);
// Prepares a subject for matching; positions stay subject offsets.
int pattern_input_open_for_match(pattern_input &input,
                                 const unsigned char *subject,
                                 std::int64_t length,
                                 const unsigned char *translation,
                                 bool ignore_case,
                                 const pattern_automaton &dfa);

// Context bits of the character at a converted index (-1: before the text).
unsigned pattern_input_context_at(const pattern_input &input, std::int64_t index,
                                  int eflags);
