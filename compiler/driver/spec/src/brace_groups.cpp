// "%{...}" groups: switch substitution, conditions, N-way choices.
#include "spec/brace_groups.h"

#include "brace_body.h"

#include <cstdlib>
#include <cstring>

#include "diagnostics/diagnostic.h"
#include "driver/compiler_table.h"
#include "driver/run_state.h"
#include "driver/switch_table.h"
#include "spec/interpreter.h"
#include "spec/interpreter_state.h"
#include "spec/spec_functions.h"
#include "support/alloc_or_exit.h"
#include "support/char_classes.h"
#include "support/obstack.h"

namespace {

saved_switch* switch_entries() { return current_switches->entries; }
std::size_t switch_count() { return current_switches->count; }

bool is_blank(char c) { return c == ' ' || c == '\t'; }

const char* skip_blanks(const char* p)
{
    while (is_blank(*p))
        ++p;
    return p;
}

bool is_atom_char(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '+' || c == '=' || c == ',' || c == '.' || c == '@';
}

bool name_matches(const char* name, const char* atom, std::size_t length, bool starred)
{
    return std::strncmp(name, atom, length) == 0 && (starred || name[length] == '\0');
}

[[noreturn]] void invalid_group(const char* group, char at)
{
    fatal_error(UNKNOWN_LOCATION, "braced spec %qs is invalid at %qc", group, at);
}

// Skips "NAME(ARGS)" of a function call that is not evaluated.
const char* skip_function_call(const char* group, const char* p)
{
    while (*p != '\0' && *p != '(')
        ++p;
    if (*p == '\0')
        invalid_group(group, '\0');
    int depth = 0;
    for (; *p != '\0'; ++p) {
        if (*p == '(')
            ++depth;
        else if (*p == ')' && --depth == 0)
            return p + 1;
    }
    invalid_group(group, '\0');
}

// An atom with its escaping backslashes removed; a new text.
char* unescaped_atom(const char* start, const char* end)
{
    char* copy = static_cast<char*>(malloc_or_exit(static_cast<std::size_t>(end - start) + 1));
    char* out = copy;
    for (const char* p = start; p < end; ++p) {
        if (*p == '\\')
            ++p;
        *out++ = *p;
    }
    *out = '\0';
    return copy;
}

// The body after ":"; runs it when matched. Returns the position of the ";"
// or "}" that ends it, or null when the body failed.
const char* process_body(const char* p, const char* atom, bool starred, bool matched)
{
    brace_body body(p);
    if (body.uses_match() && !starred)
        fatal_error(UNKNOWN_LOCATION, "braced spec body %qs is invalid", p);
    if (!matched)
        return body.stop();

    const char* text = body.text();
    if (!body.uses_match())
        return do_spec_1(text, false, nullptr) < 0 ? nullptr : body.stop();
    std::size_t length = std::strlen(atom);
    for (std::size_t i = 0; i < switch_count(); ++i) {
        const char* name = switch_entries()[i].name;
        if (std::strncmp(name, atom, length) != 0 || !switch_is_live(i, static_cast<int>(length)))
            continue;
        if (do_spec_1(text, false, name + length) < 0)
            return nullptr;
        emit_switch(i, true);
        spec_state.suffix_substitution = nullptr;
    }
    return body.stop();
}

bool compiler_row_is(const char* atom)
{
    const compiler_entry* row = spec_state.input_compiler;
    return row != nullptr && row->suffix != nullptr && row->suffix[0] != '\0' &&
           std::strcmp(row->suffix + 1, atom) == 0;
}

// Appends the argument with its extension replaced by the %. substitution.
void append_with_substituted_suffix(const char* argument)
{
    std::size_t length = std::strlen(argument);
    std::size_t keep = length;
    for (std::size_t i = length; i-- > 0 && argument[i] != '/';) {
        if (argument[i] == '.') {
            keep = i;
            break;
        }
    }
    obstack_append(&run_state.driver_obstack, argument, keep);
    const char* suffix = spec_state.suffix_substitution;
    obstack_append(&run_state.driver_obstack, suffix, std::strlen(suffix));
    spec_state.arg_pending = true;
}

}  // namespace

bool switch_is_live(std::size_t index, int prefix_length)
{
    saved_switch* entries = switch_entries();
    saved_switch& entry = entries[index];
    if (entry.live_state != 0)
        return (entry.live_state & SW_IN_FORCE) != 0 &&
               (entry.live_state & (SW_OVERRIDDEN | SW_SUPPRESSED_FOR_GOOD)) == 0;
    if (prefix_length == 0 || prefix_length == 1)
        return true;
    const char* name = entry.name;
    std::size_t count = switch_count();
    switch (name[0]) {
    case 'O':
        for (std::size_t j = index + 1; j < count; ++j) {
            if (entries[j].name[0] == 'O') {
                entry.validated = true;
                entry.live_state |= SW_OVERRIDDEN;
                return false;
            }
        }
        break;
    case 'W':
    case 'f':
    case 'm':
    case 'g': {
        bool negative = std::strncmp(name + 1, "no-", 3) == 0;
        for (std::size_t j = index + 1; j < count; ++j) {
            const char* later = entries[j].name;
            if (later[0] != name[0])
                continue;
            bool cancels = negative ? std::strcmp(later + 1, name + 4) == 0
                                    : std::strncmp(later + 1, "no-", 3) == 0 && std::strcmp(later + 4, name + 1) == 0;
            if (cancels) {
                if (entry.known)
                    entry.validated = true;
                entry.live_state |= SW_OVERRIDDEN;
                return false;
            }
        }
        break;
    }
    default:
        break;
    }
    entry.live_state |= SW_IN_FORCE;
    return true;
}

void emit_switch(std::size_t index, bool omit_name)
{
    saved_switch& entry = switch_entries()[index];
    if ((entry.live_state & SW_SUPPRESSED) != 0)
        return;
    if (!omit_name) {
        do_spec_1("-", false, nullptr);
        do_spec_1(entry.name, true, nullptr);
    }
    if (entry.arguments != nullptr) {
        for (const char** argument = entry.arguments; *argument != nullptr; ++argument) {
            do_spec_1(" ", false, nullptr);
            if (spec_state.suffix_substitution != nullptr)
                append_with_substituted_suffix(*argument);
            else
                do_spec_1(*argument, true, nullptr);
        }
    }
    do_spec_1(" ", false, nullptr);
    entry.validated = true;
}

bool switch_matches(const char* atom, std::size_t length, bool starred)
{
    saved_switch* entries = switch_entries();
    for (std::size_t i = 0; i < switch_count(); ++i) {
        const char* name = entries[i].name;
        if (name_matches(name, atom, length, starred) && switch_is_live(i, starred ? static_cast<int>(length) : -1))
            return true;
        const char** arguments = entries[i].arguments;
        if (arguments != nullptr && length > 0 && (name[0] == 'D' || name[0] == 'U') && name[0] == atom[0] &&
            std::strncmp(arguments[0], atom + 1, length - 1) == 0 &&
            (starred || (name[1] == '\0' && arguments[0][length - 1] == '\0')) && switch_is_live(i, starred ? 1 : -1))
            return true;
    }
    return false;
}

const char* eval_brace_group(const char* position)
{
    const char* group = position;
    const char* p = position;
    bool ordered_set = false;
    bool disjunct_set = false;
    bool disjunct_matched = false;
    bool disjunct_starred = true;
    bool n_way_choice = false;
    bool n_way_matched = false;
    bool must_be_last = false;
    char* matched_atom = nullptr;

    do {
        if (must_be_last)
            invalid_group(group, *p);
        bool negated = false;
        bool suffix_test = false;
        bool row_test = false;
        bool starred = false;
        bool function_call = false;
        bool function_result = false;
        const char* atom = p;
        const char* atom_end = p;

        p = skip_blanks(p);
        if (*p == '!') {
            negated = true;
            p = skip_blanks(p + 1);
        }
        if (*p == '%' && p[1] == ':') {
            function_call = true;
            if (!disjunct_matched && !n_way_matched) {
                p = run_spec_function_call(p + 2, &function_result, nullptr);
                if (p == nullptr) {
                    std::free(matched_atom);
                    return nullptr;
                }
            } else {
                p = skip_function_call(group, p + 2);
            }
        } else {
            if (*p == '.') {
                suffix_test = true;
                ++p;
            } else if (*p == ',') {
                row_test = true;
                ++p;
            }
            atom = p;
            while (is_atom_char(*p) || *p == '\\') {
                if (*p == '\\') {
                    ++p;
                    if (*p == '\0')
                        fatal_error(UNKNOWN_LOCATION, "braced spec %qs ends in escape", group);
                }
                ++p;
            }
            atom_end = p;
            if (*p == '*') {
                starred = true;
                ++p;
            }
        }
        p = skip_blanks(p);

        char* name = function_call ? nullptr : unescaped_atom(atom, atom_end);
        std::size_t length = name != nullptr ? std::strlen(name) : 0;
        switch (*p) {
        case '&':
        case '}':
            if (disjunct_set || n_way_choice || negated || suffix_test || row_test || function_call || length == 0)
                invalid_group(group, *p);
            ordered_set = true;
            for (std::size_t i = 0; i < switch_count(); ++i)
                if (name_matches(switch_entries()[i].name, name, length, starred) &&
                    switch_is_live(i, starred ? static_cast<int>(length) : -1))
                    switch_entries()[i].ordering = true;
            if (*p == '}') {
                for (std::size_t i = 0; i < switch_count(); ++i) {
                    if (!switch_entries()[i].ordering)
                        continue;
                    switch_entries()[i].ordering = false;
                    emit_switch(i, false);
                }
            }
            break;
        case '|':
        case ':':
            if (ordered_set)
                invalid_group(group, *p);
            disjunct_set = true;
            if (!function_call && length == 0 && atom_end == atom) {
                if (!n_way_choice || disjunct_matched || *p == '|' || negated || suffix_test || row_test || starred)
                    invalid_group(group, *p);
                must_be_last = true;
                disjunct_matched = !n_way_matched;
                disjunct_starred = false;
            } else {
                if ((suffix_test || row_test) && starred)
                    invalid_group(group, *p);
                if (!starred)
                    disjunct_starred = false;
                if (!disjunct_matched && !n_way_matched) {
                    bool result;
                    if (function_call)
                        result = function_result;
                    else if (suffix_test)
                        result = std::strcmp(spec_state.input_suffix, name) == 0;
                    else if (row_test)
                        result = compiler_row_is(name);
                    else
                        result = switch_matches(name, length, starred);
                    if (result != negated) {
                        disjunct_matched = true;
                        std::free(matched_atom);
                        matched_atom = name;
                        name = nullptr;
                    }
                }
            }
            if (*p == ':') {
                p = process_body(p + 1, matched_atom != nullptr ? matched_atom : "", disjunct_starred,
                                 disjunct_matched && !n_way_matched);
                if (p == nullptr) {
                    std::free(name);
                    std::free(matched_atom);
                    return nullptr;
                }
                if (*p == ';') {
                    n_way_choice = true;
                    n_way_matched = n_way_matched || disjunct_matched;
                    disjunct_matched = false;
                    disjunct_starred = true;
                    std::free(matched_atom);
                    matched_atom = nullptr;
                }
            }
            break;
        default:
            invalid_group(group, *p);
        }
        std::free(name);
    } while (*p++ != '}');
    std::free(matched_atom);
    return p;
}

void suppress_switches(const char* name, std::size_t length, bool starred, bool keep_exported)
{
    for (std::size_t i = 0; i < switch_count(); ++i) {
        saved_switch& entry = switch_entries()[i];
        if (!name_matches(entry.name, name, length, starred))
            continue;
        entry.live_state |= SW_SUPPRESSED;
        if (keep_exported)
            entry.live_state |= SW_KEEP_EXPORTED;
        if (entry.known)
            entry.validated = true;
    }
}
