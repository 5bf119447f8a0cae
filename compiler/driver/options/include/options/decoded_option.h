// Command-line options decoded against the option table.
#pragma once

#include <cstddef>
#include <cstdint>

struct obstack;

// Error bits recorded while decoding; reported later by report_option_error.
enum : std::uint32_t {
    ERR_DISABLED = 0x1,
    ERR_MISSING_ARGUMENT = 0x2,
    ERR_WRONG_LANGUAGE = 0x4,
    ERR_BAD_INTEGER = 0x8,
    ERR_OUT_OF_RANGE = 0x10,
    ERR_BAD_ENUM = 0x20,
    ERR_NEGATIVE_FORM = 0x40,
    ERR_BAD_ENUM_SET = 0x80,
};

struct decoded_option {
    std::uint64_t option_index;
    const char* warning_message;
    const char* argument;
    const char* original_text;
    const char* canonical[4];
    std::uint64_t canonical_count;
    std::int64_t value;
    std::int64_t mask;
    std::uint32_t errors;
};

// The obstack (65,536-byte chunks) holding every text option decoding builds;
// nothing on it is freed. Created once, before any option values record.
void init_option_obstack();
bool option_obstack_ready();
obstack* option_text_obstack();

// The texts joined into one text on the option obstack; the list ends with null.
const char* option_concat(const char* first, ...) __attribute__((sentinel));

// Decodes the option at elements[0] (the vector ends with null) into out and
// returns the number of elements consumed (1 to 4).
std::size_t decode_cmdline_option(const char* const* elements, std::uint32_t language_mask, decoded_option* out);

// Decodes a whole argument vector into a new array (freed by the caller with
// free) and prunes it.
void decode_cmdline_options(std::size_t count, const char* const* elements, std::uint32_t language_mask,
                            decoded_option** out_array, std::size_t* out_count);

void make_input_file_option(const char* text, decoded_option* out);

// True when the option is valid for the language mask.
bool option_valid_for_mask(std::size_t option_index, std::uint32_t language_mask);
