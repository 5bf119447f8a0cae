// Replacing the parameters of a function-like macro's body by its arguments.
#pragma once

#include "macros/macro_expansion.h"

enum vaopt_answer : int {
    VAOPT_ERROR = 0,
    VAOPT_DROP = 1,
    VAOPT_INCLUDE = 2,
    VAOPT_BEGIN = 3,
    VAOPT_END = 4,
};

// Where a token stands relative to "__VA_OPT__ ( ... )".
struct vaopt_tracker {
    cpp_engine* engine;
    macro_arg* arg;  // the variadic argument; null while a definition is parsed
    bool variadic;
    bool last_was_paste;
    bool stringify;  // the group was written "#__VA_OPT__"
    int state;       // 0 outside, 1 after the name, 2 after its "(", 3 and more inside
    location_t paste_location;
    location_t location;  // of the "__VA_OPT__"
    vaopt_answer update;  // the answer for the group's ordinary tokens, once decided
};

vaopt_tracker make_vaopt_tracker(cpp_engine* engine, macro_arg* arg, bool variadic);
vaopt_answer vaopt_tracker_update(vaopt_tracker* tracker, const pp_token* token);
// Whether the tracker is still inside a "__VA_OPT__" group.
inline bool vaopt_tracker_open(const vaopt_tracker* tracker) { return tracker->state != 0; }

void replace_args(cpp_engine* engine, ident_node* node, macro_def* macro, macro_arg* args, location_t location);
const pp_token* stringify_argument(cpp_engine* engine, const pp_token* const* tokens, unsigned count);
void pre_expand_argument(cpp_engine* engine, macro_arg* arg);
void copy_with_paste_flag(cpp_engine* engine, const pp_token** slot, const pp_token* model);
