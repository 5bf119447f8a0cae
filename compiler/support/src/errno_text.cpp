#include "support/alloc_or_exit.h"

#include <cstdio>
#include <cstring>

namespace {
char undocumented_error_text[48];
}

// strerror on this platform answers every number; a null or empty answer
// (other C libraries) falls back to the shared buffer.
const char* errno_text(int error_number)
{
    const char* text = std::strerror(error_number);
    if (text != nullptr && *text != '\0' && std::strncmp(text, "Unknown error", 13) != 0)
        return text;
    std::snprintf(undocumented_error_text, sizeof undocumented_error_text, "undocumented error #%d", error_number);
    return undocumented_error_text;
}
