/*
 * Turns the names of the special macros into built-in macro nodes, driven by one table. Marking
 * picks a leading part of the table from the options and skips rows that depend on an absent
 * attribute callback. Restoring finds a single row by name and runs the same node set-up, so both
 * ways give a node the same type and kind.
 */
#include "identifiers/special_names.h"

#include "preprocessor/builtin_kind.h"
#include "preprocessor/identifiers.h"

#include <cstring>

namespace {

struct builtin_entry {
    const char* name;
    // Length without the terminating NUL, taken from sizeof the literal: 8 for "__LINE__".
    unsigned length;
    builtin_kind kind;
    bool always_warn;
};

#define BUILTIN_ROW(name, kind, warn)                                                                                  \
    {                                                                                                                  \
        name, sizeof(name) - 1, kind, warn                                                                             \
    }

constexpr builtin_entry builtin_rows[] = {
    BUILTIN_ROW("__TIMESTAMP__", BUILTIN_TIMESTAMP, false),
    BUILTIN_ROW("__TIME__", BUILTIN_TIME, false),
    BUILTIN_ROW("__DATE__", BUILTIN_DATE, false),
    BUILTIN_ROW("__FILE__", BUILTIN_FILE, false),
    BUILTIN_ROW("__FILE_NAME__", BUILTIN_FILE_NAME, false),
    BUILTIN_ROW("__BASE_FILE__", BUILTIN_BASE_FILE, false),
    BUILTIN_ROW("__LINE__", BUILTIN_LINE, true),
    BUILTIN_ROW("__INCLUDE_LEVEL__", BUILTIN_INCLUDE_LEVEL, true),
    BUILTIN_ROW("__COUNTER__", BUILTIN_COUNTER, true),
    BUILTIN_ROW("__has_attribute", BUILTIN_HAS_ATTRIBUTE, true),
    BUILTIN_ROW("__has_c_attribute", BUILTIN_HAS_C_ATTRIBUTE, true),
    BUILTIN_ROW("__has_cpp_attribute", BUILTIN_HAS_ATTRIBUTE, true),
    BUILTIN_ROW("__has_builtin", BUILTIN_HAS_BUILTIN, true),
    BUILTIN_ROW("__has_include", BUILTIN_HAS_INCLUDE, true),
    BUILTIN_ROW("__has_include_next", BUILTIN_HAS_INCLUDE_NEXT, true),
    BUILTIN_ROW("_Pragma", BUILTIN_PRAGMA, true),
    BUILTIN_ROW("__STDC__", BUILTIN_STDC, true),
};

#undef BUILTIN_ROW

// These counts cut the table from its end, so "_Pragma" must stay at index 15 and "__STDC__" at
// index 16. A new row belongs before "_Pragma", with the first two counts raised by one.
constexpr unsigned TRADITIONAL_ROWS = 15;  // no "_Pragma"
constexpr unsigned USUAL_ROWS = 16;        // no "__STDC__"
constexpr unsigned ALL_ROWS = sizeof builtin_rows / sizeof builtin_rows[0];

void make_builtin(cpp_engine* engine, const builtin_entry& row)
{
    ident_node* node = cpp_lookup(engine, reinterpret_cast<const unsigned char*>(row.name), row.length);
    node_set_type(node, NODE_BUILTIN_MACRO);
    if (row.always_warn)
        node_add_flags(node, NF_WARN);
    node->value.builtin = row.kind;
}

// "__has_cpp_attribute" shares BUILTIN_HAS_ATTRIBUTE, so these three kinds cover four rows.
bool needs_attribute_hook(builtin_kind kind)
{
    return kind == BUILTIN_HAS_ATTRIBUTE || kind == BUILTIN_HAS_C_ATTRIBUTE || kind == BUILTIN_HAS_BUILTIN;
}

}  // namespace

void cpp_mark_special_builtins(cpp_engine* engine)
{
    const cpp_option_set& options = engine->options;
    unsigned used = USUAL_ROWS;
    // The traditional setting is tested first and wins over the "__STDC__" option.
    if (options.traditional)
        used = TRADITIONAL_ROWS;
    else if (options.stdc_zero_in_system_headers && !options.iso_strict)
        used = ALL_ROWS;
    const bool attributes_unavailable =
        options.lang == LANG_ASSEMBLER || cpp_internals(engine)->callbacks.has_attribute == nullptr;
    for (unsigned i = 0; i < used; ++i) {
        // A skipped name stays an ordinary identifier, so testing whether it is defined says no.
        if (attributes_unavailable && needs_attribute_hook(builtin_rows[i].kind))
            continue;
        make_builtin(engine, builtin_rows[i]);
    }
}

void cpp_restore_special_builtin(cpp_engine* engine, const pushed_macro* saved)
{
    const std::size_t length = std::strlen(saved->name);
    // Comparing length + 1 bytes takes in the terminating NUL. A name that matches no row leaves
    // the table of identifiers untouched.
    for (const builtin_entry& row : builtin_rows)
        if (row.length == length && std::memcmp(row.name, saved->name, length + 1) == 0)
            make_builtin(engine, row);
}
