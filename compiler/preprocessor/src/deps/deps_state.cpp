// The dependency record: targets, dependencies and the C++ module rules.

#include "deps_internal.h"
#include "diagnostics/internal_error.h"
#include "support/filenames.h"

#include <cstring>
#include <utility>

namespace {

// Frees the strings first, then the array that holds them; the release also resets the array to
// empty.
void free_names(deps_array<char*>* names)
{
    for (std::uint32_t i = 0; i < names->count; ++i)
        std::free(names->elements[i]);
    deps_array_release(names);
}

void append_copy(deps_array<char*>* names, const char* name) { deps_array_append(names, strdup_or_exit(name)); }

// The base name with everything from its last "." replaced by ".o".
char* object_name(const char* main_name)
{
    const char* base = path_basename(main_name);
    const char* dot = std::strrchr(base, '.');
    // For "src/main.cpp" the base is "main.cpp" and the stem is 4, which gives "main.o"; a name
    // without a dot keeps its whole base. The extra 3 bytes hold ".o" and its NUL.
    const std::size_t stem = dot ? std::size_t(dot - base) : std::strlen(base);
    char* name = static_cast<char*>(malloc_or_exit(stem + 3));
    std::memcpy(name, base, stem);
    std::memcpy(name + stem, ".o", 3);
    return name;
}

}  // namespace

// Zero-filled memory is a valid empty record: the arrays have no elements, the module names are
// null and quoted_from is 0.
deps_state* deps_new() { return static_cast<deps_state*>(calloc_or_exit(1, sizeof(deps_state))); }

// The record owns every string in it, since the add functions store copies, so all of them are
// freed here. A null record is accepted.
void deps_delete(deps_state* deps)
{
    if (!deps)
        return;
    free_names(&deps->targets);
    free_names(&deps->deps);
    free_names(&deps->imports);
    for (std::uint32_t i = 0; i < deps->vpath.count; ++i)
        std::free(deps->vpath.elements[i].text);
    deps_array_release(&deps->vpath);
    std::free(deps->module_name);
    std::free(deps->cmi_name);
    std::free(deps);
}

// Unquoted targets precede quoted ones, each group in its order of arrival.
void deps_add_target_name(deps_state* deps, const char* name, bool quote)
{
    const std::uint32_t old_count = deps->targets.count;
    append_copy(&deps->targets, strip_vpath_prefix(deps, name));
    if (quote)
        return;
    // Fetched after the append, which may have moved the array.
    char** targets = deps->targets.elements;
    // quoted_from is both the number of unquoted targets and the index of the first quoted one.
    // When no quoted target exists yet, the new entry is already at that index and needs no swap.
    if (deps->quoted_from != old_count)
        std::swap(targets[deps->quoted_from], targets[old_count]);
    ++deps->quoted_from;
}

// Supplies a default target only when none was added, so explicit targets must be added before
// this call. An empty main name gives "-"; "src/main.cpp" gives "main.o".
void deps_add_implied_target(deps_state* deps, const char* main_name)
{
    if (deps->targets.count)
        return;
    if (!*main_name) {
        append_copy(&deps->targets, "-");
        return;
    }
    char* name = object_name(main_name);
    append_copy(&deps->targets, strip_vpath_prefix(deps, name));
    std::free(name);
}

// An empty name is treated as an internal error, so callers must filter it out. deps_load does so
// before it adds stored names.
void deps_add_dep(deps_state* deps, const char* name)
{
    if (!*name)
        internal_check_failed(DEPS_CHECK_SOURCE, __LINE__, "deps_add_dep");
    append_copy(&deps->deps, strip_vpath_prefix(deps, name));
}

// A record describes at most one module: a non-null module_name marks it as set, and a second call
// is an internal error.
void deps_add_module_target(deps_state* deps, const char* module_name, const char* cmi_name, bool is_header_unit)
{
    if (deps->module_name)
        internal_check_failed(DEPS_CHECK_SOURCE, __LINE__, "deps_add_module_target");
    deps->module_name = strdup_or_exit(module_name);
    deps->cmi_name = strdup_or_exit(cmi_name);
    deps->is_header_unit = is_header_unit;
}

// Module names are not file paths, so no vpath prefix is stripped; deps_emit adds the tail when
// writing.
void deps_add_module_import(deps_state* deps, const char* module_name) { append_copy(&deps->imports, module_name); }
