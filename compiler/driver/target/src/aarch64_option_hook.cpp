// The AArch64 target's option hook: what the driver records of the target
// options beyond their stored values.
#include "target/aarch64_options.h"

#include "options/decoded_option.h"
#include "options/option_values.h"

// Keeps the requested ISA flags beside the usable ones and stores the other target options in the
// option values. The explicit set is never masked; the effective set is derived from it, without
// the floating-point features when only general registers are allowed.
aarch64_isa_settings aarch64_isa = {};

void aarch64_store_isa_flags(const option_values* values, isa_flags flags)
{
    aarch64_isa.explicit_flags = flags;
    aarch64_isa.effective_flags = flags;
    // Applies a -mgeneral-regs-only seen earlier, since the assignment above has just restored the
    // masked bits.
    if ((values->x_target_flags & AARCH64_GENERAL_REGS_ONLY) != 0)
        aarch64_isa.effective_flags &= ~isa_flags{ISA_FP_REGISTER_FEATURES};
}

bool aarch64_target_option_handler(option_values* values, option_values* /*was_set*/, const decoded_option* decoded,
                                   location_t /*location*/)
{
    auto value = static_cast<std::int32_t>(decoded->value);
    switch (decoded->option_index) {
    case OPT_march_:
        values->x_march = decoded->argument;
        break;
    case OPT_mcpu_:
        values->x_mcpu = decoded->argument;
        break;
    case OPT_mtune_:
        values->x_mtune = decoded->argument;
        break;
    case OPT_mgeneral_regs_only:
        values->x_target_flags |= AARCH64_GENERAL_REGS_ONLY;
        // Masks the flags stored so far. The target flag set above makes a later
        // aarch64_store_isa_flags mask its new flags too, so either order gives the same effective
        // set.
        aarch64_isa.effective_flags = aarch64_isa.explicit_flags & ~isa_flags{ISA_FP_REGISTER_FEATURES};
        break;
    case OPT_mfix_cortex_a53_835769:
        values->x_mfix_cortex_a53_835769 = value;
        break;
    case OPT_mstrict_align:
        if (value != 0)
            values->x_target_flags |= AARCH64_STRICT_ALIGN;
        else
            values->x_target_flags &= ~AARCH64_STRICT_ALIGN;
        break;
    case OPT_momit_leaf_frame_pointer:
        values->x_momit_leaf_frame_pointer = value;
        break;
    case OPT_moutline_atomics:
        values->x_moutline_atomics = value;
        break;
    default:
        // Other options change nothing here but are still reported as handled.
        break;
    }
    return true;
}
