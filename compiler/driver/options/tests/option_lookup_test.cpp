// Lookup of spellings through the byte-order permutation, and integer arguments.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "options/option_lookup.h"
#include "options/option_table.h"

namespace {

std::size_t index_of(const char* text)
{
    for (std::size_t i = 0; i < option_count; ++i)
        if (std::strcmp(option_table[i].text, text) == 0)
            return i;
    return option_count;
}

// Every spelling, looked up with a mask that accepts it, finds its own row;
// renamed spellings such as -gtoggle sort out of index order.
TEST(OptionLookup, EverySpellingFindsItsOwnRow)
{
    int found = 0;
    for (std::size_t i = 0; i < option_count; ++i) {
        const option_record& r = option_table[i];
        std::uint32_t mask = r.flags & (OPTF_LANGUAGE_MASK | OPTF_DRIVER | OPTF_TARGET | OPTF_COMMON);
        if (mask == 0)
            mask = ~0u;
        std::size_t result = lookup_option_index(r.text + 1, mask);
        EXPECT_EQ(result, i) << r.text << " found " << (result < option_count ? option_table[result].text : "none");
        found += result == i;
    }
    EXPECT_EQ(found, 2075);
}

TEST(OptionLookup, PrefixesAndBackChains)
{
    EXPECT_EQ(lookup_option_index("O3", OPTF_COMMON), index_of("-O"));
    EXPECT_EQ(lookup_option_index("Os", OPTF_COMMON), index_of("-Os"));
    EXPECT_EQ(lookup_option_index("Tbssx", OPTF_DRIVER), index_of("-T"));
    EXPECT_EQ(lookup_option_index("gtoggle", OPTF_COMMON), index_of("-gtoggle"));
    EXPECT_EQ(lookup_option_index("static-libtov", OPTF_DRIVER), index_of("-static-libtov"));
    EXPECT_EQ(lookup_option_index("bogus", OPTF_DRIVER), static_cast<std::size_t>(option_index_unknown));
    // Wrong language: the first matching row is still the answer.
    EXPECT_EQ(lookup_option_index("fbuiltin-printf", OPTF_DRIVER), index_of("-fbuiltin-printf"));
    EXPECT_EQ(lookup_option_index("fbuiltin-memcpy", OPTF_DRIVER), index_of("-fbuiltin-"));
    // A rewrite-only prefix leaves the text unknown so the "no-" rules apply.
    EXPECT_EQ(lookup_option_index("gno-column-info", OPTF_COMMON), static_cast<std::size_t>(option_index_unknown));
}

// The driver dispatches language-independent options to their handlers, so
// no shorter driver option that takes a joined argument (-g, -h, -O) may
// swallow one of them.
TEST(OptionLookup, CommonOptionsKeepTheirRowUnderTheDriverMask)
{
    for (std::size_t i = 0; i < option_count; ++i) {
        const option_record& r = option_table[i];
        if (!(r.flags & OPTF_COMMON))
            continue;
        std::size_t plain = lookup_option_index(r.text + 1, OPTF_DRIVER);
        EXPECT_EQ(plain, i) << r.text << " found " << (plain < option_count ? option_table[plain].text : "none");
        if (!(r.flags & OPTF_JOINED))
            continue;
        std::string with_argument = std::string(r.text + 1) + "7";
        std::size_t joined = lookup_option_index(with_argument.c_str(), OPTF_DRIVER);
        EXPECT_EQ(joined, i) << r.text << "7 found " << (joined < option_count ? option_table[joined].text : "none");
    }
    EXPECT_EQ(lookup_option_index("gsplit-dwarf", OPTF_DRIVER), index_of("-gsplit-dwarf"));
    EXPECT_EQ(lookup_option_index("gdwarf-4", OPTF_DRIVER), index_of("-gdwarf-"));
    EXPECT_EQ(lookup_option_index("help", OPTF_DRIVER), index_of("-help"));
    EXPECT_EQ(lookup_option_index("hlibx.so.1", OPTF_DRIVER), index_of("-h"));
    EXPECT_EQ(lookup_option_index("g3", OPTF_DRIVER), index_of("-g"));
}

TEST(OptionLookup, Abbreviations)
{
    EXPECT_EQ(lookup_option_index("-asser", OPTF_DRIVER), index_of("--assert"));
    EXPECT_EQ(lookup_option_index("-asse", OPTF_DRIVER), static_cast<std::size_t>(option_index_unknown));
    EXPECT_EQ(lookup_option_index("-verb", OPTF_DRIVER), index_of("--verbose"));
    EXPECT_EQ(lookup_option_index("-prefi", OPTF_DRIVER), index_of("--prefix"));
}

TEST(IntegerArguments, DecimalAutomaticBaseAndErrors)
{
    struct {
        const char* text;
        bool sizes;
        std::int64_t value;
        int error;
    } cases[] = {
        {"42", false, 42, 0},
        {"0x10", false, 16, 0},
        {"010", false, 10, 0},  // the whole text parses as decimal first
        {"x1", false, -1, EINVAL},
        {"12abc", false, -1, EINVAL},
        {"1KiB", true, 1024, 0},
        {"1kib", true, 1024, 0},
        {"1kB", true, 1000, 0},
        {"1kb", true, -1, EINVAL},
        {"2MB", true, 2000000, 0},
        {"3GiB", true, 3LL << 30, 0},
        {"1eib", true, 1LL << 60, 0},
        {"18446744073709551615EiB", true, -1, 0},
        {"5 furlongs", true, -1, EINVAL},
        {"1KiB", false, -1, EINVAL},
    };
    for (auto& c : cases) {
        int error = -5;
        EXPECT_EQ(parse_integer_argument(c.text, &error, c.sizes), c.value) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
    errno = 0;
    EXPECT_EQ(parse_integer_argument("nope", nullptr, false), -1);
    EXPECT_EQ(errno, EINVAL);
}

}  // namespace
