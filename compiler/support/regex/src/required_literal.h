// The longest literal run that every match of a program contains, found on
// the path that every match takes (alternatives, optional and repeated
// parts are passed over). A search may give up at once on a subject that
// does not contain it.
#ifndef TARVEL_SUPPORT_REGEX_REQUIRED_LITERAL_H
#define TARVEL_SUPPORT_REGEX_REQUIRED_LITERAL_H

#include "support/regex.h"

#include <cstdint>

struct required_literal {
    const unsigned char* bytes = nullptr;  // null: none known
    std::int64_t length = 0;
};

// Programs that case-fold (a byte map) or exceed a few KiB have none.
required_literal find_required_literal(const regex_pattern& pattern);

#endif
