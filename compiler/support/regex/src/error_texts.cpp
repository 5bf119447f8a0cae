/*
 * Turns error codes into English text. regex_error_text uses the code as a table index, and
 * regex_error_message copies that text into a caller's buffer, cutting it to fit and returning the
 * full size needed.
 */
#include "error_texts.h"

#include "support/regex.h"

#include <cstring>

namespace {

// Indexed directly by the code, so the order must follow the REG_ values and a new code needs its
// text at the matching position.
const char* const error_texts[] = {
    "Success",                               // REG_OK
    "No match",                              // REG_NOMATCH
    "Invalid regular expression",            // REG_BADPAT
    "Invalid collation character",           // REG_ECOLLATE
    "Invalid character class name",          // REG_ECTYPE
    "Trailing backslash",                    // REG_EESCAPE
    "Invalid back reference",                // REG_ESUBREG
    "Unmatched [ or [^",                     // REG_EBRACK
    "Unmatched ( or \\(",                    // REG_EPAREN
    "Unmatched \\{",                         // REG_EBRACE
    "Invalid content of \\{\\}",             // REG_BADBR
    "Invalid range end",                     // REG_ERANGE
    "Memory exhausted",                      // REG_ESPACE
    "Invalid preceding regular expression",  // REG_BADRPT
    "Premature end of regular expression",   // REG_EPREMATURE
    "Regular expression too big",            // REG_ETOOBIG
    "Unmatched ) or \\)",                    // REG_ECLOSEPAREN
};

constexpr int error_count = sizeof error_texts / sizeof error_texts[0];

}  // namespace

const char* regex_error_text(int code)
{
    if (code < 0 || code >= error_count)
        return "Unknown regular expression error";
    return error_texts[code];
}

std::size_t regex_error_message(int code, const regex_pattern*, char* buffer, std::size_t size)
{
    const char* text = regex_error_text(code);
    const std::size_t length = std::strlen(text) + 1;
    // Without a buffer the call only reports the size to allocate, terminator included.
    if (size == 0 || buffer == nullptr)
        return length;
    // "No match" needs 9 bytes: with size 4, three characters are copied, the terminator goes into
    // buffer[3] and 9 is returned, so a result above size means the text was cut.
    const std::size_t copied = length <= size ? length : size - 1;
    std::memcpy(buffer, text, copied);
    buffer[size < length ? size - 1 : length - 1] = '\0';
    return length;
}
