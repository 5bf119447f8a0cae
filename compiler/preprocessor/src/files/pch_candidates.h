// Precompiled headers that can replace a header: the header's path with
// ".kvh" appended, either a file or a directory of candidates.
#pragma once

#include "preprocessor/include_file.h"

enum pch_search_result {
    PCH_NONE,     // no candidate exists
    PCH_USABLE,   // file->pch_name names it; its descriptor is open in the file
    PCH_INVALID,  // candidates exist, none is usable
};

// For the file's current path.
pch_search_result find_pch_candidate(cpp_engine* engine, include_file* file);
