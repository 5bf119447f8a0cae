// Reporting of the errors recorded while decoding, and spelling candidates.
#pragma once

#include <cstddef>
#include <cstdint>

#include "containers/heap_vector.h"
#include "diagnostics/location.h"

struct option_record;

// Reports the recorded errors of one decoded option; true when it reported.
bool report_option_error(location_t location, const option_record* option, const char* option_text,
                         const char* argument, std::uint32_t errors, std::uint32_t language_mask);

// Adds the spellings (without their leading "-") under which the option can
// be written, each a new text the vector's owner frees. Nothing is added for
// a rewrite-only prefix.
void add_misspelling_candidates(heap_vector<char*>* candidates, const option_record* option, const char* text);

// The candidate closest to the argument, and in list_out a new text (freed by
// the caller) of all candidates separated by single spaces.
const char* candidates_list_and_hint(const char* argument, char** list_out, const heap_vector<const char*>* candidates);
