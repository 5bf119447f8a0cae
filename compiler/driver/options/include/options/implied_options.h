// Options that enable other options unless the user set them, and the
// bridges between option values and the preprocessor's option block.
#pragma once

#include <cstddef>
#include <cstdint>

#include "diagnostics/diagnostic_kind.h"
#include "diagnostics/location.h"

struct cpp_option_set;
struct decoded_option;
struct diagnostic_engine;
struct option_handler_set;
struct option_values;

// How an implied option's value follows from its trigger.
enum implied_value : std::uint8_t {
    IMPLIED_VALUE,             // the trigger's value
    IMPLIED_TRUTH,             // 0 or 1
    IMPLIED_DOUBLE_TRUTH,      // 0 or 2
    IMPLIED_THREE_IF_SET,      // 0 or 3
    IMPLIED_UNUSED_AND_EXTRA,  // -Wunused and -Wextra both on
    IMPLIED_FORMAT,            // a -Wformat= level of 1 or more
    IMPLIED_FORMAT2,           // a -Wformat= level of 2 or more
};

struct implied_option_rule {
    std::uint16_t trigger;
    std::uint16_t implied;
    implied_value value;
};

struct implied_rule_list {
    const implied_option_rule* rules;
    std::size_t count;
};

// Index 0 to 13: the languages in bit order; 14: the language-independent rules.
extern const implied_rule_list implied_rules_by_language[15];
constexpr std::size_t implied_rules_common = 14;

#define TOV_IMPLIED_HANDLER(name)                                                                                      \
    bool name(option_values* values, option_values* was_set, const decoded_option* decoded,                            \
              std::uint32_t language_mask, diagnostic_kind kind, location_t location,                                  \
              const option_handler_set* handlers, diagnostic_engine* engine)

TOV_IMPLIED_HANDLER(common_handle_option_auto);
TOV_IMPLIED_HANDLER(implied_options_Ada);
TOV_IMPLIED_HANDLER(implied_options_AdaSCIL);
TOV_IMPLIED_HANDLER(implied_options_AdaWhy);
TOV_IMPLIED_HANDLER(implied_options_C);
TOV_IMPLIED_HANDLER(implied_options_Cxx);
TOV_IMPLIED_HANDLER(implied_options_D);
TOV_IMPLIED_HANDLER(implied_options_Fortran);
TOV_IMPLIED_HANDLER(implied_options_Go);
TOV_IMPLIED_HANDLER(implied_options_LTO);
TOV_IMPLIED_HANDLER(implied_options_LTODump);
TOV_IMPLIED_HANDLER(implied_options_Modula2);
TOV_IMPLIED_HANDLER(implied_options_ObjC);
TOV_IMPLIED_HANDLER(implied_options_ObjCxx);
TOV_IMPLIED_HANDLER(implied_options_Rust);

// Copies the value of the preprocessor-related warning being handled into
// the preprocessor's option block.
void implied_preprocessor_options(const option_values* values, std::size_t option_index, cpp_option_set* cpp);
// Copies the preprocessor block's warning settings into the values record.
void import_preprocessor_settings(option_values* values, const cpp_option_set* cpp);
