// The target decisions the driver asks for: which multilib directory to use
// and which values an option accepts. The target here keeps the defaults.
#pragma once

#include <cstddef>

#include "containers/heap_vector.h"

struct saved_switch;

struct driver_target_hooks {
    // Returns the multilib directory to use, given the one the rules chose.
    const char* (*compute_multilib)(const saved_switch* switches, std::size_t switch_count, const char* multilib_dir,
                                    const char* defaults, const char* select, const char* matches,
                                    const char* exclusions, const char* reuse);
    // The values a target option accepts, for completion; empty when unknown.
    heap_vector<const char*> (*get_valid_option_values)(int option_index, const char* prefix);
};

extern const driver_target_hooks target_hooks;
