#include "support/alloc_or_exit.h"

#include <cstdio>
#include <cstring>

namespace {

char undocumented_error_text[48];

// Whether strerror's answer is a real text: the C libraries answer unknown
// numbers with a placeholder ("Unknown error N", "No error information").
bool is_documented(int error_number, const char* text)
{
    if (text == nullptr || *text == '\0' || std::strncmp(text, "Unknown error", 13) == 0)
        return false;
    return error_number == 0 || std::strcmp(text, "No error information") != 0;
}

}  // namespace

const char* errno_text(int error_number)
{
    const char* text = std::strerror(error_number);
    if (is_documented(error_number, text))
        return text;
    std::snprintf(undocumented_error_text, sizeof undocumented_error_text, "undocumented error #%d", error_number);
    return undocumented_error_text;
}
