// The walk that validates the switches mentioned by any spec.
#include "driver/switch_validation.h"

#include <cstring>

#include "driver/compiler_table.h"
#include "driver/named_spec.h"
#include "driver/spec_nesting.h"
#include "driver/switch_table.h"

namespace {

bool is_atom_char(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '+' || c == '=' || c == ',' || c == '.' || c == '@';
}

void skip_blanks(const char*& p)
{
    while (*p == ' ' || *p == '\t')
        ++p;
}

void validate_matching(const char* atom, std::size_t length, bool starred, bool user_set)
{
    switch_table* table = current_switches;
    for (std::size_t i = 0; i < table->count; ++i) {
        saved_switch& sw = table->entries[i];
        if (std::strncmp(sw.name, atom, length) != 0)
            continue;
        if (!starred && sw.name[length] != '\0')
            continue;
        if (sw.known || user_set)
            sw.validated = true;
    }
}

// Scans a body up to its ";" or "}" at its own level, entering nested
// constructs; returns the position of that ";" or "}" (or the end).
const char* scan_body(const char* p, bool user_set)
{
    while (*p != '\0' && *p != ';' && *p != '}') {
        if (p[0] == '%' && (p[1] == '{' || p[1] == '<')) {
            p = mark_referenced_switches(p + 2, user_set, p[1] == '{');
            continue;
        }
        if (p[0] == '%' && (p[1] == 'W' || p[1] == '@') && p[2] == '{') {
            p = mark_referenced_switches(p + 3, user_set, true);
            continue;
        }
        if (*p == '{') {
            // A nested group without "%" cannot occur in valid specs; skip it.
            int depth = 1;
            ++p;
            while (*p != '\0' && depth > 0) {
                if (*p == '{')
                    ++depth;
                else if (*p == '}')
                    --depth;
                ++p;
            }
            continue;
        }
        ++p;
    }
    return p;
}

}  // namespace

const char* mark_referenced_switches(const char* p, bool user_set, bool braced)
{
    spec_nesting_guard guard;
    for (;;) {
        skip_blanks(p);
        if (*p == '!') {
            ++p;
            skip_blanks(p);
        }
        bool suffix_test = *p == '.' || *p == ',';
        if (suffix_test)
            ++p;
        const char* atom = p;
        while (is_atom_char(*p))
            ++p;
        std::size_t length = static_cast<std::size_t>(p - atom);
        bool starred = *p == '*';
        if (starred)
            ++p;
        skip_blanks(p);
        if (!suffix_test)
            validate_matching(atom, length, starred, user_set);
        if (!braced)
            return p;
        if (*p == '\0')
            return p;
        char c = *p++;
        if (c == '&' || c == '|')
            continue;
        if (c != ':')
            return p;
        for (;;) {
            p = scan_body(p, user_set);
            if (*p == '\0')
                return p;
            char end = *p++;
            if (end == '}')
                return p;
            break;  // ";": the next choice
        }
    }
}

namespace {

void walk_text(const char* text, bool user_set)
{
    if (text == nullptr)
        return;
    for (const char* p = text; *p != '\0';) {
        if (p[0] != '%' || p[1] == '\0') {
            ++p;
            continue;
        }
        if (p[1] == '{' || p[1] == '<') {
            p = mark_referenced_switches(p + 2, user_set, p[1] == '{');
            continue;
        }
        if ((p[1] == 'W' || p[1] == '@') && p[2] == '{') {
            p = mark_referenced_switches(p + 3, user_set, true);
            continue;
        }
        p += 2;
    }
}

}  // namespace

void validate_all_switches()
{
    for (std::size_t i = 0; i < compiler_table_size(); ++i)
        walk_text(compiler_table_row(i)->spec, false);
    for (const named_spec* spec = named_spec_list(); spec != nullptr; spec = spec->next)
        walk_text(*spec->text_variable, spec->user_set);
    walk_text(link_command_spec, false);
}
