// An open conditional group ("#if" ... "#endif") of one buffer.
#pragma once

#include "preprocessor/engine.h"

struct cond_record {
    cond_record* next;           // enclosing conditional of the same buffer
    location_t line;             // where its opening directive is
    ident_node* guard_macro;     // candidate include-guard macro, or null
    unsigned char skip_elses;    // a group was taken, or the whole conditional is skipped
    unsigned char was_skipping;  // the engine was skipping when it opened
    int type;                    // directive row of its last directive: "if", "ifdef", "ifndef", "elif" or "else"
};
