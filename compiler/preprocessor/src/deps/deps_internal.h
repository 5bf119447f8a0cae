// Operations of the dependency record used only by its own code.
#pragma once

#include "preprocessor/deps.h"
#include "support/alloc_or_exit.h"

#include <cstdio>
#include <cstdlib>

// Source name of the record's internal checks.
inline constexpr const char DEPS_CHECK_SOURCE[] = "quenmar/mkdeps";

template <typename T>
void deps_array_append(deps_array<T>* array, T element)
{
    if (array->count == array->allocated) {
        array->allocated = array->allocated ? array->allocated * 2 : 16;
        array->elements = static_cast<T*>(realloc_or_exit(array->elements, array->allocated * sizeof(T)));
    }
    array->elements[array->count++] = element;
}

template <typename T>
void deps_array_release(deps_array<T>* array)
{
    std::free(array->elements);
    *array = {};
}

// The name without a matching vpath prefix and without leading "./"; points
// into the name.
const char* strip_vpath_prefix(const deps_state* deps, const char* name);

// The name, then the tail when given, quoted for make, in one buffer kept for
// the process and overwritten by the next call.
const char* quote_for_make(const char* name, const char* tail);

// Writes the name (quoted with its tail when quote is set) after a blank, or
// on a continued line when it would pass the wrap column; the new column.
unsigned write_wrapped_name(const char* name, std::FILE* stream, unsigned column, unsigned wrap_column, bool quote,
                            const char* tail);
