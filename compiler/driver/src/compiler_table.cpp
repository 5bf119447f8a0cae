// The compiler table: built-in rows, rows from specs files, and the lookup
// by file suffix or -x language.
#include "driver/compiler_table.h"

#include <cstdlib>
#include <cstring>

#include "diagnostics/diagnostic.h"
#include "driver/builtin_data.h"
#include "driver/run_state.h"
#include "support/alloc_or_exit.h"

namespace {
// Maps an input's suffix or -x language to the row that says how to compile it. The built-in rows
// are copied into a growing array on first use and added rows follow them; lookups run from the
// end, so a later row overrides an earlier one. A suffix row may name a language instead of
// holding a spec, and the lookup then goes on to that language's row.
compiler_entry* rows = nullptr;
// Does not count the empty row that closes the table.
std::size_t row_count = 0;
std::size_t row_capacity = 0;
bool table_ready = false;

void ensure_table()
{
    if (!table_ready)
        reset_compiler_table();
}

void reserve_rows(std::size_t wanted)
{
    if (wanted <= row_capacity)
        return;
    // Doubling spares later calls a reallocation, but a growing array may move, so row pointers
    // must not be kept across an addition.
    row_capacity = wanted * 2;
    rows = static_cast<compiler_entry*>(realloc_or_exit(rows, row_capacity * sizeof(compiler_entry)));
}

const compiler_entry* find_language_row(const char* language)
{
    for (std::size_t i = row_count; i-- > 0;)
        if (rows[i].suffix[0] == '@' && std::strcmp(rows[i].suffix + 1, language) == 0)
            return &rows[i];
    return nullptr;
}

bool has_suffix(const char* name, std::size_t length, const char* suffix)
{
    // The suffix must be shorter than the name, so a file called just ".c" does not match ".c".
    std::size_t suffix_length = std::strlen(suffix);
    return suffix_length < length && std::strncmp(name + length - suffix_length, suffix, suffix_length) == 0;
}
}  // namespace

std::size_t compiler_table_size()
{
    ensure_table();
    return row_count;
}

const compiler_entry* compiler_table_row(std::size_t index)
{
    ensure_table();
    return index < row_count ? &rows[index] : nullptr;
}

void reset_compiler_table()
{
    // Only rows past the built-in ones own their strings. On the first call row_count is 0 and
    // nothing is freed.
    for (std::size_t i = builtin_compiler_count; i < row_count; ++i) {
        std::free(const_cast<char*>(rows[i].suffix));
        std::free(const_cast<char*>(rows[i].spec));
    }
    reserve_rows(builtin_compiler_count + 1);
    std::memcpy(rows, builtin_compiler_table, sizeof(builtin_compiler_table));
    row_count = builtin_compiler_count;
    rows[row_count] = compiler_entry{};
    table_ready = true;
}

// Takes over both strings: reset_compiler_table releases them with free, so they must come from
// malloc.
void add_compiler_row(const char* suffix, const char* spec)
{
    ensure_table();
    // Room for the new row and the closing one.
    reserve_rows(row_count + 2);
    rows[row_count++] = compiler_entry{suffix, spec, nullptr, 0, 0};
    rows[row_count] = compiler_entry{};
}

const compiler_entry* find_compiler_for_file(const char* name, std::size_t length, const char* language)
{
    ensure_table();
    if (language != nullptr && language[0] == '*')
        return nullptr;
    if (language != nullptr) {
        const compiler_entry* row = find_language_row(language);
        if (row == nullptr) {
            // Reported but not fatal, so the caller gets null and must cope with it.
            error_at(UNKNOWN_LOCATION, "language %s not recognized", language);
            return nullptr;
        }
        bool header_row = std::strcmp(row->suffix, "@c-header") == 0 || std::strcmp(row->suffix, "@c++-header") == 0;
        // The name is null when the call comes from the suffix lookup below.
        if (name != nullptr && std::strcmp(name, "-") == 0 && header_row && !run_state.preprocess_only)
            fatal_error(UNKNOWN_LOCATION, "cannot use %<-%> as input filename for a precompiled header");
        return row;
    }

    const compiler_entry* match = nullptr;
    bool standard_input = length == 1 && name[0] == '-';
    for (std::size_t i = row_count; i-- > 0 && match == nullptr;) {
        if (standard_input ? std::strcmp(rows[i].suffix, "-") == 0 : has_suffix(name, length, rows[i].suffix))
            match = &rows[i];
    }
    if (match == nullptr || match->spec[0] != '@')
        return match;
    if (match->spec[1] == '*')
        return nullptr;
    // A spec "@c" leads to the row whose suffix is "@c". The language lookup returns its row
    // directly, so this recurses only once.
    return find_compiler_for_file(nullptr, 0, match->spec + 1);
}
