// Generated implied-option rules of every language and the preprocessor bridges.
#include <gtest/gtest.h>

#include "option_test_support.h"
#include "options/implied_options.h"
#include "options/option_pruning.h"
#include "cpp_services/cpp_services.h"

namespace {

// Pins the sizes of the implied-option tables and checks what the rules do when an option triggers
// them. The C rules are run by registering their handler and dispatching -Wall, so one implied
// option can trigger further rules in turn. The last test moves settings both ways between the
// option values and the preprocessor's own set. The fixed counts mean that a rule added to or
// dropped from a table must be matched here.
TEST(ImpliedRules, CountsPerLanguage)
{
    const std::size_t expected[] = {0, 0, 0, 78, 93, 4, 23, 0, 11, 0, 0, 76, 91, 1};
    for (std::size_t i = 0; i < 14; ++i)
        EXPECT_EQ(implied_rules_by_language[i].count, expected[i]) << language_names[i];
    EXPECT_EQ(implied_rules_by_language[implied_rules_common].count, 36u);
    std::size_t wall = 0;
    const implied_rule_list& c = implied_rules_by_language[3];
    // The comparison adds 1 for each rule that -Wall triggers: 55 of the 78 C rules.
    for (std::size_t i = 0; i < c.count; ++i)
        wall += c.rules[i].trigger == option_named("-Wall");
    EXPECT_EQ(wall, 55u);
}

class ImpliedOptions : public option_values_test {};

TEST_F(ImpliedOptions, CRulesWithValueExpressions)
{
    handlers.handler_count = 1;
    // The lambda drops the trailing function pointer, which implied_options_C does not take. Its
    // mask, bit 3, has to match the mask passed to the dispatch below.
    handlers.handler_entries[0] = {[](option_values* v, option_values* w, const decoded_option* d, std::uint32_t mask,
                                      diagnostic_kind kind, location_t location, const option_handler_set* set,
                                      diagnostic_engine* e,
                                      void (*)()) { return implied_options_C(v, w, d, mask, kind, location, set, e); },
                                   1u << 3};
    decoded_option wall{};
    generate_option(option_named("-Wall"), nullptr, 1, 1u << 3, &wall);
    // Zero in was_set marks -Wmain as not chosen by the user, which leaves the rule free to set
    // it.
    set_option_integer_value(was_set.get(), option_named("-Wmain"), 0);
    dispatch_option(values.get(), was_set.get(), &wall, 1u << 3, DIAG_UNSPECIFIED, 0, &handlers, false, engine);
    EXPECT_EQ(value_of("-Waddress"), 1);
    // The trigger carries 1, yet this ends at 2 and the next at 3, so a rule's value is not simply
    // copied from its trigger.
    EXPECT_EQ(value_of("-Wmain"), 2);
    EXPECT_EQ(value_of("-Wstrict-aliasing="), 3);
    EXPECT_EQ(value_of("-Wformat="), 1);
    EXPECT_EQ(value_of("-Wformat-zero-length"), 1);  // through -Wformat= in turn
    EXPECT_EQ(value_of("-Wformat-security"), 0);
    EXPECT_TRUE(implied_options_Go(values.get(), was_set.get(), &wall, 0, DIAG_UNSPECIFIED, 0, &handlers, engine));
}

TEST_F(ImpliedOptions, PreprocessorBridges)
{
    cpp_option_set cpp{};
    read({"-Wbidi-chars=any"}, OPTF_LANGUAGE_MASK);
    implied_preprocessor_options(values.get(), option_named("-Wbidi-chars="), &cpp);
    // Just this bit is compared, so other bits in the level do not matter.
    EXPECT_EQ(cpp.bidi_level & 2, 2);
    cpp.warn_trigraphs = 1;
    cpp.warn_undefined_in_if = 1;
    cpp.normalization_level = 3;
    // This is the opposite direction: the preprocessor's fields overwrite the option values.
    import_preprocessor_settings(values.get(), &cpp);
    EXPECT_EQ(value_of("-Wtrigraphs"), 1);
    EXPECT_EQ(value_of("-Wundef"), 1);
    EXPECT_EQ(value_of("-Wnormalized="), 3);
}

}  // namespace
