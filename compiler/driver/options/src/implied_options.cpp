// Implied options: the generated rule lists applied to a handled option.
#include "options/implied_options.h"

#include "option_checks.h"
#include "option_values_access.h"
#include "options/decoded_option.h"
#include "options/option_storage.h"
#include "options/option_values.h"
#include "cpp_services/cpp_services.h"

namespace {

// Spreads one handled option to the options it implies, and moves warning settings between the
// option values and the preprocessor's own record. Each language handler is a thin wrapper that
// hands a list index to one shared loop, which scans that list's rules, computes a value for each
// match and applies it as a generated option. The two preprocessor functions work in opposite
// directions: one pushes a single option out, the other pulls a whole set in.
std::int64_t implied_value_of(implied_value expression, const option_values* values, std::int64_t value)
{
    switch (expression) {
    case IMPLIED_VALUE:
        return value;
    case IMPLIED_TRUTH:
        return value != 0;
    case IMPLIED_DOUBLE_TRUTH:
        return value != 0 ? 2 : 0;
    case IMPLIED_THREE_IF_SET:
        return value != 0 ? 3 : 0;
    case IMPLIED_UNUSED_AND_EXTRA:
        // Ignores the trigger's value and reads both options from values, so the result depends on
        // what is stored by the time the rule runs.
        return get(values, OPT_Wunused) != 0 && get(values, OPT_Wextra) != 0;
    case IMPLIED_FORMAT:
        // A trigger value of 1 gives 1 here and 0 in the next case; a value of 2 gives 1 in both.
        return value >= 1;
    case IMPLIED_FORMAT2:
        return value >= 2;
    }
    return value;
}

// Scans the whole list in order and does not stop at the first match, since one trigger can have
// several rules. The result is true even when no rule matched.
bool apply_rules(std::size_t list, option_values* values, option_values* was_set, const decoded_option* decoded,
                 std::uint32_t language_mask, diagnostic_kind kind, location_t location,
                 const option_handler_set* handlers, diagnostic_engine* engine, const char* routine)
{
    OPTION_CHECK(decoded->canonical_count <= 2, routine);
    const implied_rule_list& rules = implied_rules_by_language[list];
    for (std::size_t i = 0; i < rules.count; ++i) {
        const implied_option_rule& rule = rules.rules[i];
        // An implied option already marked in was_set keeps its value, so an explicit setting is
        // not overridden by a group option.
        if (rule.trigger != decoded->option_index || option_was_set(was_set, rule.implied))
            continue;
        // The argument is null because a rule supplies just a number, worked out from the
        // trigger's value.
        apply_generated_option(values, was_set, rule.implied, nullptr,
                               implied_value_of(rule.value, values, decoded->value), language_mask, kind, location,
                               handlers, true, engine);
    }
    return true;
}

}  // namespace

TOV_IMPLIED_HANDLER(common_handle_option_auto)
{
    return apply_rules(implied_rules_common, values, was_set, decoded, language_mask, kind, location, handlers, engine,
                       "common_handle_option_auto");
}

// The second parameter is an index into implied_rules_by_language, so the numbers below must
// follow the order of that table. #name gives the consistency check the handler's own name. The
// body depends on TOV_IMPLIED_HANDLER declaring its parameters with exactly these names.
#define TOV_LANGUAGE_HANDLER(name, bit)                                                                                \
    TOV_IMPLIED_HANDLER(name)                                                                                          \
    {                                                                                                                  \
        return apply_rules(bit, values, was_set, decoded, language_mask, kind, location, handlers, engine, #name);     \
    }

TOV_LANGUAGE_HANDLER(implied_options_Ada, 0)
TOV_LANGUAGE_HANDLER(implied_options_AdaSCIL, 1)
TOV_LANGUAGE_HANDLER(implied_options_AdaWhy, 2)
TOV_LANGUAGE_HANDLER(implied_options_C, 3)
TOV_LANGUAGE_HANDLER(implied_options_Cxx, 4)
TOV_LANGUAGE_HANDLER(implied_options_D, 5)
TOV_LANGUAGE_HANDLER(implied_options_Fortran, 6)
TOV_LANGUAGE_HANDLER(implied_options_Go, 7)
TOV_LANGUAGE_HANDLER(implied_options_LTO, 8)
TOV_LANGUAGE_HANDLER(implied_options_LTODump, 9)
TOV_LANGUAGE_HANDLER(implied_options_Modula2, 10)
TOV_LANGUAGE_HANDLER(implied_options_ObjC, 11)
TOV_LANGUAGE_HANDLER(implied_options_ObjCxx, 12)
TOV_LANGUAGE_HANDLER(implied_options_Rust, 13)

void implied_preprocessor_options(const option_values* values, std::size_t option_index, cpp_option_set* cpp)
{
    // Keeps the low eight bits, so a stored -1 would arrive as 255.
    auto byte = [&](std::size_t option) { return static_cast<unsigned char>(get(values, option)); };
    switch (option_index) {
    case OPT_Wbidi_chars_:
        cpp->bidi_level = byte(option_index);
        break;
    case OPT_Wbuiltin_macro_redefined:
        cpp->warn_builtin_redefined = byte(option_index);
        break;
    case OPT_Wcxx_compat:
        cpp->warn_named_operators = byte(option_index);
        break;
    case OPT_Wcxx11_compat:
        // Compared with 0 instead of narrowed, so a nonzero value cannot be cut down to false.
        cpp->warn_cxx11_compat = get(values, option_index) != 0;
        break;
    case OPT_Wcxx20_compat:
        cpp->warn_cxx20_compat = get(values, option_index) != 0;
        break;
    case OPT_Wc11_c2x_compat:
        // The signed type keeps a negative setting negative, where the byte helper would turn it
        // into a large positive number.
        cpp->warn_c11_c2x = static_cast<signed char>(get(values, option_index));
        break;
    case OPT_Wc90_c99_compat:
        cpp->warn_c90_c99 = static_cast<signed char>(get(values, option_index));
        break;
    default:
        break;
    }
}

// Overwrites each listed option unconditionally and takes no was-set record, so a call after
// options were handled would replace their values. It reads back the seven fields that
// implied_preprocessor_options writes, along with others that have no case there; a change to one
// of the seven mappings has to be matched in both functions.
void import_preprocessor_settings(option_values* values, const cpp_option_set* cpp)
{
    put(values, OPT_Wbidi_chars_, cpp->bidi_level);
    put(values, OPT_Wbuiltin_macro_redefined, cpp->warn_builtin_redefined);
    put(values, OPT_Wcxx_compat, cpp->warn_named_operators);
    put(values, OPT_Wcxx11_compat, cpp->warn_cxx11_compat);
    put(values, OPT_Wcxx20_compat, cpp->warn_cxx20_compat);
    put(values, OPT_Wc11_c2x_compat, cpp->warn_c11_c2x);
    put(values, OPT_Wc90_c99_compat, cpp->warn_c90_c99);
    put(values, OPT_Wcomment, cpp->warn_nested_comment);
    put(values, OPT_Wdate_time, cpp->warn_date_time);
    put(values, OPT_Wdeprecated, cpp->warn_deprecated);
    put(values, OPT_Wendif_labels, cpp->warn_endif_text);
    put(values, OPT_Wexpansion_to_defined, cpp->warn_defined_in_expansion);
    put(values, OPT_Winvalid_pch, cpp->warn_bad_pch);
    put(values, OPT_Winvalid_utf8, cpp->warn_bad_utf8);
    put(values, OPT_Wliteral_suffix, cpp->warn_suffix_space);
    put(values, OPT_Wlong_long, cpp->warn_long_long);
    put(values, OPT_Wmissing_include_dirs, cpp->warn_missing_dirs);
    put(values, OPT_Wmultichar, cpp->warn_multichar);
    put(values, OPT_Wnormalized_, cpp->normalization_level);
    put(values, OPT_Wpedantic, cpp->pedantic);
    put(values, OPT_Wtraditional, cpp->warn_traditional);
    put(values, OPT_Wtrigraphs, cpp->warn_trigraphs);
    put(values, OPT_Wundef, cpp->warn_undefined_in_if);
    put(values, OPT_Wunicode, cpp->warn_unicode);
    put(values, OPT_Wvariadic_macros, cpp->warn_variadic);
}
