// Longest-prefix lookup of option spellings.
//
// The table keeps its index order (help, completion and suggestions walk it
// in that order), which is not byte order for every spelling; the binary
// search therefore runs over option_byte_order, a permutation of the rows
// sorted by text, so every spelling finds its own row.
#include "options/option_lookup.h"

#include <cstring>

#include "options/option_table.h"

namespace {

const option_record& row_at(std::size_t position) { return option_table[option_byte_order[position]]; }

// Position (in byte order) of the last row not greater than the text.
std::size_t last_not_greater(const char* text)
{
    std::size_t low = 0;
    std::size_t high = option_count;
    while (high - low > 1) {
        std::size_t middle = (low + high) / 2;
        const option_record& row = row_at(middle);
        if (std::strncmp(text, row.text + 1, row.text_length) < 0)
            high = middle;
        else
            low = middle;
    }
    return low;
}

bool matches(const option_record& row, const char* text)
{
    if (std::strncmp(text, row.text + 1, row.text_length) != 0)
        return false;
    return text[row.text_length] == '\0' || (row.flags & OPTF_JOINED);
}

bool starts_with(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// Abbreviations of "--" options, tried on the rows after position low.
std::size_t lookup_abbreviation(const char* text, std::size_t low)
{
    std::size_t length = std::strlen(text);
    std::size_t found = option_index_unknown;
    std::size_t found_position = 0;
    for (std::size_t position = low + 1; position < option_count; ++position) {
        const option_record& row = row_at(position);
        if (std::strncmp(text, row.text + 1, length) != 0)
            break;
        std::size_t index = option_byte_order[position];
        if (found == option_index_unknown) {
            if (row.flags & OPTF_JOINED)
                return option_index_unknown;
            found = index;
            found_position = position;
            continue;
        }
        const option_record& first = option_table[found];
        bool joined_twin = position == found_position + 1 && (row.flags & OPTF_JOINED) &&
                           row.text_length == first.text_length + 1 &&
                           std::strncmp(row.text, first.text, first.text_length + 1) == 0;
        if (!joined_twin)
            return option_index_unknown;
    }
    return found;
}

}  // namespace

std::size_t lookup_option_index(const char* text, std::uint32_t language_mask)
{
    std::size_t low = last_not_greater(text);
    std::size_t wrong_language = option_index_unknown;
    for (std::size_t index = option_byte_order[low]; index != option_count;
         index = option_table[index].shorter_prefix) {
        const option_record& row = option_table[index];
        if (!matches(row, text))
            continue;
        if (row.flags & language_mask)
            return index;
        if (option_is_rewrite_prefix(row))
            return option_index_unknown;
        if (wrong_language == option_index_unknown)
            wrong_language = index;
    }
    if (wrong_language == option_index_unknown && starts_with(text, "-"))
        return lookup_abbreviation(text, low);
    return wrong_language;
}
