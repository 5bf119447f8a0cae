/*
 * Derives the machine-readable name of a kind from its display text, checking the kind's range
 * before the lookup.
 */
#include "kind_name.h"

#include <cstring>

#include "diagnostics/internal_error.h"
#include "diagnostics/json_value.h"

json_string* json_kind_name(diagnostic_kind kind, const char* check)
{
    if (kind < 0 || kind >= DIAG_LAST_KIND)
        internal_check_failed(__FILE__, __LINE__, check);
    const char* text = diagnostic_kind_text(kind);
    const size_t length = std::strlen(text);
    if (length < 3 || text[length - 2] != ':' || text[length - 1] != ' ')
        internal_check_failed(__FILE__, __LINE__, check);
    // "error: " has 7 characters, so 5 are kept: "error".
    return new json_string(text, length - 2);
}
