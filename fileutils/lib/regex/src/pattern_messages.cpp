// The messages of the error codes.
#include "pattern_messages.h"

#include "fileutils/translate.h"

#include <cstdlib>

namespace {

// Indexed by the error code itself, so the order of the entries is the numbering. An entry
// inserted in the middle would shift the text of each later code.
const char* const messages[] = {
    "Success",
    "No match",
    "Invalid regular expression",
    "Invalid collation character",
    "Invalid character class name",
    "Trailing backslash",
    "Invalid back reference",
    "Unmatched [, [^, [:, [., or [=",
    "Unmatched ( or \\(",
    "Unmatched \\{",
    "Invalid content of \\{\\}",
    "Invalid range end",
    "Memory exhausted",
    "Invalid preceding regular expression",
    "Premature end of regular expression",
    "Regular expression too big",
    "Unmatched ) or \\)",
};

}  // namespace

const char* pattern_message_text(int code)
{
    // The bound follows the size of the array, so a message appended at the end is accepted
    // without a change here.
    if (code < 0 || code >= static_cast<int>(sizeof messages / sizeof messages[0]))
        std::abort();
    return translate(messages[code]);
}
