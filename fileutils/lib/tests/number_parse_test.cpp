/*
 * Checks integer parsing with size suffixes through a helper that gathers the status, the stored
 * value and the unparsed rest. A table covers the suffix rules; the remaining tests cover refused
 * input, number bases and the assertion on the base.
 */
#include "fileutils/number_parse.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Parsed {
    num_parse_result result;
    uintmax_t value;
    std::string rest;
};

Parsed parse(const char* text, const char* suffixes, int base = 10)
{
    // 12345 is a marker: it survives only when the parser stores nothing.
    Parsed p{NUM_OK, 12345, ""};
    char* end = nullptr;
    p.result = xstrtoumax(text, &end, base, &p.value, suffixes);
    if (end)
        p.rest = end;
    return p;
}

TEST(NumberParse, SuffixTable)
{
    // A 0 among the suffixes allows a second part: B or D selects powers of 1000 and iB keeps
    // 1024. So 4kB is 4000 with it, but without it 4096 with "B" left over. A suffix on its own
    // counts as one unit. Overflow stores UINTMAX_MAX, as for 16E, which is 2^64. Null suffixes
    // leave trailing text unjudged, while an empty list rejects it.
    static const struct {
        const char* text;
        const char* suffixes;
        num_parse_result result;
        uintmax_t value;
        const char* rest;
    } rows[] = {
        {"4k", "kKmM0", NUM_OK, 4096, ""},
        {"4kB", "kKmM0", NUM_OK, 4000, ""},
        {"4KiB", "kKmM0", NUM_OK, 4096, ""},
        {"4KiBx", "kKmM0", NUM_BAD_SUFFIX, 4096, "x"},
        {"4KD", "kKmM0", NUM_OK, 4000, ""},
        {"4kB", "kKmM", NUM_BAD_SUFFIX, 4096, "B"},
        {"k", "k", NUM_OK, 1024, ""},
        {"3M", "M", NUM_OK, 3u << 20, ""},
        {"2MB", "M0", NUM_OK, 2000000, ""},
        {"1G", "G", NUM_OK, 1u << 30, ""},
        {"1T", "T", NUM_OK, 1ull << 40, ""},
        {"1P", "P", NUM_OK, 1ull << 50, ""},
        {"1E", "E", NUM_OK, 1ull << 60, ""},
        {"2b", "b", NUM_OK, 1024, ""},
        {"2B", "B", NUM_OK, 2048, ""},
        {"9c", "c", NUM_OK, 9, ""},
        {"5w", "w", NUM_OK, 10, ""},
        {"16E", "E", NUM_OVERFLOW, UINTMAX_MAX, ""},
        {"1Z", "Z", NUM_OVERFLOW, UINTMAX_MAX, ""},
        {"1Y", "Y0", NUM_OVERFLOW, UINTMAX_MAX, ""},
        {"1R", "R", NUM_OVERFLOW, UINTMAX_MAX, ""},
        {"1QB", "Q0", NUM_OVERFLOW, UINTMAX_MAX, ""},
        {"1EB", "E0", NUM_OK, 1000000000000000000ull, ""},
        {"16Ex", "E", NUM_BAD_SUFFIX_OVERFLOW, UINTMAX_MAX, "x"},
        {"7x", "", NUM_BAD_SUFFIX, 7, "x"},
        {"7x", nullptr, NUM_OK, 7, "x"},
        {"7q", "q", NUM_BAD_SUFFIX, 7, "q"},
        {"18446744073709551616", nullptr, NUM_OVERFLOW, UINTMAX_MAX, ""},
        {"18446744073709551615", nullptr, NUM_OK, UINTMAX_MAX, ""},
        {"  42", nullptr, NUM_OK, 42, ""},
    };
    for (const auto& row : rows) {
        Parsed p = parse(row.text, row.suffixes);
        EXPECT_EQ(p.result, row.result) << row.text;
        EXPECT_EQ(p.value, row.value) << row.text;
        EXPECT_EQ(p.rest, row.rest) << row.text;
    }
}

TEST(NumberParse, InvalidTextsStoreNothing)
{
    // A minus sign is refused even after a space, and "k" is no number here because only b is an
    // allowed suffix.
    for (const char* text : {"", " -1", "-5", "x", "k"}) {
        Parsed p = parse(text, "b");
        EXPECT_EQ(p.result, NUM_INVALID) << text;
        EXPECT_EQ(p.value, 12345u) << text;
    }
    EXPECT_EQ(parse("", nullptr).result, NUM_INVALID);
}

TEST(NumberParse, BasesAndNoEndPointer)
{
    // Base 0 follows the prefix: 0x1f is 31 and 017 is 8 + 7 = 15. In base 36, zz is 35 * 36 + 35
    // = 1295.
    EXPECT_EQ(parse("0x1f", nullptr, 0).value, 31u);
    EXPECT_EQ(parse("017", nullptr, 0).value, 15u);
    EXPECT_EQ(parse("zz", nullptr, 36).value, 1295u);
    uintmax_t value = 0;
    // The end pointer may be null; 12 * 1024 gives 12288.
    EXPECT_EQ(xstrtoumax("12k", nullptr, 10, &value, "k"), NUM_OK);
    EXPECT_EQ(value, 12288u);
}

TEST(NumberParseDeathTest, BaseOutOfRangeFailsAnAssertion)
{
    uintmax_t value;
    // The pattern covers the file, function and expression that the assertion prints, so renaming
    // any of them breaks this test.
    EXPECT_DEATH(xstrtoumax("1", nullptr, 37, &value, nullptr),
                 "lib/xstrtol.*xstrtoumax.*0 <= strtol_base && strtol_base <= 36");
}

}  // namespace
