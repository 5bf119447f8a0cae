/*
 * Collects the directive names from the directive table into a null-terminated array, built on the
 * first call and shared by all later ones.
 */
#include "directives/directive_names.h"

#include "directives/directives.h"

#include <array>

const char* const* directive_name_candidates()
{
    static const std::array<const char*, DIRECTIVE_NAME_COUNT + 1> names = [] {
        std::array<const char*, DIRECTIVE_NAME_COUNT + 1> list{};
        for (unsigned row = 0; row < DIRECTIVE_NAME_COUNT; ++row)
            list[row] = cpp_directive_row(row)->name;
        return list;
    }();
    return names.data();
}
