// Lookups between enumeration value texts and their numbers.
#include <cstring>

#include "option_checks.h"
#include "options/option_table.h"

namespace {

// Unflagged rows suit every mask. Flagged ones need the driver bit, though other bits may be set
// too.
bool allowed_for_mask(const option_enum_value& row, std::uint32_t language_mask)
{
    return !(row.flags & OPTION_ENUM_DRIVER_ONLY) || (language_mask & OPTF_DRIVER);
}

}  // namespace

// Length 0 compares the whole text; otherwise only its first length characters count and the row
// must end there, so "auto,x" with length 4 matches "auto" but not "automatic". Returns the row's
// index, or -1 with value_out untouched.
int lookup_enum_value(const option_enum_value* values, const char* text, std::size_t length, std::int64_t* value_out,
                      std::uint32_t language_mask)
{
    bool whole = length == 0;
    for (int i = 0; values[i].text != nullptr; ++i) {
        const option_enum_value& row = values[i];
        bool equal = whole ? std::strcmp(row.text, text) == 0
                           : std::strncmp(row.text, text, length) == 0 && row.text[length] == '\0';
        if (!equal || !allowed_for_mask(row, language_mask))
            continue;
        *value_out = row.value;
        return i;
    }
    return -1;
}

bool opt_enum_arg_to_value(std::size_t option_index, const char* text, std::int64_t* value_out,
                           std::uint32_t language_mask)
{
    const option_record& option = option_table[option_index];
    OPTION_CHECK(option.variable_kind == VAR_ENUM, "opt_enum_arg_to_value");
    const option_enum& descriptor = option_enums[option.enum_index];
    // Index 0 is a valid match, hence the comparison with 0.
    return lookup_enum_value(descriptor.values, text, 0, value_out, language_mask) >= 0;
}

// The result tells whether the text is a canonical one, not whether any was found.
bool enum_value_to_text(const option_enum_value* values, const char** text_out, int value, std::uint32_t language_mask)
{
    for (int i = 0; values[i].text != nullptr; ++i) {
        const option_enum_value& row = values[i];
        if (row.value == value && (row.flags & OPTION_ENUM_CANONICAL) && allowed_for_mask(row, language_mask)) {
            *text_out = row.text;
            return true;
        }
    }
    // Without a canonical row, the first allowed row with this value supplies the text, but the
    // result is false.
    for (int i = 0; values[i].text != nullptr; ++i) {
        const option_enum_value& row = values[i];
        if (row.value == value && allowed_for_mask(row, language_mask)) {
            *text_out = row.text;
            return false;
        }
    }
    *text_out = nullptr;
    // No row fits: false with a null text.
    return false;
}
