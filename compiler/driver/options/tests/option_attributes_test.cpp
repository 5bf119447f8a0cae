// Attribute data that decoding and canonical spelling depend on: which
// argument-taking options have a "no-" form, and which accept an empty
// joined argument.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "option_test_support.h"
#include "options/decoded_option.h"
#include "options/option_errors.h"
#include "options/option_pruning.h"

namespace {

// Checks the option table's attributes through their effect on decoding: which options with an
// argument can be negated, and which accept an empty one. decode() appends the null that ends the
// element list, decodes the first option and returns its record. Some tests try chosen spellings,
// while others walk the whole table and compare it with a fixed list or a rule. A new or changed
// row can therefore fail here even when no spelling of it is listed.
decoded_option decode(std::vector<const char*> elements, std::uint32_t mask)
{
    elements.push_back(nullptr);
    decoded_option record{};
    decode_cmdline_option(elements.data(), mask, &record);
    return record;
}

// With every class in the mask, an option is not reported as belonging to the wrong language. The
// table walk below also uses it to find rows that are in none of these classes.
constexpr std::uint32_t all_classes = OPTF_LANGUAGE_MASK | OPTF_DRIVER | OPTF_COMMON | OPTF_TARGET;

TEST(OptionAttributes, ZeroValuesKeepThePositiveSpelling)
{
    // In each row the argument itself decodes to 0. If 0 were taken as a negation,
    // -fmessage-length=0 would come back as -fno-message-length=0, so the canonical text has to
    // equal the input.
    struct {
        const char* element;
        const char* option;
        std::int64_t value;
    } cases[] = {
        {"-mabi=lp64", "-mabi=", 0},
        {"-fdiagnostics-color=never", "-fdiagnostics-color=", 0},
        {"-fdiagnostics-urls=never", "-fdiagnostics-urls=", 0},
        {"-fdiagnostics-format=text", "-fdiagnostics-format=", 0},
        {"-fmessage-length=0", "-fmessage-length=", 0},
        {"-fmax-errors=0", "-fmax-errors=", 0},
        {"-fabi-version=0", "-fabi-version=", 0},
        {"-fvect-cost-model=unlimited", "-fvect-cost-model=", 0},
        {"-Wbidi-chars=none", "-Wbidi-chars=", 0},
        {"-Wformat=0", "-Wformat=", 0},
        {"-msign-return-address=none", "-msign-return-address=", 0},
        {"-gz=none", "-gz=", 0},
    };
    for (auto& c : cases) {
        decoded_option d = decode({c.element}, all_classes);
        EXPECT_EQ(d.option_index, option_named(c.option)) << c.element;
        EXPECT_EQ(d.errors, 0u) << c.element;
        EXPECT_EQ(d.value, c.value) << c.element;
        // A failed count stops the test before canonical[0] is read.
        ASSERT_EQ(d.canonical_count, 1u) << c.element;
        EXPECT_STREQ(d.canonical[0], c.element);
    }
    // Options the driver generates itself are spelt the same way.
    decoded_option generated{};
    // The value is again 0, now passed in by the caller and not decoded, and the spelling must
    // still be positive.
    generate_option(option_named("-mabi="), "lp64", 0, OPTF_DRIVER, &generated);
    EXPECT_STREQ(generated.original_text, "-mabi=lp64");
    generate_option(option_named("-fdiagnostics-color="), "never", 0, OPTF_DRIVER, &generated);
    EXPECT_STREQ(generated.original_text, "-fdiagnostics-color=never");
}

TEST(OptionAttributes, MadeUpNegativeSpellingsAreRejected)
{
    // Taking "no-" out of any of these leaves a known kind of spelling with an argument, but the
    // negation has no meaning for it, so the decoder must not accept it.
    for (const char* element :
         {"-mno-abi=lp64", "-fno-diagnostics-color=never", "-fno-message-length=0", "-Wno-format=2",
          "-Wno-larger-than-100", "-Wno-l,-rpath", "-fno-lto=auto", "-gno-3", "-gno-dwarf-4", "-mno-musl",
          "-mno-cpu=cortex-a53", "--machine-no-tune=generic", "-fno-stack-check=generic"}) {
        decoded_option d = decode({element}, all_classes);
        // A refused negative does not keep the index of the option it resembles. Only the error
        // bit tells it apart from an unknown spelling.
        EXPECT_EQ(d.option_index, static_cast<std::uint64_t>(option_index_unknown)) << element;
        EXPECT_EQ(d.errors, static_cast<std::uint32_t>(ERR_NEGATIVE_FORM)) << element;
        // The argument is the whole element, which lets a message quote what the user typed.
        EXPECT_STREQ(d.argument, element);
    }
}

TEST(OptionAttributes, RealNegativeSpellingsStay)
{
    // Here the negation applies to the argument: -fno-builtin-memcpy is -fbuiltin- with "memcpy"
    // and value 0.
    struct {
        const char* element;
        const char* option;
        const char* argument;
    } cases[] = {
        {"-Wno-error=unused-variable", "-Werror=", "unused-variable"},
        {"-Wno-attributes=vendor::attr", "-Wattributes=", "vendor::attr"},
        {"-fno-sanitize=address", "-fsanitize=", "address"},
        {"-fno-sanitize-recover=all", "-fsanitize-recover=", "all"},
        {"-fno-sanitize-trap=all", "-fsanitize-trap=", "all"},
        {"-fno-builtin-memcpy", "-fbuiltin-", "memcpy"},
        {"-fno-sanitize-coverage=trace-pc", "-fsanitize-coverage=", "trace-pc"},
        {"-fno-go-optimize-allocs", "-fgo-optimize-", "allocs"},
    };
    for (auto& c : cases) {
        decoded_option d = decode({c.element}, all_classes);
        EXPECT_EQ(d.option_index, option_named(c.option)) << c.element;
        EXPECT_EQ(d.errors, 0u) << c.element;
        EXPECT_EQ(d.value, 0) << c.element;
        EXPECT_STREQ(d.argument, c.argument);
        // The canonical form puts "no-" back, so the option keeps its meaning when passed on.
        EXPECT_STREQ(d.canonical[0], c.element);
    }
    // The bit set names what to clear.
    decoded_option coverage = decode({"-fno-sanitize-coverage=trace-pc,trace-cmp"}, all_classes);
    // The mask is 3, the bits of both names together.
    EXPECT_EQ(coverage.mask, 3);
}

// Every argument-taking -W, -f, -m or -g row without RejectNegative: exactly
// the options whose "no-" spelling is meant.
TEST(OptionAttributes, ArgumentOptionsWithANegativeForm)
{
    std::set<std::string> negatable;
    for (std::size_t i = 0; i < option_count; ++i) {
        const option_record& row = option_table[i];
        bool takes_argument = row.flags & (OPTF_JOINED | OPTF_SEPARATE);
        // An undocumented row that belongs to no class is left out of the comparison.
        bool rewritten_only = (row.flags & OPTF_UNDOCUMENTED) && !(row.flags & all_classes);
        // The character after the dash selects the four families.
        if (takes_argument && !rewritten_only && std::strchr("Wfmg", row.text[1]) &&
            !(row.attributes & OPTA_REJECT_NEGATIVE))
            negatable.insert(row.text);
    }
    std::set<std::string> expected = {"-Werror=",    "-Wattributes=",       "-fbuiltin-",       "-fgo-optimize-",
                                      "-fsanitize=", "-fsanitize-recover=", "-fsanitize-trap=", "-fsanitize-coverage="};
    // Equal sets catch both mistakes: a row that lost its reject flag and one that gained it.
    EXPECT_EQ(negatable, expected);
}

TEST(OptionAttributes, NegatedStackCheckTurnsCheckingOff)
{
    // The negated switch is an alias that supplies the argument "no". The result is a positive
    // -fstack-check=no, which is why its value is 1 and not 0.
    decoded_option off = decode({"-fno-stack-check"}, OPTF_COMMON);
    EXPECT_EQ(off.option_index, option_named("-fstack-check="));
    EXPECT_STREQ(off.argument, "no");
    EXPECT_EQ(off.value, 1);
    EXPECT_STREQ(off.canonical[0], "-fstack-check=no");
    decoded_option on = decode({"-fstack-check"}, OPTF_COMMON);
    EXPECT_STREQ(on.canonical[0], "-fstack-check=specific");
    // The size-limit switches need no negative argument of their own.
    decoded_option unlimited = decode({"-Wno-vla-larger-than"}, OPTF_COMMON);
    EXPECT_EQ(unlimited.option_index, option_named("-Wvla-larger-than="));
    // Minus one is all bits set, the largest size when read as unsigned, so the limit is never
    // reached.
    EXPECT_EQ(unlimited.value, -1);
    EXPECT_EQ(unlimited.errors, 0u);
}

class OptionEmptyArguments : public option_diagnostics_test {};

TEST_F(OptionEmptyArguments, CompletionAcceptsAnEmptyPrefix)
{
    // The empty text after the equals sign counts as the argument, so "x.c" is not taken in its
    // place.
    decoded_option completion = decode({"--completion=", "x.c"}, OPTF_DRIVER);
    EXPECT_EQ(completion.option_index, option_named("--completion="));
    EXPECT_EQ(completion.errors, 0u);
    EXPECT_STREQ(completion.argument, "");
    EXPECT_STREQ(completion.canonical[0], "--completion=");
    decoded_option prefix = decode({"--completion=-fsan"}, OPTF_DRIVER);
    EXPECT_STREQ(prefix.argument, "-fsan");
}

TEST_F(OptionEmptyArguments, LongSpellingsAgreeWithTheirTargets)
{
    for (const char* element : {"--print-file-name=", "--print-prog-name="}) {
        decoded_option d = decode({element}, OPTF_DRIVER);
        EXPECT_EQ(d.errors, 0u) << element;
        EXPECT_STREQ(d.argument, "") << element;
        // Skipping one dash turns --print-file-name= into -print-file-name=, the option it must
        // resolve to.
        EXPECT_EQ(d.option_index, option_named(element + 1)) << element;
    }
    // These need an argument, so their bare spelling is an error and not an empty string.
    for (const char* element : {"-d", "--dump=", "-fsanitize=", "-fsanitize-recover=", "-fsanitize-trap="})
        EXPECT_EQ(decode({element}, all_classes).errors, static_cast<std::uint32_t>(ERR_MISSING_ARGUMENT)) << element;

    // A joined alias accepts an empty argument exactly when its target does.
    for (std::size_t i = 0; i < option_count; ++i) {
        const option_record& row = option_table[i];
        // An alias_of outside the table does not name a target row, so this check also keeps the
        // index below in range.
        if (row.alias_of >= option_count || !(row.flags & OPTF_JOINED))
            continue;
        const option_record& target = option_table[row.alias_of];
        // A target without a joined argument has no matching rule to compare.
        if (!(target.flags & OPTF_JOINED))
            continue;
        // Were the two to differ, the long and short spellings would disagree on whether an empty
        // argument is an error.
        EXPECT_EQ(row.attributes & OPTA_MISSING_OK, target.attributes & OPTA_MISSING_OK) << row.text;
    }
}

TEST_F(OptionEmptyArguments, ModuleHeaderNeedsItsKind)
{
    decoded_option header = decode({"-fmodule-header="}, OPTF_LANGUAGE_MASK);
    EXPECT_EQ(header.option_index, option_named("-fmodule-header="));
    EXPECT_EQ(header.errors, static_cast<std::uint32_t>(ERR_MISSING_ARGUMENT));
    EXPECT_TRUE(report_option_error(0, &option_table[header.option_index], header.original_text, header.argument,
                                    header.errors, OPTF_LANGUAGE_MASK));
    // The wording is specific to this option, compared with the filename message that -o gives.
    EXPECT_EQ(output(), "tov: error: missing header name\n");
    EXPECT_EQ(decode({"-fmodule-header=user"}, OPTF_LANGUAGE_MASK).errors, 0u);
}

}  // namespace
