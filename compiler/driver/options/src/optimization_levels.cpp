// Option values records: initialisation and optimisation-level defaults.
#include <cstring>

#include "diagnostics/diagnostic.h"
#include "option_checks.h"
#include "option_values_access.h"
#include "options/decoded_option.h"
#include "options/option_finalization.h"
#include "options/option_lookup.h"
#include "options/option_table.h"
#include "options/option_values.h"
#include "options/target_option_hooks.h"

// Fills an option values record with defaults and then adjusts it for the chosen optimisation
// level. Initialisation copies a static image, puts in fixed and target defaults, and lets a
// target hook finish. The level pass first walks the decoded options to settle the level and its
// size, fast and debug flags, then runs the generic default rows through one function that turns
// an option on or off, and ends with the target's own rows.
option_target_hooks option_target = {};

// Needs the option obstack to be ready beforehand. was_set may be null; otherwise it is zeroed, so
// that no option counts as explicitly set. The target hook runs last and can therefore override
// the values put in before it.
void init_options_struct(option_values* values, option_values* was_set)
{
    OPTION_CHECK(option_obstack_ready(), "init_options_struct");
    std::memcpy(values, option_values_image, sizeof(option_values));
    if (was_set)
        std::memset(was_set, 0, sizeof(option_values));
    put(values, OPT_fsigned_char, 0);
    put(values, OPT_fshort_enums, 2);
    put(values, OPT_mbig_endian, option_target.default_target_flags);
    put(values, OPT_funwind_tables, option_target.default_unwind_tables);
    if (option_target.init_values)
        option_target.init_values(values);
}

namespace {

// Size optimisation runs at level 2, so it passes LEVEL_2_PLUS and needs the separate size test to
// stay out of LEVEL_2_PLUS_SPEED_ONLY. LEVEL_END is the table terminator and must not reach this
// function; the check names the caller.
bool level_enabled(level_class level_class, int level, bool size, bool fast, bool debug)
{
    switch (level_class) {
    case LEVEL_ALL:
        return true;
    case LEVEL_0_ONLY:
        return level == 0;
    case LEVEL_1_PLUS:
        return level >= 1;
    case LEVEL_1_PLUS_SPEED_ONLY:
        return level >= 1 && !size && !debug;
    case LEVEL_1_PLUS_NOT_DEBUG:
        return level >= 1 && !debug;
    case LEVEL_2_PLUS:
        return level >= 2;
    case LEVEL_2_PLUS_SPEED_ONLY:
        return level >= 2 && !size && !debug;
    case LEVEL_3_PLUS:
        return level >= 3;
    case LEVEL_3_PLUS_AND_SIZE:
        return level >= 3 || size;
    case LEVEL_SIZE:
        return size;
    case LEVEL_FAST:
        return fast;
    case LEVEL_END:
        break;
    }
    OPTION_CHECK(false, "maybe_default_option");
    return false;
}

void set_level(option_values* values, int level, int size, int fast, int debug)
{
    values->x_optimize_level = level;
    values->x_optimize_size = size;
    values->x_optimize_fast = fast;
    values->x_optimize_debug = debug;
}

}  // namespace

void maybe_default_option(option_values* values, option_values* was_set, const level_default_row* row, int level,
                          bool size, bool fast, bool debug, std::uint32_t language_mask,
                          const option_handler_set* handlers, location_t location, diagnostic_engine* engine)
{
    // These mirror the combinations given to set_level: size with level 2, fast with 3, debug with
    // 1. A new -O form that breaks the pairing fails here.
    OPTION_CHECK(!size || level == 2, "maybe_default_option");
    OPTION_CHECK(!fast || level == 3, "maybe_default_option");
    OPTION_CHECK(!debug || level == 1, "maybe_default_option");
    bool enabled = level_enabled(row->level, level, size, fast, debug);
    const option_record& option = option_table[row->option_index];
    if (enabled) {
        apply_generated_option(values, was_set, row->option_index, row->argument, row->value, language_mask,
                               DIAG_UNSPECIFIED, location, handlers, true, engine);
        return;
    }
    // A row that does not apply still sets its option to the opposite: a LEVEL_2_PLUS row with
    // value 1 applies 0 at level 1. Rows with an argument, options that reject a negative form and
    // parameters have no such opposite and are left alone.
    if (row->argument == nullptr && !(option.attributes & OPTA_REJECT_NEGATIVE) && !(option.flags & OPTF_PARAMS))
        apply_generated_option(values, was_set, row->option_index, nullptr, row->value == 0, language_mask,
                               DIAG_UNSPECIFIED, location, handlers, true, engine);
}

void apply_optimization_level_defaults(option_values* values, option_values* was_set, const decoded_option* decoded,
                                       std::size_t count, location_t location, std::uint32_t language_mask,
                                       const option_handler_set* handlers, diagnostic_engine* engine)
{
    bool openacc = false;
    // Element 0 is the program name. Each valid level option overwrites all four fields, so the
    // last one wins and -Os -O3 leaves no size flag behind.
    for (std::size_t i = 1; i < count; ++i) {
        const decoded_option& option = decoded[i];
        switch (option.option_index) {
        case OPT_O:
            if (option.argument == nullptr || *option.argument == '\0') {
                set_level(values, 1, 0, 0, 0);
                break;
            }
            {
                std::int64_t level = parse_integer_argument(option.argument, nullptr, false);
                // A bad argument reports an error and keeps the level reached so far.
                if (level == -1) {
                    error_at(location, "argument to %<-O%> should be a non-negative integer, %<g%>, %<s%>, %<z%> or "
                                       "%<fast%>");
                    break;
                }
                // The comparison is unsigned, so a value that turned negative in the parser's cast
                // is capped as well. -O300 becomes 255, while -O9 stays 9 and counts as level 3 or
                // more.
                std::uint64_t capped =
                    static_cast<std::uint64_t>(level) > 255 ? 255 : static_cast<std::uint64_t>(level);
                set_level(values, static_cast<int>(capped), 0, 0, 0);
            }
            break;
        case OPT_Os:
            set_level(values, 2, 1, 0, 0);
            break;
        case OPT_Oz:
            set_level(values, 2, 2, 0, 0);
            break;
        case OPT_Ofast:
            set_level(values, 3, 0, 1, 0);
            break;
        case OPT_Og:
            set_level(values, 1, 0, 0, 1);
            break;
        case OPT_fopenacc:
            if (option.value != 0)
                openacc = true;
            break;
        default:
            break;
        }
    }
    // Read back from values, so without a level option the level is whatever the record held on
    // entry. -Os and -Oz store sizes 1 and 2, but both become true here.
    int level = values->x_optimize_level;
    bool size = values->x_optimize_size != 0;
    bool fast = values->x_optimize_fast != 0;
    bool debug = values->x_optimize_debug != 0;
    for (const level_default_row* row = default_level_options; row->level != LEVEL_END; ++row)
        maybe_default_option(values, was_set, row, level, size, fast, debug, language_mask, handlers, location, engine);
    if (openacc)
        put_unless_set(values, was_set, OPT_fipa_pta, 1);
    if (level >= 2)
        put_unless_set(values, was_set, OPT__param_max_fields_for_field_sensitive_, 100);
    if (size)
        put_unless_set(values, was_set, OPT__param_min_crossjump_insns_, 1);
    if (debug)
        put_unless_set(values, was_set, OPT__param_max_combine_insns_, 2);
    if (option_target.level_defaults == nullptr)
        return;
    // Target rows follow the generic ones, so where both name an option the target's row is
    // applied later.
    for (const level_default_row* row = option_target.level_defaults; row->level != LEVEL_END; ++row)
        maybe_default_option(values, was_set, row, level, size, fast, debug, language_mask, handlers, location, engine);
}
