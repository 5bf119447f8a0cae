// Pruning of cancelled options and the canonical spelling of options.
#pragma once

#include <cstddef>
#include <cstdint>

struct decoded_option;

// Drops options that a later option of the same cancellation cycle makes
// pointless and moves the last -Wcomplain-wrong-lang and -fdiagnostics-color=
// right after the program name. Replaces the array by a new, trimmed one.
void prune_options(decoded_option** records, std::size_t* count);

// Fills canonical and canonical_count of the decoded option.
void generate_canonical_option(std::size_t option_index, const char* argument, std::int64_t value,
                               decoded_option* decoded);

// Fills a whole decoded option for an option that was not typed.
void generate_option(std::size_t option_index, const char* argument, std::int64_t value, std::uint32_t language_mask,
                     decoded_option* decoded);
