// Whether a group can match the empty string, judged from its program text.
#ifndef TARVEL_SUPPORT_REGEX_GROUP_EMPTY_ANALYSIS_H
#define TARVEL_SUPPORT_REGEX_GROUP_EMPTY_ANALYSIS_H

#include "match_state.h"

#include <cstdint>

// Analyses the group whose op_group_start is at `at`, storing the results
// for it and the groups nested in it that had none yet. Returns the group's.
bool analyse_group_empty_match(const unsigned char* program, std::int64_t end, std::int64_t at, group_slot* groups,
                               std::uint64_t tracked);

#endif
