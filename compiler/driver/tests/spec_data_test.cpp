// The built-in spec texts, the compiler table and named-spec changes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "driver/builtin_data.h"
#include "driver/compiler_table.h"
#include "driver/named_spec.h"
#include "driver/switch_table.h"
#include "driver/switch_validation.h"

namespace {

// Checks the built-in spec and compiler tables, then the lookups and changes made on top of them:
// compiler rows, named specs and the switches that spec texts validate. Compiler rows and named
// specs are process-wide, so their tests reset them before and after use. spec_text gives a
// built-in text even when no list exists, whereas named_spec_list and find_named_spec find nothing
// until define_spec or build_default_link_specs has built the list.
TEST(BuiltinData, CountsAndSampleRows)
{
    EXPECT_EQ(builtin_spec_count, 45u);
    EXPECT_STREQ(builtin_spec_defaults[0].name, "asm");
    EXPECT_STREQ(builtin_spec_defaults[SPEC_SELF_SPEC].name, "self_spec");
    EXPECT_STREQ(builtin_spec_defaults[SPEC_LINKER].text, "hollin");
    EXPECT_EQ(builtin_spec_defaults[SPEC_VERSION].text, nullptr);
    EXPECT_STREQ(builtin_spec_defaults[SPEC_CROSS_COMPILE].text, "0");
    EXPECT_EQ(builtin_self_spec_count, 6u);
    EXPECT_STREQ(builtin_self_specs[5], "%<fmultiflags");
    EXPECT_EQ(configure_default_count, 3u);
    EXPECT_STREQ(configure_default_templates[2].option_class, "tune");
    EXPECT_EQ(std::strncmp(builtin_link_command_spec, "%{!fsyntax-only:%{!c:", 21), 0);

    // An assertion, because the rows below are read by index up to 104, the last of 105.
    ASSERT_EQ(builtin_compiler_count, 105u);
    EXPECT_STREQ(builtin_compiler_table[0].suffix, ".m");
    EXPECT_STREQ(builtin_compiler_table[0].spec, "#Objective-C");
    EXPECT_STREQ(builtin_compiler_table[32].suffix, ".go");
    EXPECT_EQ(builtin_compiler_table[32].combinable, 1);
    EXPECT_STREQ(builtin_compiler_table[38].suffix, ".c");
    EXPECT_EQ(builtin_compiler_table[38].needs_preprocessing, 1);
    EXPECT_STREQ(builtin_compiler_table[70].cpp_spec, "-D_VAM_SOURCE %(cpp)");
    EXPECT_STREQ(builtin_compiler_table[104].suffix, "@objc-cpp-output");
}

TEST(CompilerTable, LookupBySuffixAndLanguage)
{
    reset_compiler_table();
    // The table has a ".c" row as well, but the lookup follows it on to the row of its language,
    // "@c".
    EXPECT_STREQ(find_compiler_for_file("x.c", 3, nullptr)->suffix, "@c");
    EXPECT_STREQ(find_compiler_for_file("x.cc", 4, nullptr)->suffix, "@c++");
    EXPECT_STREQ(find_compiler_for_file("x.mm", 4, nullptr)->spec, "#Objective-C++");
    // A name that consists only of the suffix does not match; something has to come before it.
    EXPECT_EQ(find_compiler_for_file(".c", 2, nullptr), nullptr);
    EXPECT_EQ(find_compiler_for_file("x.o", 3, nullptr), nullptr);
    EXPECT_EQ(find_compiler_for_file("-lm", 3, "*"), nullptr);
    // The file name has no suffix, so the language given is what finds the row.
    EXPECT_STREQ(find_compiler_for_file("x", 1, "assembler")->suffix, "@assembler");
    // An added row wins over the built-in one for the same suffix until the table is reset.
    add_compiler_row(strdup(".c"), strdup("my own"));
    EXPECT_STREQ(find_compiler_for_file("x.c", 3, nullptr)->spec, "my own");
    reset_compiler_table();
    EXPECT_STREQ(find_compiler_for_file("x.c", 3, nullptr)->suffix, "@c");
}

TEST(NamedSpecs, AppendReplaceAndCreate)
{
    reset_named_specs();
    // A leading "+" appends to the present text. The plus sign is dropped and the blank after it
    // stays, which separates the two parts.
    define_spec("cpp", "+ -DEXTRA", true);
    EXPECT_STREQ(spec_text(SPEC_CPP), "%{pthread:-D_REENTRANT} -DEXTRA");
    define_spec("cpp", "-DONLY", false);
    EXPECT_STREQ(spec_text(SPEC_CPP), "-DONLY");
    // An unknown name creates a record, and it goes to the head of the list.
    define_spec("brand_new", "text", false);
    ASSERT_NE(named_spec_list(), nullptr);
    EXPECT_STREQ(named_spec_list()->name, "brand_new");
    reset_named_specs();
    EXPECT_STREQ(spec_text(SPEC_CPP), "%{pthread:-D_REENTRANT}");
    EXPECT_EQ(named_spec_list(), nullptr);
}

// Lookups go by exact name, also for names that are prefixes of others and
// for names given by length inside a longer text; the list keeps created
// specs first, newest first, then the built-in ones in table order.
TEST(NamedSpecs, LookupByNameKeepsTheListOrder)
{
    reset_named_specs();
    EXPECT_EQ(find_named_spec("cpp", 3), nullptr);
    const int count = 5000;
    // Names s0 to s4999 include many that are prefixes of others, such as s1, s12 and s123. Each
    // text is the number itself, so a lookup that stops at the wrong name shows up in the text.
    for (int i = 0; i < count; ++i)
        define_spec(("s" + std::to_string(i)).c_str(), std::to_string(i).c_str(), false);
    // Changing an existing spec must not move its record: the order check below still expects s1
    // between s2 and s0.
    define_spec("s1", "+ again", false);
    EXPECT_STREQ(*find_named_spec("s1", 2)->text_variable, "1 again");
    // Only the first three characters count, so this finds s12, neither s1 nor a missing "s12x".
    EXPECT_STREQ(*find_named_spec("s12x", 3)->text_variable, "12");
    EXPECT_STREQ(*find_named_spec("cppx", 3)->text_variable, spec_text(SPEC_CPP));
    EXPECT_EQ(find_named_spec("s5000", 5), nullptr);
    EXPECT_EQ(find_named_spec("s", 1), nullptr);

    const named_spec* spec = named_spec_list();
    // Walks the created specs from s4999 down to s0; spec then points at the first built-in
    // record, where the next loop carries on.
    for (int i = count - 1; i >= 0; --i, spec = spec->next)
        ASSERT_EQ(spec->name, "s" + std::to_string(i));
    for (std::size_t i = 0; i < builtin_spec_count; ++i, spec = spec->next)
        ASSERT_STREQ(spec->name, builtin_spec_defaults[i].name);
    // The list ends right after the built-in specs, so the redefined s1 did not leave a second
    // record behind.
    EXPECT_EQ(spec, nullptr);

    reset_named_specs();
    EXPECT_EQ(find_named_spec("s1", 2), nullptr);
    EXPECT_EQ(find_named_spec("cpp", 3), nullptr);
    // Builds the list without a define_spec call, and the built-in names can be found along with
    // the link specs.
    build_default_link_specs();
    EXPECT_NE(find_named_spec("asm_cpu_spec", 12), nullptr);
    EXPECT_NE(find_named_spec("cpp", 3), nullptr);
    reset_named_specs();
}

TEST(SwitchValidation, SpecsValidateTheSwitchesTheyMention)
{
    // The last argument is true for -Wall and -pthread and false for -bogus and -mine; the checks
    // below depend on that difference.
    record_switch("-Wall", 0, nullptr, false, true);
    record_switch("-bogus", 0, nullptr, false, false);
    record_switch("-pthread", 0, nullptr, false, true);
    record_switch("-mine", 0, nullptr, false, false);
    // A third argument of true means that the text starts inside a brace group, just after "%{",
    // hence the unmatched "}". The pattern W* covers -Wall.
    mark_referenced_switches("W*&pedantic*}", false, true);
    mark_referenced_switches("pthread:-D_REENTRANT}", false, true);
    // -mine was recorded with false just like -bogus, but the second argument, true here, lets the
    // spec validate it all the same.
    mark_referenced_switches("mine:x}", true, true);
    // Outside braces a bare word does not refer to a switch, so -bogus stays unvalidated.
    mark_referenced_switches("bogus", false, false);
    EXPECT_TRUE(current_switches->entries[0].validated);
    EXPECT_FALSE(current_switches->entries[1].validated);
    EXPECT_TRUE(current_switches->entries[2].validated);
    EXPECT_TRUE(current_switches->entries[3].validated);
    // current_switches is global, and the recorded switches would otherwise remain for later
    // tests.
    clear_switch_table(current_switches);
}

}  // namespace
