// The table of registered pragmas and namespaces, and its names across a
// precompiled-header load.

#include "pragmas/pragmas.h"

#include "diagnostics/cpp_diagnostics.h"
#include "preprocessor/identifiers.h"
#include "preprocessor/pool_storage.h"
#include "support/alloc_or_exit.h"

#include <cstdlib>
#include <cstring>

namespace {

ident_node* lookup_name(cpp_engine* engine, const char* name)
{
    return cpp_lookup(engine, reinterpret_cast<const unsigned char*>(name), std::strlen(name));
}

pragma_entry* new_entry(cpp_engine* engine, pragma_entry** list, ident_node* node)
{
    auto* entry = reinterpret_cast<pragma_entry*>(cpp_aligned_alloc(engine, sizeof(pragma_entry)));
    // Zeroing turns all flags off and gives a new namespace an empty list.
    std::memset(entry, 0, sizeof *entry);
    entry->node = node;
    // New entries go to the front, so a list runs from the newest to the oldest.
    entry->next = *list;
    *list = entry;
    return entry;
}

// The list the name goes into: the top level, or the namespace's (created
// when new). Null after reporting a clash.
pragma_entry** list_for(cpp_engine* engine, const char* space, const char* name, bool allow_name_expansion)
{
    pragma_entry** top = &cpp_internals(engine)->pragmas;
    if (space == nullptr) {
        if (allow_name_expansion) {
            cpp_report(engine, CPP_LEVEL_INTERNAL, "registering pragma \"%s\" with name expansion and no namespace",
                       name);
            return nullptr;
        }
        return top;
    }
    ident_node* node = lookup_name(engine, space);
    pragma_entry* entry = find_pragma_entry(*top, node);
    if (entry == nullptr) {
        entry = new_entry(engine, top, node);
        entry->is_namespace = 1;
        entry->allow_expansion = allow_name_expansion;
    } else if (!entry->is_namespace) {
        cpp_report(engine, CPP_LEVEL_INTERNAL, "registering \"%s\" as both a pragma and a pragma namespace", space);
        // The first registration fixes name expansion for the whole namespace, so a later request
        // that differs is refused.
        return nullptr;
    } else if (entry->allow_expansion != allow_name_expansion) {
        cpp_report(engine, CPP_LEVEL_INTERNAL, "registering pragmas in namespace \"%s\" with mismatched name expansion",
                   space);
        return nullptr;
    }
    return &entry->u.space;
}

std::size_t count_entries(const pragma_entry* list)
{
    std::size_t count = 0;
    for (; list != nullptr; list = list->next)
        count += 1 + (list->is_namespace ? count_entries(list->u.space) : 0);
    return count;
}

char** save_names(pragma_entry* list, char** out)
{
    for (; list != nullptr; list = list->next) {
        if (list->is_namespace)
            out = save_names(list->u.space, out);
        *out++ = strdup_or_exit(node_name(list->node));
    }
    return out;
}

char** restore_names(cpp_engine* engine, pragma_entry* list, char** names)
{
    for (; list != nullptr; list = list->next) {
        // Must walk exactly as save_names does, or names would land on the wrong entries.
        if (list->is_namespace)
            names = restore_names(engine, list->u.space, names);
        list->node = lookup_name(engine, *names);
        std::free(*names++);
    }
    return names;
}

}  // namespace

// Pointer comparison is enough because an identifier has one node per spelling. An empty list
// gives null.
pragma_entry* find_pragma_entry(pragma_entry* list, const ident_node* node)
{
    while (list != nullptr && list->node != node)
        list = list->next;
    return list;
}

// Null means the registration was refused and reported; the existing entry is left as it was.
pragma_entry* add_pragma_entry(cpp_engine* engine, const char* space, const char* name, bool allow_name_expansion)
{
    pragma_entry** list = list_for(engine, space, name, allow_name_expansion);
    if (list == nullptr)
        return nullptr;
    ident_node* node = lookup_name(engine, name);
    pragma_entry* entry = find_pragma_entry(*list, node);
    if (entry == nullptr)
        return new_entry(engine, list, node);
    if (entry->is_namespace)
        cpp_report(engine, CPP_LEVEL_INTERNAL, "registering \"%s\" as both a pragma and a pragma namespace", name);
    else if (space != nullptr)
        cpp_report(engine, CPP_LEVEL_INTERNAL, "#pragma %s %s is already registered", space, name);
    else
        cpp_report(engine, CPP_LEVEL_INTERNAL, "#pragma %s is already registered", name);
    return nullptr;
}

void cpp_add_pragma_handler(cpp_engine* engine, const char* space, const char* name, pragma_handler handler,
                            bool allow_expansion)
{
    // Checked before anything is added, so no entry without a handler can be found and called.
    if (handler == nullptr) {
        cpp_report(engine, CPP_LEVEL_INTERNAL, "registering pragma with NULL handler");
        return;
    }
    if (pragma_entry* entry = add_pragma_entry(engine, space, name, false)) {
        entry->allow_expansion = allow_expansion;
        entry->u.handler = handler;
    }
}

void cpp_add_deferred_pragma(cpp_engine* engine, const char* space, const char* name, std::uint32_t ident,
                             bool allow_expansion, bool allow_name_expansion)
{
    if (pragma_entry* entry = add_pragma_entry(engine, space, name, allow_name_expansion)) {
        // The flag makes directive_pragma pass on the number in u instead of calling a handler.
        entry->is_deferred = 1;
        entry->allow_expansion = allow_expansion;
        entry->u.ident = ident;
    }
}

char** collect_pragma_names(cpp_engine* engine)
{
    pragma_entry* list = cpp_internals(engine)->pragmas;
    // The extra slot keeps the size above zero when nothing is registered. It is not filled in, so
    // the array has no end marker.
    auto** names = static_cast<char**>(malloc_or_exit((count_entries(list) + 1) * sizeof(char*)));
    save_names(list, names);
    return names;
}

// Takes over the array from collect_pragma_names: each string is freed once looked up, then the
// array itself.
void reintern_pragma_names(cpp_engine* engine, char** names)
{
    restore_names(engine, cpp_internals(engine)->pragmas, names);
    std::free(names);
}
