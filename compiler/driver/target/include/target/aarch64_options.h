// The AArch64 target's option hook and the -mcpu= rewriting for the
// assembler.
#pragma once

#include "diagnostics/location.h"
#include "target/isa_flags.h"

struct decoded_option;
struct option_values;

// The ISA flags chosen by options; the generated option values record has
// no room for them, so the target keeps them here.
struct aarch64_isa_settings {
    isa_flags explicit_flags;
    isa_flags effective_flags;
};
extern aarch64_isa_settings aarch64_isa;

enum : int {
    AARCH64_GENERAL_REGS_ONLY = 0x2,
    AARCH64_STRICT_ALIGN = 0x4,
};

// Records -march=, -mcpu=, -mtune= and the target switches; always true.
bool aarch64_target_option_handler(option_values* values, option_values* was_set, const decoded_option* decoded,
                                   location_t location);
void aarch64_store_isa_flags(const option_values* values, isa_flags flags);

// The -march= value (a new text) equivalent to an -mcpu= value; an unknown
// processor is fatal.
char* aarch64_canonical_mcpu(const char* value);
// The specs-language function "rewrite_mcpu": the last argument through
// aarch64_canonical_mcpu.
const char* aarch64_rewrite_mcpu(int argc, const char** argv);
