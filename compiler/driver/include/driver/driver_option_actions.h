// What each driver option does to the run state, found by option index.
#pragma once

#include <cstddef>

struct decoded_option;

// What becomes of a driver option after its action: the switch table records
// it, unvalidated or validated, or the action has dealt with it.
enum class option_outcome {
    record,
    record_validated,
    handled
};

using driver_option_action = option_outcome (*)(const decoded_option* decoded);

// The option's action, or null when the switch table just records it.
driver_option_action find_driver_option_action(std::size_t option_index);
