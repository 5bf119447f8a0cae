// Implied options of the language-independent options.
#include "options/implied_options.h"

#include "option_checks.h"
#include "option_values_access.h"
#include "options/decoded_option.h"
#include "options/option_storage.h"
#include "options/option_values.h"

namespace {

enum implied_value { TRIGGER_VALUE, UNUSED_AND_EXTRA };

struct implied_rule {
    std::size_t trigger;
    std::size_t implied;
    implied_value value;
};

const implied_rule common_rules[] = {
    {OPT_Wextra, OPT_Wabsolute_value, TRIGGER_VALUE},
    {OPT_Wextra, OPT_Wcast_function_type, TRIGGER_VALUE},
    {OPT_Wextra, OPT_Wclobbered, TRIGGER_VALUE},
    {OPT_Wextra, OPT_Wempty_body, TRIGGER_VALUE},
    {OPT_Wextra, OPT_Wexpansion_to_defined, TRIGGER_VALUE},
    {OPT_Wextra, OPT_Wignored_qualifiers, TRIGGER_VALUE},
    {OPT_Wextra, OPT_Wmissing_field_initializers, TRIGGER_VALUE},
    {OPT_Wextra, OPT_Wmissing_parameter_type, TRIGGER_VALUE},
    {OPT_Wextra, OPT_Wold_style_declaration, TRIGGER_VALUE},
    {OPT_Wextra, OPT_Woverride_init, TRIGGER_VALUE},
    {OPT_Wextra, OPT_Wsign_compare, TRIGGER_VALUE},
    {OPT_Wextra, OPT_Wsized_deallocation, TRIGGER_VALUE},
    {OPT_Wextra, OPT_Wtype_limits, TRIGGER_VALUE},
    {OPT_Wextra, OPT_Wuninitialized, TRIGGER_VALUE},
    {OPT_Wextra, OPT_Wunused_but_set_parameter, UNUSED_AND_EXTRA},
    {OPT_Wextra, OPT_Wunused_parameter, UNUSED_AND_EXTRA},
    {OPT_Wpedantic, OPT_Wexpansion_to_defined, TRIGGER_VALUE},
    {OPT_Wshadow, OPT_Wshadow_ivar, TRIGGER_VALUE},
    {OPT_Wshadow, OPT_Wshadow_local_, TRIGGER_VALUE},
    {OPT_Wshadow_local_, OPT_Wshadow_compatible_local_, TRIGGER_VALUE},
    {OPT_Wuninitialized, OPT_Wmaybe_uninitialized, TRIGGER_VALUE},
    {OPT_Wunused, OPT_Wunused_but_set_parameter, UNUSED_AND_EXTRA},
    {OPT_Wunused, OPT_Wunused_but_set_variable, TRIGGER_VALUE},
    {OPT_Wunused, OPT_Wunused_function, TRIGGER_VALUE},
    {OPT_Wunused, OPT_Wunused_label, TRIGGER_VALUE},
    {OPT_Wunused, OPT_Wunused_local_typedefs, TRIGGER_VALUE},
    {OPT_Wunused, OPT_Wunused_parameter, UNUSED_AND_EXTRA},
    {OPT_Wunused, OPT_Wunused_value, TRIGGER_VALUE},
    {OPT_Wunused, OPT_Wunused_variable, TRIGGER_VALUE},
    {OPT_fnon_call_exceptions, OPT_fexceptions, TRIGGER_VALUE},
    {OPT_ftree_vectorize, OPT_ftree_loop_vectorize, TRIGGER_VALUE},
    {OPT_ftree_vectorize, OPT_ftree_slp_vectorize, TRIGGER_VALUE},
    {OPT_funroll_all_loops, OPT_funroll_loops, TRIGGER_VALUE},
    {OPT_funroll_loops, OPT_frename_registers, TRIGGER_VALUE},
    {OPT_funroll_loops, OPT_fweb, TRIGGER_VALUE},
    {OPT_fvar_tracking_uninit, OPT_fvar_tracking, TRIGGER_VALUE},
};

}  // namespace

bool common_handle_option_auto(option_values* values, option_values* was_set, const decoded_option* decoded,
                               std::uint32_t language_mask, diagnostic_kind kind, location_t location,
                               const option_handler_set* handlers, diagnostic_engine* engine)
{
    OPTION_CHECK(decoded->canonical_count <= 2, "common_handle_option_auto");
    for (const implied_rule& rule : common_rules) {
        if (rule.trigger != decoded->option_index || option_was_set(was_set, rule.implied))
            continue;
        std::int64_t value = rule.value == TRIGGER_VALUE ? decoded->value
                                                         : (get(values, OPT_Wunused) && get(values, OPT_Wextra));
        apply_generated_option(values, was_set, rule.implied, nullptr, value, language_mask, kind, location, handlers,
                               true, engine);
    }
    return true;
}
