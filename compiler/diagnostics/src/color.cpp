// The colour table, its overrides from TOV_COLORS, and the colour and
// hyperlink policies.

#include "diagnostics/color.h"

#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "diagnostics/internal_error.h"
#include "support/alloc_or_exit.h"

namespace {

// Builds the sequence by literal concatenation: the colour code, then an erase to the end of the
// line, so that the rest of the line takes the current background.
#define SGR(code) "\33[" code "m\33[K"

// One named colour. The owned flag tells whether sgr is a heap string that must be freed on
// replacement; the initial values are literals and must not be.
struct color_table_entry {
    const char* name;
    const char* sgr;
    unsigned char name_length;
    bool owned;
};

// name_length must equal the length of the name, since lookup compares it first. The null row ends
// the search and has to stay last.
color_table_entry color_table[] = {
    {"error", SGR("01;31"), 5, false},       {"warning", SGR("01;35"), 7, false},
    {"note", SGR("01;36"), 4, false},        {"range1", SGR("32"), 6, false},
    {"range2", SGR("34"), 6, false},         {"locus", SGR("01"), 5, false},
    {"quote", SGR("01"), 5, false},          {"path", SGR("01;36"), 4, false},
    {"fnname", SGR("01;32"), 6, false},      {"targs", SGR("35"), 5, false},
    {"fixit-insert", SGR("32"), 12, false},  {"fixit-delete", SGR("31"), 12, false},
    {"diff-filename", SGR("01"), 13, false}, {"diff-hunk", SGR("36"), 9, false},
    {"diff-delete", SGR("31"), 11, false},   {"diff-insert", SGR("32"), 11, false},
    {"type-diff", SGR("01;32"), 9, false},   {nullptr, nullptr, 0, false},
};

const char SGR_END[] = "\33[m\33[K";

// Takes a length because names from TOV_COLORS are slices of a longer string without their own
// terminator.
color_table_entry* find_entry(const char* name, size_t length)
{
    for (color_table_entry* entry = color_table; entry->name; ++entry)
        if (entry->name_length == length && std::memcmp(entry->name, name, length) == 0)
            return entry;
    return nullptr;
}

void set_entry(const char* name, size_t name_length, const char* value, size_t value_length)
{
    color_table_entry* entry = find_entry(name, name_length);
    // Unknown names are ignored, and parsing goes on with the next item.
    if (!entry)
        return;
    // Two bytes for the introducer and five for the ending, which includes the terminating zero:
    // "01;31" needs 5 + 7 = 12.
    char* sgr = static_cast<char*>(malloc_or_exit(value_length + 7));
    std::memcpy(sgr, "\33[", 2);
    std::memcpy(sgr + 2, value, value_length);
    std::memcpy(sgr + 2 + value_length, "m\33[K", 5);
    if (entry->owned)
        std::free(const_cast<char*>(entry->sgr));
    entry->sgr = sgr;
    entry->owned = true;
}

// Tests standard error, and requires TERM to be set to something other than "dumb".
bool usable_terminal()
{
    const char* term = std::getenv("TERM");
    return term && std::strcmp(term, "dumb") != 0 && isatty(STDERR_FILENO);
}

}  // namespace

// Returns whether colour is wanted: true if the variable is unset, false if it is empty. A
// malformed item stops the parsing but still returns true, and earlier items stay applied. In
// "error=01;32:note=red:quote=01" error is changed, note stops at 'r', and quote is not reached.
bool apply_color_settings()
{
    const char* value = std::getenv("TOV_COLORS");
    if (!value)
        return true;
    if (*value == '\0')
        return false;

    const char* name = value;
    const char* equals = nullptr;
    for (const char* p = value;; ++p) {
        if (*p == ':' || *p == '\0') {
            // An item without an equals sign is skipped. The end of the string closes the last
            // item just as a colon does.
            if (equals)
                set_entry(name, size_t(equals - name), equals + 1, size_t(p - equals - 1));
            if (*p == '\0')
                return true;
            name = p + 1;
            equals = nullptr;
            continue;
        }
        if (*p == '=') {
            // An empty name or a second equals sign within one item ends the parsing.
            if (p == name || equals)
                return true;
            equals = p;
            continue;
        }
        if (equals && !(*p >= '0' && *p <= '9') && *p != ';')
            return true;
    }
}

bool colorize_init(int policy)
{
    switch (policy) {
    case COLOR_POLICY_NEVER:
        return false;
    case COLOR_POLICY_ALWAYS:
        return apply_color_settings();
    case COLOR_POLICY_AUTO:
        // The order matters: without a usable terminal TOV_COLORS is not read and the table stays
        // as it was.
        return usable_terminal() && apply_color_settings();
    }
    internal_check_failed(__FILE__, __LINE__, "colorize_init");
}

// The returned string belongs to the table and may be freed when a later apply_color_settings
// replaces that entry. Unknown names give an empty string, so callers can print the result
// unconditionally.
const char* color_start_sequence(bool show_color, const char* name, size_t name_length)
{
    if (!show_color || !name)
        return "";
    const color_table_entry* entry = find_entry(name, name_length);
    return entry ? entry->sgr : "";
}

const char* color_start(bool show_color, const char* name)
{
    return color_start_sequence(show_color, name, name ? std::strlen(name) : 0);
}

const char* color_end_sequence(bool show_color) { return show_color ? SGR_END : ""; }

// TOV_URLS takes precedence over TERM_URLS, even when it is empty, which turns links off.
// Unrecognized values select the BEL form.
hyperlink_format parse_url_variables()
{
    const char* value = std::getenv("TOV_URLS");
    if (!value)
        value = std::getenv("TERM_URLS");
    if (!value)
        return URL_FORMAT_BEL;
    if (*value == '\0' || std::strcmp(value, "no") == 0)
        return URL_FORMAT_NONE;
    if (std::strcmp(value, "st") == 0)
        return URL_FORMAT_ST;
    return URL_FORMAT_BEL;
}

// Takes the same policy values as colorize_init. Only the automatic policy looks at the terminal.
hyperlink_format determine_url_format(int policy)
{
    switch (policy) {
    case COLOR_POLICY_NEVER:
        return URL_FORMAT_NONE;
    case COLOR_POLICY_ALWAYS:
        return parse_url_variables();
    case COLOR_POLICY_AUTO:
        break;
    default:
        internal_check_failed(__FILE__, __LINE__, "determine_url_format");
    }
    if (!usable_terminal())
        return URL_FORMAT_NONE;
    const char* colorterm = std::getenv("COLORTERM");
    if (colorterm && (std::strcmp(colorterm, "xfce4-terminal") == 0 || std::strcmp(colorterm, "gnome-terminal") == 0))
        return URL_FORMAT_NONE;
    // An explicit setting is honoured before the terminal names below can turn links off.
    if (std::getenv("TOV_URLS") || std::getenv("TERM_URLS"))
        return parse_url_variables();
    // Cannot be null here, because usable_terminal has already required TERM.
    const char* term = std::getenv("TERM");
    if (!colorterm && (std::strcmp(term, "xterm") == 0 || std::strcmp(term, "linux") == 0))
        return URL_FORMAT_NONE;
    return parse_url_variables();
}
