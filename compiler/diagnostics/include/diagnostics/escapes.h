// Interpretation of string literals and character constants (escape
// sequences, universal character names, conversion to the execution
// character sets) and the checks of extended characters in identifiers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "diagnostics/location.h"
#include "cpp_services/cpp_services.h"

class string_location_reader;
class substring_ranges;
struct string_piece;

// A token's spelling, prefix, raw marker and quotes included.
struct counted_string {
    uint32_t length;
    const unsigned char* text;
};

// Concatenates and interprets count literal tokens into one NUL-terminated
// string in the execution character set of kind (malloc'd, the caller's).
// False when a conversion fails; the failure is reported.
bool cpp_interpret_strings(cpp_engine* engine, const counted_string* strings, size_t count, counted_string* out,
                           cpp_token_kind kind);
// The general form: with out null and readers and ranges given, the source
// range of every output byte is appended to ranges instead.
bool cpp_interpret_string_1(cpp_engine* engine, const counted_string* strings, size_t count, counted_string* out,
                            cpp_token_kind kind, string_location_reader* readers, substring_ranges* ranges);
// Interprets as a narrow string with the narrow converter a plain copy
// meanwhile; kind is not used.
bool cpp_interpret_string_untranslated(cpp_engine* engine, const counted_string* strings, size_t count,
                                       counted_string* out, cpp_token_kind kind);
// The range-collecting interpretation in the form substring locations call.
bool cpp_interpret_literal_ranges(cpp_engine* engine, const string_piece* strings, string_location_reader* readers,
                                  size_t count, substring_ranges* out, cpp_token_kind kind);

// The value of a character constant token of the given kind; *characters_seen
// receives the number of characters that count, *is_unsigned its signedness.
uint32_t cpp_interpret_char_constant(cpp_engine* engine, const counted_string* token, cpp_token_kind kind,
                                     unsigned* characters_seen, int* is_unsigned);

// Where a character stands.
enum identifier_position : int {
    IN_LITERAL = 0,
    IDENTIFIER_START = 1,
    IDENTIFIER_INSIDE = 2
};

// Reads a universal character name; *cursor enters just past the letter u,
// U or N and leaves after the escape. With a reader, range is extended over
// every byte read. False (cursor unmoved, value 0) when, in an identifier,
// the escape is to be taken as separate tokens.
bool _cpp_valid_ucn(cpp_engine* engine, const unsigned char** cursor, const unsigned char* limit,
                    int identifier_position, normalization_state* state, uint32_t* value, location_pair* range,
                    string_location_reader* reader);
// Reads one UTF-8 character; false (value 0, cursor unmoved) when the bytes
// are no character or, in C, no identifier character.
bool _cpp_accept_utf8_char(cpp_engine* engine, const unsigned char** cursor, const unsigned char* limit,
                           int identifier_position, normalization_state* state, uint32_t* value);
// The identifier spelled with escapes, in UTF-8, from the engine's pool.
cpp_identifier_node* _cpp_identifier_to_utf8(cpp_engine* engine, const unsigned char* spelling, size_t length);

// 0 not allowed in an identifier, 1 allowed, 2 allowed but not at the start.
int char_valid_in_identifier(cpp_engine* engine, uint32_t c, normalization_state* state);
