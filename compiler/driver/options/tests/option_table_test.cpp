// Counts and quoted rows of the generated option table.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "options/option_lookup.h"
#include "options/option_table.h"
#include "options/option_values.h"

namespace {

// Pins the contents of the option table by searching it for spellings and by counting rows that
// satisfy a predicate. Related counts are meant to add up to the table size of 2075 or to the
// length of a quoted list, so a change to the options usually moves several numbers together. A
// spelling that is not found records a failure and yields option_count, after which the test
// continues. Later tests follow row fields into the enumerations and into the image of initial
// values.
std::size_t index_of(const char* text)
{
    for (std::size_t i = 0; i < option_count; ++i)
        if (std::strcmp(option_table[i].text, text) == 0)
            return i;
    ADD_FAILURE() << "no row " << text;
    return option_count;
}

// The spelling must exist in the table, since option_count, the result for a missing one, is not
// the index of a row.
const option_record& row(const char* text) { return option_table[index_of(text)]; }

// The predicate receives the index as well as the row, because some checks compare a row's links
// with its own position.
template <typename Predicate>
int count_rows(Predicate predicate)
{
    int count = 0;
    for (std::size_t i = 0; i < option_count; ++i)
        if (predicate(option_table[i], i))
            ++count;
    return count;
}

// A row must have every bit in the argument. With OPTF_JOINED | OPTF_SEPARATE this counts the 34
// rows that have both, not the 674 that have at least one (628 + 80 - 34).
int flag_count(std::uint32_t bits)
{
    return count_rows([bits](const option_record& r, std::size_t) { return (r.flags & bits) == bits; });
}

// The same all-bits rule applies here, which suits single attributes but not a field several bits
// wide.
int attribute_count(std::uint16_t bits)
{
    return count_rows([bits](const option_record& r, std::size_t) { return (r.attributes & bits) == bits; });
}

// With without_variable set, the count narrows to rows that have the kind but store nothing. For
// VAR_INTEGER that is 483 of 1682 rows, leaving 1199 with a variable.
int kind_count(option_variable_kind kind, bool without_variable = false)
{
    return count_rows([=](const option_record& r, std::size_t) {
        return r.variable_kind == kind && (!without_variable || r.variable_offset == option_no_variable);
    });
}

TEST(OptionTable, SpellingsInIndexOrder)
{
    // The file holds one spelling per line in index order. If it cannot be opened the loop does
    // not run, and the comparison of index with option_count after the loop fails.
    std::ifstream file(std::string(TARVEL_OPTIONS_TEST_DIR) + "/option_spellings.txt");
    std::string line;
    std::size_t index = 0;
    while (std::getline(file, line)) {
        // Stops the test before a file longer than the table makes the next line read past the
        // last row.
        ASSERT_LT(index, option_count);
        EXPECT_EQ(line, option_table[index].text) << "row " << index;
        ++index;
    }
    EXPECT_EQ(index, option_count);
    EXPECT_EQ(option_table_data.row_count, 2075u);
    EXPECT_EQ(option_table_data.language_count, 14u);
    // The position of a name is its bit number in the flags: "C" at 3 is 1u << 3, "C++" at 4 is 1u
    // << 4 and "Fortran" at 6 is 1u << 6. Inserting a language in the middle therefore moves the
    // bits of those after it.
    const char* names[] = {"Ada", "AdaSCIL", "AdaWhy",  "C",        "C++",  "D",      "Fortran",
                           "Go",  "LTO",     "LTODump", "Modula-2", "ObjC", "ObjC++", "Rust"};
    for (int i = 0; i < 14; ++i)
        EXPECT_STREQ(language_names[i], names[i]);
    EXPECT_EQ(OPTF_LANGUAGE_C, 1u << 3);
    EXPECT_EQ(OPTF_LANGUAGE_CXX, 1u << 4);
    EXPECT_EQ(OPTF_LANGUAGE_FORTRAN, 1u << 6);
}

TEST(OptionTable, TextLengthsAndByteOrderPermutation)
{
    std::set<std::uint16_t> seen;
    for (std::size_t i = 0; i < option_count; ++i) {
        // The stored length leaves out the leading dash, so "-O" has length 1. This matches
        // lookups, which are given the text after the dash.
        EXPECT_EQ(option_table[i].text_length, std::strlen(option_table[i].text) - 1);
        // Collecting the indexes in a set exposes repeats: the set reaches option_count entries
        // only if no index occurs twice.
        seen.insert(option_byte_order[i]);
        if (i > 0) {
            // The comparison is strict, so two rows with the same spelling would fail here as well
            // as rows out of order.
            EXPECT_LT(std::strcmp(option_table[option_byte_order[i - 1]].text, option_table[option_byte_order[i]].text),
                      0);
        }
    }
    EXPECT_EQ(seen.size(), option_count);
    // The index order itself is not byte order for the renamed spellings.
    EXPECT_GT(std::strcmp(row("-gvamdb").text, row("-gvam-pubnames").text), 0);
    // After the common "-gvam" the bytes are 'd' and '-', and '-' is smaller, so byte order puts
    // -gvam-pubnames first although its index is higher.
    EXPECT_LT(index_of("-gvamdb"), index_of("-gvam-pubnames"));
}

TEST(OptionTable, LanguageCounts)
{
    // A row valid for several languages is counted once for each, so these numbers add up to 2401
    // although just 938 rows (2075 - 1137) name a language.
    const int expected[] = {19, 17, 17, 380, 520, 107, 212, 18, 64, 16, 99, 397, 516, 19};
    for (int bit = 0; bit < 14; ++bit)
        EXPECT_EQ(flag_count(1u << bit), expected[bit]) << language_names[bit];
    EXPECT_EQ(count_rows([](const option_record& r, std::size_t) { return !(r.flags & OPTF_LANGUAGE_MASK); }), 1137);
}

TEST(OptionTable, ClassAndArgumentFlagCounts)
{
    EXPECT_EQ(flag_count(OPTF_PARAMS), 290);
    // These rows are a subset of those counted just before. Equal totals of 290 therefore prove
    // that each row with OPTF_PARAMS is spelled "--param=...".
    EXPECT_EQ(count_rows([](const option_record& r, std::size_t) {
                  return std::strncmp(r.text, "--param=", 8) == 0 && (r.flags & OPTF_PARAMS);
              }),
              290);
    EXPECT_EQ(flag_count(OPTF_WARNING), 430);
    EXPECT_EQ(flag_count(OPTF_OPTIMIZATION), 515);
    // 232 rows and -undef, which the driver must not read as -u with "ndef".
    EXPECT_EQ(flag_count(OPTF_DRIVER), 233);
    EXPECT_EQ(flag_count(OPTF_TARGET), 42);
    EXPECT_EQ(flag_count(OPTF_COMMON), 983);
    EXPECT_EQ(flag_count(OPTF_JOINED), 628);
    EXPECT_EQ(flag_count(OPTF_SEPARATE), 80);
    // Rows accepting both forms are included in the two counts above, which leaves 594 rows that
    // are joined only and 46 that are separate only.
    EXPECT_EQ(flag_count(OPTF_JOINED | OPTF_SEPARATE), 34);
    EXPECT_EQ(flag_count(OPTF_UNDOCUMENTED), 42);
    EXPECT_EQ(flag_count(OPTF_NO_RECORD), 1);
    EXPECT_EQ(row("-cpp=").flags & OPTF_NO_RECORD, OPTF_NO_RECORD);
    EXPECT_EQ(row("-fkeep-inline-dllexport").flags, 0u);
    EXPECT_EQ(row("-stdlib=").flags, 0u);
    // The two rows named just above account for this whole count, so no other row may lose its
    // last flag unnoticed.
    EXPECT_EQ(count_rows([](const option_record& r, std::size_t) { return r.flags == 0; }), 2);
}

TEST(OptionTable, DriverOnlyRows)
{
    // The order must be the table's index order, because the comparison below goes position by
    // position. One missing entry would shift the ones after it.
    const char* expected[] = {"-###",
                              "--assemble",
                              "--compile",
                              "--coverage",
                              "--entry",
                              "--entry=",
                              "--for-assembler",
                              "--for-assembler=",
                              "--for-linker",
                              "--for-linker=",
                              "--force-link",
                              "--force-link=",
                              "--language",
                              "--language=",
                              "--library-directory",
                              "--library-directory=",
                              "--no-canonical-prefixes",
                              "--no-integrated-cpp",
                              "--no-sysroot-suffix",
                              "--pass-exit-codes",
                              "--pie",
                              "--pipe",
                              "--prefix",
                              "--prefix=",
                              "--print-file-name",
                              "--print-file-name=",
                              "--print-libtov-file-name",
                              "--print-multi-directory",
                              "--print-multi-lib",
                              "--print-multi-os-directory",
                              "--print-multiarch",
                              "--print-prog-name",
                              "--print-prog-name=",
                              "--print-search-dirs",
                              "--print-sysroot",
                              "--print-sysroot-headers-suffix",
                              "--shared",
                              "--specs",
                              "--specs=",
                              "--static",
                              "--static-pie",
                              "--symbolic",
                              "--sysroot",
                              "--sysroot=",
                              "--time",
                              "--traditional",
                              "-N",
                              "-Q",
                              "-Qn",
                              "-Qy",
                              "-R",
                              "-S",
                              "-T",
                              "-Tbss",
                              "-Tbss=",
                              "-Tdata",
                              "-Tdata=",
                              "-Ttext",
                              "-Ttext=",
                              "-Wa,",
                              "-Wl,",
                              "-Wp,",
                              "-Xassembler",
                              "-Xlinker",
                              "-Xpreprocessor",
                              "-Z",
                              "-coverage",
                              "-debuglib=",
                              "-defaultlib=",
                              "-dstartfiles",
                              "-dumpfullversion",
                              "-dumpmachine",
                              "-dumpspecs",
                              "-dumpversion",
                              "-e",
                              "-export-dynamic",
                              "-fcompare-debug",
                              "-fdump-final-insns",
                              "-foffload=",
                              "-h",
                              "-k8",
                              "-l",
                              "-n",
                              "-no-canonical-prefixes",
                              "-no-integrated-cpp",
                              "-no-pie",
                              "-nodefaultlibs",
                              "-nolibc",
                              "-nophoboslib",
                              "-nostartfiles",
                              "-nostdlib++",
                              "-pass-exit-codes",
                              "-pg",
                              "-pie",
                              "-pipe",
                              "-posix",
                              "-print-file-name=",
                              "-print-libtov-file-name",
                              "-print-multi-directory",
                              "-print-multi-lib",
                              "-print-multi-os-directory",
                              "-print-multiarch",
                              "-print-prog-name=",
                              "-print-search-dirs",
                              "-print-sysroot",
                              "-print-sysroot-headers-suffix",
                              "-profile",
                              "-pthread",
                              "-r",
                              "-rdynamic",
                              "-s",
                              "-shared",
                              "-shared-libtov",
                              "-shared-libphobos",
                              "-specs",
                              "-specs=",
                              "-static",
                              "-static-libasan",
                              "-static-libtov",
                              "-static-libvamfortran",
                              "-static-libvamm2",
                              "-static-libfennic",
                              "-static-libhwasan",
                              "-static-liblsan",
                              "-static-libmpx",
                              "-static-libmpxwrappers",
                              "-static-libphobos",
                              "-static-libquillet",
                              "-static-libkarst++",
                              "-static-libtsan",
                              "-static-libubsan",
                              "-static-pie",
                              "-symbolic",
                              "-t",
                              "-time",
                              "-time=",
                              "-traditional",
                              "-u",
                              "-wrapper",
                              "-x",
                              "-z"};
    std::vector<std::string> actual;
    for (std::size_t i = 0; i < option_count; ++i) {
        std::uint32_t f = option_table[i].flags;
        // A driver row that also belongs to a language, the target or the common class is left
        // out. That leaves 141 of the 233 driver rows.
        if ((f & OPTF_DRIVER) && !(f & (OPTF_LANGUAGE_MASK | OPTF_TARGET | OPTF_COMMON)))
            actual.push_back(option_table[i].text);
    }
    // This has to stop the test, since the loop below uses positions in actual to index the fixed
    // array expected.
    ASSERT_EQ(actual.size(), 141u);
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_EQ(actual[i], expected[i]);
}

TEST(OptionTable, AttributeCounts)
{
    EXPECT_EQ(attribute_count(OPTA_DISABLED), 2);
    EXPECT_EQ(attribute_count(OPTA_SEPARATE_ALIAS), 0);
    EXPECT_EQ(attribute_count(OPTA_NEGATIVE_ALIAS), 0);
    // The mask covers a field rather than one flag, so any non-zero value must count.
    // attribute_count would match just the rows with every bit of the field set.
    EXPECT_EQ(count_rows([](const option_record& r, std::size_t) { return r.attributes & OPTA_SEPARATE_COUNT_MASK; }),
              0);
    EXPECT_EQ(attribute_count(OPTA_NO_DRIVER_ARGUMENT), 4);
    EXPECT_EQ(attribute_count(OPTA_REJECT_DRIVER), 4);
    EXPECT_EQ(attribute_count(OPTA_REJECT_NEGATIVE), 325);
    EXPECT_EQ(attribute_count(OPTA_MISSING_OK), 30);
    EXPECT_EQ(attribute_count(OPTA_UNSIGNED_INTEGER), 347);
    EXPECT_EQ(attribute_count(OPTA_WIDE_INTEGER), 7);
    EXPECT_EQ(attribute_count(OPTA_TO_LOWER), 5);
    EXPECT_EQ(attribute_count(OPTA_BYTE_SIZE), 6);
    // This list and the next one have four entries each, the same as the two counts above, so they
    // name the complete sets. The OPTA_MISSING_OK list is a sample of 30 rows.
    for (const char* text : {"-MD", "-MMD", "--write-dependencies", "--write-user-dependencies"})
        EXPECT_TRUE(row(text).attributes & OPTA_NO_DRIVER_ARGUMENT) << text;
    for (const char* text : {"-imultiarch", "-lang-asm", "-quiet", "-version"})
        EXPECT_TRUE(row(text).attributes & OPTA_REJECT_DRIVER) << text;
    for (const char* text : {"-O", "-g", "-Wl,", "-print-file-name="})
        EXPECT_TRUE(row(text).attributes & OPTA_MISSING_OK) << text;
    for (const char* text : {"-finit-real=", "-march=", "-mcpu=", "-moverride=", "-mtune="})
        EXPECT_TRUE(row(text).attributes & OPTA_TO_LOWER) << text;
    // Six rows are marked OPTA_BYTE_SIZE and six have kind VAR_SIZE. As each of these six has
    // both, the two sets are the same, and a new byte-size option needs the matching kind.
    for (const char* text : {"-Walloc-size-larger-than=", "-Walloca-larger-than=", "-Wframe-larger-than=",
                             "-Wlarger-than=", "-Wstack-usage=", "-Wvla-larger-than="}) {
        EXPECT_TRUE(row(text).attributes & OPTA_BYTE_SIZE) << text;
        EXPECT_TRUE(row(text).attributes & OPTA_WIDE_INTEGER) << text;
        EXPECT_EQ(row(text).variable_kind, VAR_SIZE) << text;
    }
    // This is the seventh wide integer row: the six byte-size rows above plus this one, which
    // takes no size suffix.
    EXPECT_TRUE(row("-fconstexpr-ops-limit=").attributes & OPTA_WIDE_INTEGER);
}

TEST(OptionTable, VariableKindCounts)
{
    // The eight kinds divide up the table: 1682 + 57 + 1 + 3 + 6 + 244 + 61 + 21 = 2075. A row
    // that changes kind must alter two of these counts.
    EXPECT_EQ(kind_count(VAR_INTEGER), 1682);
    EXPECT_EQ(kind_count(VAR_INTEGER, true), 483);
    EXPECT_EQ(kind_count(VAR_EQUAL), 57);
    EXPECT_EQ(kind_count(VAR_BIT_CLEAR), 1);
    EXPECT_EQ(kind_count(VAR_BIT_SET), 3);
    EXPECT_EQ(kind_count(VAR_SIZE), 6);
    EXPECT_EQ(kind_count(VAR_STRING), 244);
    EXPECT_EQ(kind_count(VAR_STRING, true), 199);
    EXPECT_EQ(kind_count(VAR_ENUM), 61);
    EXPECT_EQ(kind_count(VAR_ENUM, true), 6);
    EXPECT_EQ(kind_count(VAR_DEFERRED), 21);
    // This follows from the counts above: 483 integer, 199 string and 6 enumeration rows have no
    // variable, and 2075 - 688 = 1387. Rows of the other kinds therefore all have one.
    EXPECT_EQ(count_rows([](const option_record& r, std::size_t) { return r.variable_offset != option_no_variable; }),
              1387);
    // The value tells apart options that write the same variable, so these numbers are what other
    // code sees after the option is read, such as 3 for -fstack-protector-strong.
    EXPECT_EQ(row("-fPIC").variable_value, 2);
    EXPECT_EQ(row("-fpic").variable_value, 1);
    EXPECT_EQ(row("-fstack-protector-strong").variable_value, 3);
    EXPECT_EQ(row("-gdwarf64").variable_value, 8);
    // Both endian options concern bit 1 of the target flags: -mbig-endian sets it and
    // -mlittle-endian clears it. The other two set bits 2 and 4, so the three settings can be
    // combined in one word.
    EXPECT_EQ(row("-mlittle-endian").variable_kind, VAR_BIT_CLEAR);
    EXPECT_EQ(row("-mbig-endian").variable_value, 1);
    EXPECT_EQ(row("-mgeneral-regs-only").variable_value, 2);
    EXPECT_EQ(row("-mstrict-align").variable_value, 4);
    EXPECT_EQ(row("-mbig-endian").variable_offset, row("-mstrict-align").variable_offset);
    // The plain and the "=" spelling write one variable, so the later of the two on a command line
    // decides.
    EXPECT_EQ(row("-fbounds-check").variable_offset, row("-fbounds-check=").variable_offset);
    // The 21 names match the count of VAR_DEFERRED rows above, so the list is complete. Such
    // options are collected in order with their arguments, which lets repeated uses all take
    // effect.
    for (const char* text : {"-fasan-shadow-offset=",
                             "-fcall-saved-",
                             "-fcall-used-",
                             "-fcanon-prefix-map",
                             "-fdbg-cnt=",
                             "-fdebug-prefix-map=",
                             "-fdisable-",
                             "-fdump-",
                             "-fenable-",
                             "-ffile-prefix-map=",
                             "-ffixed-",
                             "-fopt-info-",
                             "-fplugin-arg-",
                             "-fplugin=",
                             "-fprofile-prefix-map=",
                             "-frandom-seed",
                             "-frandom-seed=",
                             "-fsanitize-sections=",
                             "-fstack-limit",
                             "-fstack-limit-register=",
                             "-fstack-limit-symbol="})
        EXPECT_EQ(row(text).variable_kind, VAR_DEFERRED) << text;
}

TEST(OptionTable, AliasesChainsAndNegativeForms)
{
    // option_count in alias_of means that the row is no alias. The remaining 291 rows split into
    // 45 ignored, 56 removed and 190 that name a real row, and the two markers are not below
    // option_count.
    EXPECT_EQ(count_rows([](const option_record& r, std::size_t) { return r.alias_of != option_count; }), 291);
    EXPECT_EQ(count_rows([](const option_record& r, std::size_t) { return r.alias_of == option_index_ignored; }), 45);
    EXPECT_EQ(count_rows([](const option_record& r, std::size_t) { return r.alias_of == option_index_removed; }), 56);
    EXPECT_EQ(count_rows([](const option_record& r, std::size_t) { return r.alias_of < option_count; }), 190);
    // Here too option_count stands for no link, so 117 rows have a shorter spelling to fall back
    // on during lookup.
    EXPECT_EQ(count_rows([](const option_record& r, std::size_t) { return r.shorter_prefix != option_count; }), 117);
    // The three counts cover the table: 1119 rows point at themselves, 22 at another row and 934
    // hold a negative number, together 2075.
    EXPECT_EQ(count_rows([](const option_record& r, std::size_t i) { return r.negative_index == static_cast<int>(i); }),
              1119);
    EXPECT_EQ(count_rows([](const option_record& r, std::size_t i) {
                  return r.negative_index >= 0 && r.negative_index != static_cast<int>(i);
              }),
              22);
    EXPECT_EQ(count_rows([](const option_record& r, std::size_t) { return r.negative_index < 0; }), 934);
    // The link goes straight to -T and passes over -Tbss, although that spelling is also a prefix.
    // Text such as "-Tbssx" can then fall back to an option that accepts the rest as its argument.
    EXPECT_EQ(row("-Tbss=").shorter_prefix, index_of("-T"));

    // The "no-" is part of this row's own spelling, so its positive form is what lifts the limit.
    // The huge argument is accepted by the size parser, which returns -1 for it without an error.
    const option_record& larger = row("-Wno-larger-than");
    EXPECT_EQ(larger.alias_of, index_of("-Wlarger-than="));
    EXPECT_STREQ(larger.alias_argument, "18446744073709551615EiB");
    EXPECT_STREQ(larger.negative_alias_argument, "none");
    // The alias supplies the argument: -Wformat becomes -Wformat=1, and its negative form becomes
    // -Wformat=0.
    EXPECT_EQ(row("-Wformat").alias_of, index_of("-Wformat="));
    EXPECT_STREQ(row("-Wformat").alias_argument, "1");
    EXPECT_STREQ(row("-Wformat").negative_alias_argument, "0");
    EXPECT_STREQ(row("-fdiagnostics-color").alias_argument, "always");
    EXPECT_STREQ(row("-fdiagnostics-color").negative_alias_argument, "never");
    EXPECT_EQ(row("-fdiagnostics-color").alias_of, index_of("-fdiagnostics-color="));
    EXPECT_EQ(row("--all-warnings").alias_of, index_of("-Wall"));

    // Checks that each row links to the next text and the last links back to the first: for four
    // texts, (3 + 1) % 4 is 0. The order of the arguments matters, since the same members linked
    // in another order would fail.
    auto cycle = [](std::vector<const char*> texts) {
        for (std::size_t i = 0; i < texts.size(); ++i)
            EXPECT_EQ(row(texts[i]).negative_index, static_cast<int>(index_of(texts[(i + 1) % texts.size()])))
                << texts[i];
    };
    cycle({"-fPIC", "-fPIE", "-fpic", "-fpie"});
    cycle({"-no-pie", "-shared", "-static-pie", "-pie"});
    cycle({"-mbionic", "-mvamlibc", "-muclibc", "-mmusl"});
}

TEST(OptionTable, TextFieldCounts)
{
    EXPECT_EQ(count_rows([](const option_record& r, std::size_t) { return r.help_text != nullptr; }), 1798);
    // A tab divides the help text into the form shown to the user and its description.
    EXPECT_STREQ(row("-O").help_text, "-O<number>\tSet optimization level to <number>.");
    EXPECT_EQ(count_rows([](const option_record& r, std::size_t) { return r.alias_argument != nullptr; }), 35);
    EXPECT_EQ(count_rows([](const option_record& r, std::size_t) { return r.negative_alias_argument != nullptr; }), 31);
    // The single row with a message is the one quoted next. In the printed diagnostic %< and %>
    // become quotation marks.
    EXPECT_EQ(count_rows([](const option_record& r, std::size_t) { return r.warning_message != nullptr; }), 1);
    EXPECT_STREQ(row("-fhandle-exceptions").warning_message,
                 "%<-fhandle-exceptions%> has been renamed %<-fexceptions%> (and is now on by default)");
    EXPECT_EQ(count_rows([](const option_record& r, std::size_t) { return r.missing_argument_message != nullptr; }),
              41);
    // The row counts add up to the 41 rows with a message (14 + 10 + 6 + 3 + 2 and six single
    // ones), so a new wording needs an entry here.
    struct {
        const char* text;
        int rows;
    } messages[] = {{"missing filename after %qs", 14},
                    {"missing path after %qs", 10},
                    {"macro name missing after %qs", 6},
                    {"assertion missing after %qs", 3},
                    {"missing makefile target after %qs", 2},
                    {"no class name specified with %qs", 1},
                    {"missing header name", 1},
                    {"missing module name", 1},
                    {"missing mapper", 1},
                    {"options or targets=options missing after %qs", 1},
                    {"targets missing after %qs", 1}};
    for (auto& m : messages)
        EXPECT_EQ(count_rows([&](const option_record& r, std::size_t) {
                      // The null check must come first, because 2034 rows have no message and
                      // strcmp needs a string.
                      return r.missing_argument_message && std::strcmp(r.missing_argument_message, m.text) == 0;
                  }),
                  m.rows)
            << m.text;
    EXPECT_STREQ(row("-o").missing_argument_message, "missing filename after %qs");
}

TEST(OptionTable, Ranges)
{
    // A maximum of -1 marks a row without a range. Of the 131 rows that have one, 109 are
    // parameters and 22 are other options.
    EXPECT_EQ(count_rows([](const option_record& r, std::size_t) { return r.maximum != -1; }), 131);
    EXPECT_EQ(
        count_rows([](const option_record& r, std::size_t) { return r.maximum != -1 && (r.flags & OPTF_PARAMS); }),
        109);
    EXPECT_EQ(row("--param=align-threshold=").minimum, 1);
    EXPECT_EQ(row("--param=align-threshold=").maximum, 65536);
    for (const char* text : {"-Warray-bounds=", "-Wformat=", "-Wformat-overflow", "-Wformat-overflow="}) {
        EXPECT_EQ(row(text).minimum, 0) << text;
        EXPECT_EQ(row(text).maximum, 2) << text;
    }
}

TEST(OptionTable, Enumerations)
{
    EXPECT_EQ(row("-fdiagnostics-format=").enum_index, 17);
    // Two options may use one enumeration, so a change to its values affects the arguments of
    // both.
    EXPECT_EQ(row("-fsimd-cost-model=").enum_index, 56);
    EXPECT_EQ(row("-fvect-cost-model=").enum_index, 56);
    EXPECT_EQ(row("-Waligned-new=").enum_index, 58);
    EXPECT_EQ(row("-Wbidi-chars=").variable_value, 1);
    EXPECT_EQ(row("-fconvert=").variable_value, 1);
    EXPECT_EQ(row("-fsanitize-coverage=").variable_value, 2);
    EXPECT_STREQ(option_enums[0].help_heading, "Known AArch64 ABIs (for use with the -mabi= option):");
    EXPECT_STREQ(option_enums[54].unknown_argument_message, "unknown TLS model %qs");
    for (int i = 0; i < 59; ++i) {
        EXPECT_EQ(option_enums[i].value_size, 4u);
        // A null text ends each list, so the loop needs no length.
        for (const option_enum_value* v = option_enums[i].values; v->text; ++v) {
            EXPECT_EQ(v->flags & (OPTION_ENUM_CANONICAL | OPTION_ENUM_DRIVER_ONLY), 0u);
            // The next entry may be the terminator, which has no text to compare. The strict order
            // also rules out duplicate names.
            if (v[1].text) {
                EXPECT_LT(std::strcmp(v->text, v[1].text), 0);
            }
        }
    }
    const option_enum_value* formats = option_enums[17].values;
    // A start value that none of the lookups below expects makes a result that was not written
    // visible.
    std::int64_t value = -7;
    // The length picks one item from a comma-separated argument: 9 characters give "json-file", at
    // position 1 with value 2. With 4 the item is "json", which must match a whole name and so
    // finds position 0 and not the longer one.
    EXPECT_EQ(lookup_enum_value(formats, "json-file,text", 9, &value, 0), 1);
    EXPECT_EQ(value, 2);
    EXPECT_EQ(lookup_enum_value(formats, "json-file,text", 4, &value, 0), 0);
    EXPECT_EQ(value, 1);
    // Length 0 means the whole string is compared; a name that is not found gives -1.
    EXPECT_EQ(lookup_enum_value(formats, "xml", 0, &value, 0), -1);
    const char* text = nullptr;
    // The return value is false for a known and for an unknown value here, so the caller has to
    // look at text: it is set to the name, or to null when no entry has the value.
    EXPECT_FALSE(enum_value_to_text(formats, &text, 1, 0));
    EXPECT_STREQ(text, "json");
    EXPECT_FALSE(enum_value_to_text(formats, &text, 42, 0));
    EXPECT_EQ(text, nullptr);
    // This takes the option's index and reaches the enumeration through the row. Values may be
    // negative, so the result is signed.
    EXPECT_TRUE(opt_enum_arg_to_value(index_of("-fvect-cost-model="), "very-cheap", &value, 0));
    EXPECT_EQ(value, -3);
    const option_enum_value* bidi = option_enums[9].values;
    // The result is used as a position in the next line, so the test must stop if it is wrong.
    ASSERT_EQ(lookup_enum_value(bidi, "ucn", 0, &value, 0), 2);
    // The upper bits of flags hold the group of a value. Values from different groups can be
    // combined, which is why reading "any" leaves the part set by "ucn" in place.
    EXPECT_EQ(bidi[2].flags >> option_enum_group_shift, 2u);
    int variable = 0;
    // The setter and getter work on the address of the variable, so its size has to match
    // value_size, here 4 bytes for an int.
    option_enums[3].setter(&variable, 2);
    EXPECT_EQ(option_enums[3].getter(&variable), 2);
}

TEST(OptionTable, InitialValuesImage)
{
    // Row offsets are used both for the record and for this image, so their sizes must agree.
    EXPECT_EQ(sizeof(option_values), option_values_size);
    const auto* words = static_cast<const std::uint32_t*>(option_values_image);
    // Counts 32-bit words, not variables: a 64-bit initial value such as 0x7fffffffffffffff has
    // two non-zero halves and adds 2.
    int non_zero = 0;
    for (std::size_t i = 0; i < option_values_size / 4; ++i)
        if (words[i] != 0)
            ++non_zero;
    EXPECT_EQ(non_zero, 612);
    const auto* image = static_cast<const option_values*>(option_values_image);
    // Reads four bytes at the row's offset, so the row must have a variable of that size. Copying
    // avoids treating raw image bytes as a typed object.
    auto int_at = [&](const char* text) {
        std::int32_t value;
        std::memcpy(&value, static_cast<const char*>(option_values_image) + row(text).variable_offset, 4);
        return value;
    };
    EXPECT_EQ(int_at("--param=tovgc-min-expand="), 30);
    EXPECT_EQ(int_at("--param=tovgc-min-heapsize="), 4096);
    EXPECT_EQ(int_at("--param=max-inline-insns-auto="), 15);
    EXPECT_EQ(int_at("--param=stack-clash-protection-guard-size="), 12);
    // Size variables take eight bytes, so int_at would return half of the number. The initial
    // limit is the largest signed 64-bit value.
    std::int64_t limit;
    std::memcpy(&limit, static_cast<const char*>(option_values_image) + row("-Wlarger-than=").variable_offset, 8);
    EXPECT_EQ(limit, 0x7fffffffffffffff);
    EXPECT_EQ(image->x_optimize_level, 0);
}

}  // namespace

namespace {

// The options the driver acts on itself all carry the driver class.
TEST(OptionTable, DriverActedOptionsCarryTheDriverClass)
{
    // An option added to the driver's own handling belongs in this list as well. The order is
    // free, since each spelling is looked up by itself.
    const char* acted[] = {
        "-###", "--completion=", "--help", "--help=", "--target-help", "--version", "--sysroot=", "--no-sysroot-suffix",
        "-B", "-E", "-L", "-F", "-Wa,", "-Wp,", "-Wl,", "-Xassembler", "-Xpreprocessor", "-Xlinker", "-l", "-o", "-x",
        "-dumpdir", "-dumpbase", "-dumpbase-ext", "-save-temps", "-save-temps=", "-specs=", "-time=", "-dumpspecs",
        "-dumpversion", "-dumpfullversion", "-dumpmachine", "-print-libtov-file-name", "-no-canonical-prefixes",
        "-pass-exit-codes", "-print-file-name=", "-print-multi-directory", "-print-multi-lib",
        "-print-multi-os-directory", "-print-multiarch", "-print-prog-name=", "-print-search-dirs", "-print-sysroot",
        "-print-sysroot-headers-suffix", "-time", "-wrapper", "-pie", "-pipe", "-shared-libtov", "-static-libtov",
        "-static-libvamfortran", "-static-libvamm2", "-static-libphobos", "-static-libquillet", "-static-libkarst++",
        "-fcompare-debug", "-fcompare-debug=", "-fcompare-debug-second", "-fdiagnostics-color=", "-fdiagnostics-urls=",
        "-fdiagnostics-format=", "-foffload=", "-foffload-options=", "-fuse-ld=dovrel", "-fuse-ld=tarnel",
        "-fuse-ld=mold", "-fwpa", "-Wattributes=", "-Werror=", "-v", "-c", "-S", "-no-pie", "-shared", "-static-pie",
        // Read back from the values record: debug level, -gtoggle, DWARF version, sanitizers.
        "-g", "-gtoggle", "-gdwarf-", "-fsanitize="};
    for (const char* text : acted)
        EXPECT_TRUE(row(text).flags & OPTF_DRIVER) << text;
}

}  // namespace
