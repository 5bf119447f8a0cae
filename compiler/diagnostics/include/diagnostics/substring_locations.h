// Locations inside string literals: which source columns produced each byte
// of a (possibly concatenated) literal, found by reading the literal's text
// again from its file.
#pragma once

#include <cstddef>

#include "diagnostics/location.h"
#include "containers/prime_hash_map.h"
#include "cpp_services/cpp_services.h"

struct line_map_set;

// The N token locations of a literal concatenated from N >= 2 tokens.
struct string_concat_record {
    int count;
    location_t* locations;
};

// Concatenations by the start of the first token's spelling range. The
// table owns its records and releases them when it ends.
struct string_concat_table {
    string_concat_table();
    ~string_concat_table();
    string_concat_table(const string_concat_table&) = delete;
    string_concat_table& operator=(const string_concat_table&) = delete;
    prime_hash_map<location_t, string_concat_record*> records;
};

location_t string_concat_key(location_t loc);
void record_string_concatenation(string_concat_table* table, int count, const location_t* locations);
// The recorded locations (not copied) of the literal at loc, valid until
// that literal is recorded again or the table ends.
bool get_string_concatenation(string_concat_table* table, location_t loc, int* count, location_t** locations);

// Walks the locations of consecutive source columns from a start location.
class string_location_reader {
public:
    string_location_reader(location_t start, const line_map_set* set);
    location_pair next();

private:
    location_t current_;
    location_t step_;
};

// The source range of each byte of an interpreted literal.
class substring_ranges {
public:
    substring_ranges();
    ~substring_ranges();
    substring_ranges(const substring_ranges&) = delete;
    substring_ranges& operator=(const substring_ranges&) = delete;

    void add(location_pair range);
    // n one-column ranges taken from reader.
    void add_run(int n, string_location_reader& reader);
    int count() const { return count_; }
    location_pair operator[](int i) const { return ranges_[i]; }

private:
    location_pair* ranges_;
    int count_;
    int capacity_;
};

// The source bytes of one token of a literal.
struct string_piece {
    const unsigned char* text;
    size_t length;
};

// Interprets the literal's tokens in range-collecting mode: appends the
// source range of every byte (the terminating NUL included) to out. The
// escape-interpretation layer installs it; unset, substring ranges fail.
typedef bool (*string_range_interpreter)(cpp_engine* reader, const string_piece* strings,
                                         string_location_reader* readers, size_t count, substring_ranges* out,
                                         cpp_token_kind kind);
extern string_range_interpreter cpp_interpret_string_ranges;

// Null on success, else a short reason.
const char* cpp_string_ranges(cpp_engine* reader, const string_piece* strings, string_location_reader* readers,
                              size_t count, substring_ranges* out, cpp_token_kind kind);
const char* get_substring_ranges_for_loc(cpp_engine* reader, string_concat_table* table, location_t string_location,
                                         cpp_token_kind kind, substring_ranges* out);
// The location of bytes start..end with the caret at caret_index of the
// literal at string_location; null on success, else a short reason.
const char* get_location_within_string(cpp_engine* reader, string_concat_table* table, location_t string_location,
                                       cpp_token_kind kind, int caret_index, int start_index, int end_index,
                                       location_t* out);
