// Decoding of command-line elements, pruning and canonical spellings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "option_test_support.h"
#include "options/decoded_option.h"
#include "options/option_errors.h"
#include "options/option_pruning.h"

namespace {

// Checks the path from command-line elements to decoded records, then the pruning, regeneration
// and error text built on those records. decode() handles one option and also keeps the number of
// elements it used, while decode_all() runs a whole command line, including expansion, reordering
// and removal of overridden options. The mask says which option classes the caller accepts, and
// the driver is the default. An option outside the mask can still be found, with an error bit set.
// Many cases compare canonical text, since that is what gets passed on.
struct decoded {
    decoded_option record;
    std::size_t consumed;
};

// The null added at the end is how the decoder sees that no further element exists. For {"-o",
// "a.out"} consumed is 2, and for "-oa.out" it is 1.
decoded decode(std::vector<const char*> elements, std::uint32_t mask = OPTF_DRIVER)
{
    elements.push_back(nullptr);
    decoded result{};
    result.consumed = decode_cmdline_option(elements.data(), mask, &result.record);
    return result;
}

std::vector<decoded_option> decode_all(std::vector<const char*> elements, std::uint32_t mask = OPTF_DRIVER)
{
    // Element 0 is taken as the program name, so without this the first real option would be lost.
    elements.insert(elements.begin(), "tov");
    decoded_option* array = nullptr;
    std::size_t count = 0;
    decode_cmdline_options(elements.size(), elements.data(), mask, &array, &count);
    std::vector<decoded_option> result(array, array + count);
    // Only the array is released. The copied records still point at their strings, which the tests
    // go on to read.
    std::free(array);
    return result;
}

// Reduces records to their original text, so that an expected command line can be compared as one
// list.
std::vector<std::string> texts(const std::vector<decoded_option>& records)
{
    std::vector<std::string> result;
    for (const decoded_option& r : records)
        result.push_back(r.original_text);
    return result;
}

TEST(OptionDecoding, JoinedSeparateAndMissingArguments)
{
    auto o3 = decode({"-O3"}, OPTF_COMMON);
    EXPECT_EQ(o3.record.option_index, option_named("-O"));
    EXPECT_STREQ(o3.record.argument, "3");
    // -Os has a row of its own, which is preferred to -O with the argument "s".
    auto os = decode({"-Os"}, OPTF_COMMON);
    EXPECT_EQ(os.record.option_index, option_named("-Os"));
    auto t = decode({"-Tbssx"});
    EXPECT_EQ(t.record.option_index, option_named("-T"));
    EXPECT_STREQ(t.record.argument, "bssx");
    auto o = decode({"-O"}, OPTF_COMMON);
    // A bare -O is accepted with an empty argument, unlike the bare -o further down.
    EXPECT_STREQ(o.record.argument, "");
    EXPECT_EQ(o.record.errors, 0u);
    auto out = decode({"-o", "a.out"});
    EXPECT_EQ(out.consumed, 2u);
    EXPECT_STREQ(out.record.argument, "a.out");
    // The two elements are joined by a space for messages, while the canonical form keeps them as
    // two pieces.
    EXPECT_STREQ(out.record.original_text, "-o a.out");
    EXPECT_EQ(out.record.canonical_count, 2u);
    auto joined = decode({"-oa.out"});
    EXPECT_EQ(joined.consumed, 1u);
    EXPECT_STREQ(joined.record.argument, "a.out");
    auto last = decode({"-o"});
    // The list ends after -o, so the argument is missing and only one element is used up.
    EXPECT_EQ(last.record.errors, static_cast<std::uint32_t>(ERR_MISSING_ARGUMENT));
    EXPECT_EQ(last.consumed, 1u);
    auto empty_separate = decode({"-o", ""});
    // An empty separate argument is shown as a pair of quotes, or it would be invisible in the
    // text.
    EXPECT_STREQ(empty_separate.record.original_text, "-o \"\"");
    auto include = decode({"-I", "dir"}, OPTF_LANGUAGE_MASK);
    EXPECT_STREQ(include.record.argument, "dir");
    // No separate argument for -MD under the driver.
    auto md = decode({"-MD", "x.d"});
    // "x.d" is left in place and would be decoded next.
    EXPECT_EQ(md.consumed, 1u);
    EXPECT_EQ(md.record.argument, nullptr);
}

// Under the driver mask every debug option is its own row, not -g with the
// rest of the spelling as a level; -help is not -h with the name "elp".
TEST(OptionDecoding, DebugOptionsUnderTheDriverMask)
{
    // A null argument here demands a null in the record, which differs from the empty string that
    // -gbtf yields. Note also that -gno-pubnames is a row of its own with value 1, whereas
    // -gno-column-info is the negation of -gcolumn-info with value 0.
    struct {
        const char* element;
        const char* option;
        const char* argument;
        std::int64_t value;
    } cases[] = {
        {"-gsplit-dwarf", "-gsplit-dwarf", nullptr, 1},
        {"-gtoggle", "-gtoggle", nullptr, 1},
        {"-gdwarf-4", "-gdwarf-", "4", 4},
        {"-gdwarf64", "-gdwarf64", nullptr, 1},
        {"-gz=zlib", "-gz=", "zlib", 1},
        {"-gz", "-gz", nullptr, 1},
        {"-gno-pubnames", "-gno-pubnames", nullptr, 1},
        {"-gno-column-info", "-gcolumn-info", nullptr, 0},
        {"-gbtf", "-gbtf", "", 1},
        {"-gvariable-location-views=incompat5", "-gvariable-location-views=incompat5", nullptr, 1},
        {"-help", "-help", nullptr, 1},
        {"-g3", "-g", "3", 1},
    };
    for (auto& c : cases) {
        auto d = decode({c.element});
        EXPECT_EQ(d.record.option_index, option_named(c.option)) << c.element;
        EXPECT_EQ(d.record.errors, 0u) << c.element;
        EXPECT_EQ(d.record.value, c.value) << c.element;
        if (c.argument == nullptr)
            EXPECT_EQ(d.record.argument, nullptr) << c.element;
        else
            EXPECT_STREQ(d.record.argument, c.argument) << c.element;
        EXPECT_STREQ(d.record.canonical[0], c.element);
    }
}

TEST(OptionDecoding, NegativeFormsAndSpellingRules)
{
    auto builtin = decode({"-fno-builtin-memcpy"});
    EXPECT_EQ(builtin.record.option_index, option_named("-fbuiltin-"));
    EXPECT_EQ(builtin.record.value, 0);
    EXPECT_STREQ(builtin.record.argument, "memcpy");
    // The driver does not accept this option, yet index, value and argument are filled in along
    // with the error bit.
    EXPECT_TRUE(builtin.record.errors & ERR_WRONG_LANGUAGE);
    // The prefix "--machine" is replaced by -m and joined to the next element. Its "no-" then
    // negates the option, and both elements are used up.
    auto machine = decode({"--machine", "no-strict-align"});
    EXPECT_EQ(machine.record.option_index, option_named("-mstrict-align"));
    EXPECT_EQ(machine.record.value, 0);
    EXPECT_EQ(machine.consumed, 2u);
    auto wall = decode({"-Wno-all"}, OPTF_LANGUAGE_MASK);
    EXPECT_EQ(wall.record.option_index, option_named("-Wall"));
    EXPECT_EQ(wall.record.value, 0);
    // The negation goes after the family letter, giving -Wno-all.
    EXPECT_STREQ(wall.record.canonical[0], "-Wno-all");
    auto std = decode({"--std=c99"}, OPTF_LANGUAGE_MASK);
    EXPECT_EQ(std.record.option_index, option_named("-std=c99"));
    auto warn = decode({"--warn-unused-variable"}, OPTF_COMMON);
    EXPECT_EQ(warn.record.option_index, option_named("-Wunused-variable"));
    auto rejected = decode({"-fno-syntax-only"}, OPTF_COMMON);
    // -fuse-ld=lld cannot be negated, so the result is an unknown option whose argument is the
    // full text, with value 0 for the negation.
    auto fuse = decode({"-fno-use-ld=lld"}, OPTF_COMMON);
    EXPECT_EQ(fuse.record.option_index, static_cast<std::uint64_t>(option_index_unknown));
    EXPECT_EQ(fuse.record.errors, static_cast<std::uint32_t>(ERR_NEGATIVE_FORM));
    EXPECT_EQ(fuse.record.value, 0);
    EXPECT_STREQ(fuse.record.argument, "-fno-use-ld=lld");
    (void)rejected;
    auto unknown = decode({"-bogus", "x"});
    EXPECT_EQ(unknown.record.option_index, static_cast<std::uint64_t>(option_index_unknown));
    // An unknown option does not swallow the element after it, since nothing says that it takes an
    // argument.
    EXPECT_EQ(unknown.consumed, 1u);
    EXPECT_STREQ(unknown.record.canonical[0], "-bogus");
}

// One spelling of each alternative prefix, in the order the decoder tries them.
TEST(OptionDecoding, EverySpellingRule)
{
    // All classes are accepted, so a row tests the rewriting of the prefix and not the option's
    // class.
    const std::uint32_t all = OPTF_LANGUAGE_MASK | OPTF_DRIVER | OPTF_COMMON | OPTF_TARGET;
    // The elements are a list because "--machine" and "--std" may have the rest of the option in
    // the next element, which makes consumed 2.
    struct {
        std::vector<const char*> elements;
        const char* option;
        const char* argument;
        std::int64_t value;
        std::size_t consumed;
    } const cases[] = {
        {{"-Wno-all"}, "-Wall", nullptr, 0, 1},
        {{"-fno-pic"}, "-fpic", nullptr, 0, 1},
        {{"-gno-split-dwarf"}, "-gsplit-dwarf", nullptr, 0, 1},
        {{"-mno-strict-align"}, "-mstrict-align", nullptr, 0, 1},
        {{"--debug=split-dwarf"}, "-gsplit-dwarf", nullptr, 1, 1},
        {{"--machine-strict-align"}, "-mstrict-align", nullptr, 1, 1},
        {{"--machine-no-strict-align"}, "-mstrict-align", nullptr, 0, 1},
        {{"--machine=strict-align"}, "-mstrict-align", nullptr, 1, 1},
        {{"--machine=no-strict-align"}, "-mstrict-align", nullptr, 0, 1},
        {{"--machine", "strict-align"}, "-mstrict-align", nullptr, 1, 2},
        {{"--machine", "no-strict-align"}, "-mstrict-align", nullptr, 0, 2},
        {{"--optimize=2"}, "-O", "2", 1, 1},
        {{"--std=c99"}, "-std=c99", nullptr, 1, 1},
        {{"--std", "c99"}, "-std=c99", nullptr, 1, 2},
        {{"--warn-unused-variable"}, "-Wunused-variable", nullptr, 1, 1},
        {{"--warn-no-unused-variable"}, "-Wunused-variable", nullptr, 0, 1},
        {{"--unroll-loops"}, "-funroll-loops", nullptr, 1, 1},
        {{"--no-unroll-loops"}, "-funroll-loops", nullptr, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.elements[0]);
        auto d = decode(c.elements, all);
        EXPECT_EQ(d.record.option_index, option_named(c.option));
        // Unlike in the debug table, a null here means that the argument is not checked.
        if (c.argument) {
            EXPECT_STREQ(d.record.argument, c.argument);
        }
        EXPECT_EQ(d.record.value, c.value);
        EXPECT_EQ(d.consumed, c.consumed);
        // The wrong-language bit is masked out, and any other error fails the case.
        EXPECT_EQ(d.record.errors & ~static_cast<std::uint32_t>(ERR_WRONG_LANGUAGE), 0u);
    }
    // A rule that needs a character after its prefix does not apply to the bare prefix.
    EXPECT_EQ(decode({"--warn-"}, all).record.option_index, static_cast<std::uint64_t>(option_index_unknown));
    EXPECT_EQ(decode({"--machine-"}, all).record.option_index, static_cast<std::uint64_t>(option_index_unknown));
}

TEST(OptionDecoding, AliasesIgnoredAndRemoved)
{
    auto larger = decode({"-Wno-larger-than"}, OPTF_COMMON);
    EXPECT_EQ(larger.record.option_index, option_named("-Wlarger-than="));
    EXPECT_EQ(larger.record.value, -1);  // all ones: the byte size saturates
    // The negation is expressed through the argument: -Wno-format becomes -Wformat= with "0", so
    // the value is 0 because that text was parsed.
    auto format = decode({"-Wno-format"}, OPTF_LANGUAGE_MASK);
    EXPECT_EQ(format.record.option_index, option_named("-Wformat="));
    EXPECT_STREQ(format.record.argument, "0");
    EXPECT_EQ(format.record.value, 0);
    // The plain switch is short for "always", which the enumeration maps to 1.
    auto color = decode({"-fdiagnostics-color"});
    EXPECT_EQ(color.record.option_index, option_named("-fdiagnostics-color="));
    EXPECT_STREQ(color.record.argument, "always");
    EXPECT_EQ(color.record.value, 1);
    auto all = decode({"--all-warnings"}, OPTF_LANGUAGE_MASK);
    EXPECT_EQ(all.record.option_index, option_named("-Wall"));
    auto output = decode({"--output", "x.o"});
    EXPECT_EQ(output.record.option_index, option_named("-o"));
    EXPECT_STREQ(output.record.argument, "x.o");
    EXPECT_EQ(output.consumed, 2u);
    // The alias supplies an empty argument, not a null one, so the target still sees that an
    // argument was given.
    auto insns = decode({"-fdump-final-insns"});
    EXPECT_EQ(insns.record.option_index, option_named("-fdump-final-insns="));
    EXPECT_STREQ(insns.record.argument, "");
    auto ignored = decode({"-fstrength-reduce"}, OPTF_COMMON);
    // An ignored option gets a special index instead of a row of its own, so later stages can
    // recognise and skip it.
    EXPECT_EQ(ignored.record.option_index, static_cast<std::uint64_t>(option_index_ignored));
    auto removed = decode({"-fno-mudflap"}, OPTF_COMMON);
    EXPECT_EQ(removed.record.option_index, static_cast<std::uint64_t>(option_index_removed));
    // The value still records the "no-", even though the option no longer has an effect.
    EXPECT_EQ(removed.record.value, 0);
    auto renamed = decode({"-fhandle-exceptions"}, OPTF_LANGUAGE_MASK);
    EXPECT_EQ(renamed.record.option_index, option_named("-fexceptions"));
    // The old spelling works as an alias but carries a message for the user.
    EXPECT_NE(renamed.record.warning_message, nullptr);
    // With every mask bit set the class cannot be at fault, so the error comes from the
    // configuration.
    auto disabled = decode({"-fkeep-inline-dllexport"}, ~0u);
    EXPECT_TRUE(disabled.record.errors & ERR_DISABLED);
}

TEST(OptionDecoding, IntegerArgumentsAndRanges)
{
    auto kib = decode({"-Wlarger-than=1KiB"}, OPTF_COMMON);
    // KiB is the binary unit, so 1KiB gives 1024.
    EXPECT_EQ(kib.record.value, 1024);
    EXPECT_EQ(kib.record.errors, 0u);
    auto kb = decode({"-Wlarger-than=1kb"}, OPTF_COMMON);
    // Units are case-sensitive: "1kb" is not a number with a known suffix.
    EXPECT_EQ(kb.record.errors, static_cast<std::uint32_t>(ERR_BAD_INTEGER));
    // Zero is just below the lower bound of 1, while 65536 in the next case is the upper bound and
    // is still accepted.
    auto range = decode({"--param=align-threshold=0"}, OPTF_COMMON);
    EXPECT_EQ(range.record.errors, static_cast<std::uint32_t>(ERR_OUT_OF_RANGE));
    auto fine = decode({"--param=align-threshold=65536"}, OPTF_COMMON);
    EXPECT_EQ(fine.record.errors, 0u);
    auto big = decode({"-fmax-errors=3000000000"}, OPTF_COMMON);
    EXPECT_EQ(big.record.errors, 0u);
    // This is above 2147483647, the largest signed 32-bit number, so the value must be kept in 64
    // bits.
    EXPECT_EQ(big.record.value, 3000000000LL);
    auto lower = decode({"-march=ARMV8-A"}, OPTF_TARGET);
    // The argument is folded to lower case, which makes the architecture name insensitive to case.
    EXPECT_STREQ(lower.record.argument, "armv8-a");
}

TEST(OptionDecoding, Enumerations)
{
    auto format = decode({"-fdiagnostics-format=json-stderr"});
    EXPECT_EQ(format.record.value, 1);
    EXPECT_STREQ(format.record.argument, "json-stderr");
    auto bad = decode({"-fdiagnostics-format=xml"});
    EXPECT_EQ(bad.record.errors, static_cast<std::uint32_t>(ERR_BAD_ENUM));
    auto bidi = decode({"-Wbidi-chars=any,ucn"}, OPTF_LANGUAGE_MASK);
    // The values of the listed names are combined into 6. The mask of 7 also holds bit 1, which
    // neither name sets.
    EXPECT_EQ(bidi.record.value, 6);
    EXPECT_EQ(bidi.record.mask, 7);
    EXPECT_EQ(bidi.record.errors, 0u);
    auto exclusive = decode({"-Wbidi-chars=any,none"}, OPTF_LANGUAGE_MASK);
    // Both names are valid, but they exclude each other, which has its own error bit apart from an
    // unknown name.
    EXPECT_EQ(exclusive.record.errors, static_cast<std::uint32_t>(ERR_BAD_ENUM_SET));
    auto coverage = decode({"-fsanitize-coverage=trace-pc,trace-cmp"}, OPTF_COMMON);
    EXPECT_EQ(coverage.record.value, 3);
    // Here the mask is no wider than the value: it covers just the bits that were named.
    EXPECT_EQ(coverage.record.mask, 3);
}

TEST(OptionDecoding, WholeVectors)
{
    auto records = decode_all({"--param", "max-unroll-times=4", "-", "x.c", "-fdiagnostics-plain-output"});
    // The program name, the joined parameter and two inputs make four, and the plain-output option
    // expands into five more. The assertion also protects the fixed indexes below.
    ASSERT_EQ(records.size(), 9u);
    EXPECT_EQ(records[0].option_index, static_cast<std::uint64_t>(option_index_program_name));
    // -fdiagnostics-color= moves right after the program name.
    EXPECT_STREQ(records[1].original_text, "-fdiagnostics-color=never");
    // A separate --param and its argument become one element joined by an equals sign.
    EXPECT_STREQ(records[2].original_text, "--param=max-unroll-times=4");
    EXPECT_EQ(records[3].option_index, static_cast<std::uint64_t>(option_index_input_file));
    // A lone dash is an input file, not an option.
    EXPECT_STREQ(records[3].argument, "-");
    EXPECT_STREQ(records[4].argument, "x.c");
    EXPECT_STREQ(records[5].original_text, "-fno-diagnostics-show-caret");
    EXPECT_STREQ(records[8].original_text, "-fdiagnostics-path-format=separate-events");
}

TEST(OptionPruning, CancellationCycles)
{
    using list = std::vector<std::string>;
    // The two options cancel each other, so only the later one is left, whichever it is.
    EXPECT_EQ(texts(decode_all({"-fpic", "-fPIC"})), (list{"tov", "-fPIC"}));
    EXPECT_EQ(texts(decode_all({"-fPIC", "-fpic"})), (list{"tov", "-fpic"}));
    EXPECT_EQ(texts(decode_all({"-Wall", "-Wno-all"}, OPTF_LANGUAGE_MASK)), (list{"tov", "-Wno-all"}));
    // A repeated switch also collapses into one.
    EXPECT_EQ(texts(decode_all({"-Wall", "-Wall"}, OPTF_LANGUAGE_MASK)), (list{"tov", "-Wall"}));
    // Levels are not pruned. Both stay in order, and the later one wins when the defaults are
    // applied.
    EXPECT_EQ(texts(decode_all({"-O1", "-O2"}, OPTF_COMMON)), (list{"tov", "-O1", "-O2"}));
    // These three form one group in which the last choice removes the others.
    EXPECT_EQ(texts(decode_all({"-shared", "-pie", "-static-pie"})), (list{"tov", "-static-pie"}));
    // Here -fPIC is the file name for -o and not an option, so it must be neither pruned nor
    // allowed to cancel anything.
    EXPECT_EQ(texts(decode_all({"-o", "-fPIC"})), (list{"tov", "-o -fPIC"}));
    // An -o without its argument is kept, so that the error can still be reported.
    EXPECT_EQ(texts(decode_all({"-fpic", "-o"})), (list{"tov", "-fpic", "-o"}));
    // The last colour choice replaces the first and moves ahead of the input, so it is in force
    // before other options can print messages.
    EXPECT_EQ(texts(decode_all({"-fdiagnostics-color=always", "x.c", "-fdiagnostics-color=never"})),
              (list{"tov", "-fdiagnostics-color=never", "x.c"}));
}

TEST(OptionPruning, CanonicalAndGeneratedOptions)
{
    decoded_option d{};
    // A value of 0 with no argument asks for the negative spelling. The same record is overwritten
    // by each call below.
    generate_canonical_option(option_named("-mstrict-align"), nullptr, 0, &d);
    EXPECT_STREQ(d.canonical[0], "-mno-strict-align");
    generate_canonical_option(option_named("-fpic"), nullptr, 0, &d);
    EXPECT_STREQ(d.canonical[0], "-fno-pic");
    // The negative of a -g switch stays negative when passed on.
    generate_canonical_option(option_named("-gsplit-dwarf"), nullptr, 0, &d);
    EXPECT_STREQ(d.canonical[0], "-gno-split-dwarf");
    generate_canonical_option(option_named("-O"), "2", 1, &d);
    // An argument that is joined stays in one piece, whereas -o below gives two.
    EXPECT_STREQ(d.canonical[0], "-O2");
    EXPECT_EQ(d.canonical_count, 1u);
    generate_option(option_named("-o"), "a.out", 1, OPTF_DRIVER, &d);
    EXPECT_EQ(d.canonical_count, 2u);
    EXPECT_STREQ(d.original_text, "-o a.out");
    EXPECT_EQ(d.errors, 0u);
    generate_option(option_named("-Wall"), nullptr, 1, OPTF_DRIVER, &d);
    // Generated options are checked against the mask too: -Wall is not for the driver, so the
    // record comes back with an error bit.
    EXPECT_EQ(d.errors, static_cast<std::uint32_t>(ERR_WRONG_LANGUAGE));
}

class OptionErrors : public option_diagnostics_test {};

TEST_F(OptionErrors, ReportedMessages)
{
    // Each row is decoded and its error bits are turned into text under the same mask. The
    // expected string is the full output, including any note that lists valid arguments.
    struct {
        std::vector<const char*> elements;
        std::uint32_t mask;
        const char* expected;
    } cases[] = {
        {{"-o"}, OPTF_DRIVER, "tov: error: missing filename after '-o'\n"},
        {{"-Wlarger-than=1kb"},
         OPTF_COMMON,
         "tov: error: argument to '-Wlarger-than=' should be a non-negative integer optionally followed by a size "
         "unit\n"},
        {{"-fmax-errors=x"}, OPTF_COMMON, "tov: error: argument to '-fmax-errors=' should be a non-negative integer\n"},
        {{"--param=align-threshold=0"},
         OPTF_COMMON,
         "tov: error: argument to '--param=align-threshold=' is not between 1 and 65536\n"},
        {{"-fkeep-inline-dllexport"},
         ~0u,
         "tov: error: command-line option '-fkeep-inline-dllexport' is not supported by this configuration\n"},
        {{"-ftls-model=glob"},
         ~0u,
         "tov: error: unknown TLS model 'glob'\ntov: note: valid arguments to '-ftls-model=' are: global-dynamic "
         "initial-exec local-dynamic local-exec\n"},
        {{"-fdiagnostics-format=jsn"},
         OPTF_DRIVER,
         "tov: error: unrecognized argument in option '-fdiagnostics-format=jsn'\ntov: note: valid arguments to "
         "'-fdiagnostics-format=' are: json json-file json-stderr sarif-file sarif-stderr text; did you mean "
         "'json'?\n"},
        {{"-Wbidi-chars=any,none"},
         OPTF_LANGUAGE_MASK,
         "tov: error: invalid argument in option '-Wbidi-chars=any,none'\ntov: note: 'any' is mutually exclusive with "
         "'none' and cannot be specified together\n"},
        {{"-Wbidi-chars=ucn,,any"},
         OPTF_LANGUAGE_MASK,
         "tov: error: argument '' to '-Wbidi-chars' not recognized\ntov: note: valid arguments to '-Wbidi-chars=' are: "
         "any none ucn unpaired\n"},
        {{"-Wbidi-chars=ucn,none,ucn"},
         OPTF_LANGUAGE_MASK,
         "tov: error: invalid argument in option '-Wbidi-chars=ucn,none,ucn'\ntov: note: 'ucn' specified multiple "
         "times in the same option\n"},
    };
    for (auto& c : cases) {
        // Flushing first brings size up to date, so the comparison below covers this case's text
        // alone.
        std::fflush(stream);
        std::size_t before = size;
        auto result = decode(c.elements, c.mask);
        const decoded_option& r = result.record;
        EXPECT_TRUE(
            report_option_error(0, &option_table[r.option_index], r.original_text, r.argument, r.errors, c.mask));
        EXPECT_EQ(output().substr(before), c.expected);
    }
    auto wrong = decode({"-Wall"});
    // A false result means that nothing was reported: the wrong-language error is left for the
    // caller to deal with.
    EXPECT_FALSE(report_option_error(0, &option_table[wrong.record.option_index], "-Wall", nullptr, wrong.record.errors,
                                     OPTF_DRIVER));
}

TEST(OptionCandidates, MisspellingSpellings)
{
    heap_vector<char*> candidates;
    add_misspelling_candidates(&candidates, &option_table[option_named("-Wall")], "-Wall");
    std::vector<std::string> got;
    for (char* c : candidates) {
        got.push_back(c);
        // The vector holds separately allocated strings, so each is freed before the vector itself
        // is released.
        std::free(c);
    }
    heap_vector_release(candidates);
    // Candidates leave out the first dash, so "-warn-all" stands for --warn-all. A warning gets
    // its positive and negative form in both the short and the long style.
    EXPECT_EQ(got, (std::vector<std::string>{"Wall", "Wno-all", "-warn-all", "-warn-no-all"}));
    heap_vector<char*> params;
    add_misspelling_candidates(&params, &option_table[option_named("--param=max-unroll-times=")],
                               "--param=max-unroll-times=");
    // A parameter can be written with an equals sign or a space after --param, and both count as
    // candidates. It gets no negative form.
    ASSERT_EQ(params.length(), 2u);
    EXPECT_STREQ(params[0], "-param=max-unroll-times=");
    EXPECT_STREQ(params[1], "-param max-unroll-times=");
    for (char* c : params)
        std::free(c);
    heap_vector_release(params);
}

}  // namespace
