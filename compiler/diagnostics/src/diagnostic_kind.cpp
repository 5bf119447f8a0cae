// Prefix texts and colour names of the diagnostic kinds.

#include "diagnostics/diagnostic_kind.h"

#include "diagnostics/internal_error.h"

namespace {

// An entry's position is the number of its kind, so the table must follow the order of the
// enumeration. A null colour means the kind has no colour name.
struct kind_description {
    const char* text;
    const char* color;
};

// Terminated by an entry that is never printed.
const kind_description kinds[] = {
    {"", nullptr},
    {"", nullptr},
    {"fatal error: ", "error"},
    {"internal compiler error: ", "error"},
    {"error: ", "error"},
    {"sorry, unimplemented: ", "error"},
    {"warning: ", "warning"},
    {"anachronism: ", "warning"},
    {"note: ", "note"},
    {"debug: ", "note"},
    {"path: ", "path"},
    {"pedwarn: ", nullptr},
    {"permerror: ", nullptr},
    {"error: ", nullptr},
    {"internal compiler error: ", "error"},
    {"must-not-happen", nullptr},
};

// Catches a missing or extra entry, but not two that are swapped.
static_assert(sizeof kinds / sizeof kinds[0] == DIAG_LAST_KIND + 1);

}  // namespace

// The text is untranslated; diagnostic_kind_prefix translates it. A kind out of range is an
// internal failure.
const char* diagnostic_kind_text(diagnostic_kind kind)
{
    if (kind < 0 || kind >= DIAG_LAST_KIND)
        internal_check_failed(__FILE__, __LINE__, "diagnostic_kind_text");
    return kinds[kind].text;
}

// Unlike the text lookup, a kind out of range simply gives null.
const char* diagnostic_kind_color_name(diagnostic_kind kind)
{
    if (kind < 0 || kind >= DIAG_LAST_KIND)
        return nullptr;
    return kinds[kind].color;
}
