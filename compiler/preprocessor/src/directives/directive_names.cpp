#include "directives/directive_names.h"

#include "directives/directives.h"

const char* const* directive_name_candidates()
{
    static const char* names[DIRECTIVE_NAME_COUNT + 1] = {};
    if (names[0] == nullptr)
        for (unsigned row = 0; row < DIRECTIVE_NAME_COUNT; ++row)
            names[row] = cpp_directive_row(row)->name;
    return names;
}
