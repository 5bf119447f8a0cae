// Helpers the passes use: debug formats, struct debug levels, file names,
// sanitizer attributes and the fast-math predicate.
#include <gtest/gtest.h>

#include "option_test_support.h"
#include "options/option_helpers.h"

namespace {

// Runs the helper functions on literal inputs and on the fixture's values record. State carries
// over within a test: later calls see what earlier ones stored in that record, and the diagnostics
// read through output().
class OptionHelpers : public option_values_test {};

TEST_F(OptionHelpers, DebugFormats)
{
    EXPECT_EQ(debug_format_count(0xa), 2u);
    EXPECT_STREQ(debug_formats_text(0), "none");
    // 0x1a sets bits 1, 3 and 4, which are named in rising bit order; 0xa above sets two bits,
    // hence the count of 2.
    EXPECT_STREQ(debug_formats_text(0x1a), "dwarf-2 ctf btf");
    // The requests without a parameter read this global, so it must point at the record before
    // they run and is cleared again at the end.
    global_options = values.get();
    values->x_debug_formats = 0x8;
    EXPECT_TRUE(ctf_debug_requested());
    EXPECT_TRUE(ctf_or_btf_debug_requested());
    EXPECT_FALSE(btf_debug_requested());
    EXPECT_FALSE(dwarf_debug_requested(values.get()));
    global_options = nullptr;
}

TEST_F(OptionHelpers, StructDebugDetailed)
{
    parse_struct_debug_detailed(values.get(), "dir:ord:sys,ind:base", 0);
    EXPECT_EQ(values->x_struct_debug_ordinary_direct, 2);
    EXPECT_EQ(values->x_struct_debug_ordinary_indirect, 1);
    EXPECT_EQ(values->x_struct_debug_generic_indirect, 1);
    EXPECT_EQ(output(), "");
    parse_struct_debug_detailed(values.get(), "dir:bogus", 0);
    EXPECT_NE(output().find("argument 'dir:bogus' to '-femit-struct-debug-detailed' not recognized"),
              std::string::npos);
    // The indirect level "base" from the first call still stands, so "none" would leave direct use
    // below it.
    parse_struct_debug_detailed(values.get(), "dir:none", 0);
    EXPECT_NE(output().find("must allow at least as much as"), std::string::npos);
}

TEST_F(OptionHelpers, FileNamesAttributesAndFastMath)
{
    // A writable array is needed, because the dot is overwritten to end the name.
    char name[] = "dir/file.cc";
    EXPECT_STREQ(cut_short_extension(name), "cc");
    EXPECT_STREQ(name, "dir/file");
    char long_name[] = "file.longer";
    EXPECT_EQ(cut_short_extension(long_name), nullptr);
    std::size_t stem = 0;
    EXPECT_STREQ(base_name_and_stem("a/b/c.tar.gz", &stem), "c.tar.gz");
    // The stem ends at the last dot: "c.tar" has 5 characters.
    EXPECT_EQ(stem, 5u);
    EXPECT_EQ(parse_sanitizer_attribute_list("address,undefined", 0), 0x3u | 0x37e7fe0u | 0x818000u);
    EXPECT_EQ(parse_sanitizer_attribute_list("bogus", 0), 0u);
    EXPECT_NE(output().find("warning: 'bogus' attribute directive ignored"), std::string::npos);
    EXPECT_FALSE(fast_math_in_effect(values.get()));
    read({"-ffast-math"});
    EXPECT_TRUE(fast_math_in_effect(values.get()));
}

}  // namespace
