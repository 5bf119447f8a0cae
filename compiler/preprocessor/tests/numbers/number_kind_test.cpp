/*
 * Feeds spellings of numbers to cpp_number_kind through the fixture and checks the flags returned,
 * the messages recorded and, for user-defined literals, where the suffix starts. Valid spellings
 * must give no message, invalid ones return NUM_INVALID with one message, and remarks leave the
 * number valid. use_language switches the language on the same engine, whereas the remarks table
 * starts a new engine for each row. The shared record is cleared between rows wherever a table
 * expects messages, so the count belongs to one spelling.
 */
#include "number_fixture.h"

namespace {

struct kind_case {
    const char* spelling;
    number_kind expected;
};

// An integer without a suffix counts as small, but a floating constant without one has a default
// flag of its own, because small there means the f suffix: .5f is NUM_SMALL, 1.5 is NUM_DEFAULT.
constexpr number_kind INT_DEC = NUM_INTEGER | NUM_SMALL | NUM_DECIMAL;
constexpr number_kind FLOAT_DEC = NUM_FLOATING | NUM_DEFAULT | NUM_DECIMAL;

class NumberKind : public NumberFixture {
protected:
    void expect_kinds(const std::vector<kind_case>& cases)
    {
        for (const kind_case& c : cases) {
            recorded_diagnostics.clear();
            EXPECT_EQ(classify(c.spelling), c.expected) << c.spelling;
            EXPECT_EQ(only_message(), "") << c.spelling;
        }
    }
};

TEST_F(NumberKind, ValidNumbersByRadixAndSuffix)
{
    // The radix can depend on what follows the digits. 017 is octal, but 09.5 is decimal because
    // the point makes it floating, and 010k is decimal because its fixed-point suffix does. Such a
    // suffix also makes 5hr NUM_FLOATING without a point or an exponent.
    expect_kinds({
        {"7", INT_DEC},
        {"42", INT_DEC},
        {"017", NUM_INTEGER | NUM_SMALL | NUM_OCTAL},
        {"0x1F", NUM_INTEGER | NUM_SMALL | NUM_HEX},
        {"0b101", NUM_INTEGER | NUM_SMALL | NUM_BINARY},
        {"10uLL", NUM_INTEGER | NUM_UNSIGNED | NUM_LARGE | NUM_DECIMAL},
        {"10lu", NUM_INTEGER | NUM_UNSIGNED | NUM_MEDIUM | NUM_DECIMAL},
        {"3i", INT_DEC | NUM_IMAGINARY},
        {"1.5", FLOAT_DEC},
        {"1e10", FLOAT_DEC},
        {"1E-3", FLOAT_DEC},
        {".5f", NUM_FLOATING | NUM_SMALL | NUM_DECIMAL},
        {"1.5L", NUM_FLOATING | NUM_LARGE | NUM_DECIMAL},
        {"1.5i", FLOAT_DEC | NUM_IMAGINARY},
        {"09.5", FLOAT_DEC},
        {"0x1.8p3", NUM_FLOATING | NUM_DEFAULT | NUM_HEX},
        {"0x.8P-1", NUM_FLOATING | NUM_DEFAULT | NUM_HEX},
        {"1.0dd", NUM_FLOATING | NUM_DECIMAL_FLOAT | NUM_MEDIUM | NUM_DECIMAL},
        {"1.0f16", NUM_FLOATING | NUM_FLOAT_N | num_float_n_bits(16) | NUM_DECIMAL},
        {"0.5k", NUM_FLOATING | NUM_ACCUM | NUM_MEDIUM | NUM_DECIMAL},
        {"5hr", NUM_FLOATING | NUM_FRACT | NUM_SMALL | NUM_DECIMAL},
        {"010k", NUM_FLOATING | NUM_ACCUM | NUM_MEDIUM | NUM_DECIMAL},
    });
}

struct error_case {
    const char* spelling;
    const char* message;
};

TEST_F(NumberKind, InvalidNumbersGiveOneError)
{
    // 0x and 0b have no digit after the prefix, so the 0 is taken as the number and the letter as
    // its suffix. 0192 names 9, the first digit too large for octal. lL and Dd fail because the
    // two letters must share a case, as they do in 10uLL and 1.0dd. 1'000 has a bad suffix only
    // because the default language has no digit separators; DigitSeparators accepts it in C2X.
    const error_case cases[] = {
        {"0b102", "invalid digit \"2\" in binary constant"},
        {"08", "invalid digit \"8\" in octal constant"},
        {"0192", "invalid digit \"9\" in octal constant"},
        {"0b1.0", "invalid prefix \"0b\" for floating constant"},
        {"0x1.8", "hexadecimal floating constants require an exponent"},
        {"0x.p1", "no digits in hexadecimal floating constant"},
        {"1e", "exponent has no digits"},
        {"1e+", "exponent has no digits"},
        {"1.2.3", "too many decimal points in number"},
        {"0x", "invalid suffix \"x\" on integer constant"},
        {"0b", "invalid suffix \"b\" on integer constant"},
        {"12abc", "invalid suffix \"abc\" on integer constant"},
        {"1lL", "invalid suffix \"lL\" on integer constant"},
        {"1z", "invalid suffix \"z\" on integer constant"},
        {"1.5xy", "invalid suffix \"xy\" on floating constant"},
        {"1.0Dd", "invalid suffix \"Dd\" on floating constant"},
        {"1.0f96", "invalid suffix \"f96\" on floating constant"},
        {"0x1p1dd", "invalid suffix \"dd\" with hexadecimal floating constant"},
        {"1'000", "invalid suffix \"'000\" on integer constant"},
    };
    for (const error_case& c : cases) {
        recorded_diagnostics.clear();
        EXPECT_EQ(classify(c.spelling), NUM_INVALID) << c.spelling;
        EXPECT_EQ(only_message(), c.message) << c.spelling;
        ASSERT_FALSE(recorded_diagnostics.empty());
        EXPECT_EQ(recorded_diagnostics[0].level, CPP_LEVEL_ERROR) << c.spelling;
    }
}

TEST_F(NumberKind, DigitSeparators)
{
    use_language(LANG_ISO_C2X);
    expect_kinds({
        {"1'000", INT_DEC},
        {"0x1'f", NUM_INTEGER | NUM_SMALL | NUM_HEX},
        {"1'0.2'5e1'0", FLOAT_DEC},
    });
    // A separator needs a digit on both sides. 1000' and 1e5' have none after it, and in 1e+'5 the
    // sign does not help: the separator still counts as adjacent to the exponent.
    const error_case errors[] = {
        {"1000'", "digit separator outside digit sequence"},   {"0x'1", "digit separator after base indicator"},
        {"0b'1", "digit separator after base indicator"},      {"1'.5", "digit separator adjacent to decimal point"},
        {"1.'5", "digit separator adjacent to decimal point"}, {"1'e5", "digit separator adjacent to exponent"},
        {"1e'5", "digit separator adjacent to exponent"},      {"1e+'5", "digit separator adjacent to exponent"},
        {"1e5'", "digit separator outside digit sequence"},
    };
    for (const error_case& c : errors) {
        recorded_diagnostics.clear();
        EXPECT_EQ(classify(c.spelling), NUM_INVALID) << c.spelling;
        EXPECT_EQ(only_message(), c.message) << c.spelling;
    }
}

TEST_F(NumberKind, UserDefinedSuffixes)
{
    use_language(LANG_ISO_CXX14);
    // suffix_at is the offset of the suffix in the spelling. In 0x1Fs the F is still a hexadecimal
    // digit, so the suffix is the s at offset 4. User-defined literals take the large flag
    // whatever their value, and integers are unsigned as well. 1i is one of them here, while 3i in
    // C17 is imaginary.
    struct user_case {
        const char* spelling;
        number_kind expected;
        std::size_t suffix_at;
    } cases[] = {
        {"12_km", NUM_INTEGER | NUM_UNSIGNED | NUM_LARGE | NUM_USER_DEFINED | NUM_DECIMAL, 2},
        {"0x1Fs", NUM_INTEGER | NUM_UNSIGNED | NUM_LARGE | NUM_USER_DEFINED | NUM_HEX, 4},
        {"1i", NUM_INTEGER | NUM_UNSIGNED | NUM_LARGE | NUM_USER_DEFINED | NUM_DECIMAL, 1},
        {"1.5_m", NUM_FLOATING | NUM_LARGE | NUM_USER_DEFINED | NUM_DECIMAL, 3},
        {"1.5if", NUM_FLOATING | NUM_LARGE | NUM_USER_DEFINED | NUM_DECIMAL, 3},
    };
    for (const user_case& c : cases) {
        const pp_token token = number(c.spelling);
        const unsigned char* suffix = nullptr;
        EXPECT_EQ(cpp_number_kind(engine, &token, &suffix, 0), c.expected) << c.spelling;
        // Compares addresses, not spellings: the suffix must point into the token's own text.
        EXPECT_EQ(suffix, token.value.literal.text + c.suffix_at) << c.spelling;
    }
    EXPECT_TRUE(recorded_diagnostics.empty());

    const pp_token plain = number("12u");
    // Starts out non-null, so a null afterwards shows that the call cleared it, u being a built-in
    // suffix.
    const unsigned char* suffix = plain.value.literal.text;
    EXPECT_EQ(cpp_number_kind(engine, &plain, &suffix, 0), NUM_INTEGER | NUM_UNSIGNED | NUM_SMALL | NUM_DECIMAL);
    EXPECT_EQ(suffix, nullptr);
}

struct remark_case {
    const char* spelling;
    // The lambdas in the table capture nothing, which lets them convert to this plain function
    // pointer.
    void (*configure)(cpp_option_set&);
    cpp_diagnostic_level level;
    cpp_warning_reason reason;
    const char* message;
};

TEST_F(NumberKind, RemarksByLanguageAndOptions)
{
    // Rows repeat a spelling with other options to show what picks the level and the wording. 1LL
    // is a pedwarn with is_c99 off and a plain warning in C17, which has the type. 0b1 is a
    // pedwarn under pedantic, but with binary_literals on only the compatibility warning is left.
    // is_cxx changes the standard named, from C99 to C++17 for 0x1p1, and turns 1z from an invalid
    // number into a remark.
    const remark_case cases[] = {
        {"1LL",
         [](cpp_option_set& o) {
             o.warn_long_long = 1;
             o.is_c99 = 0;
         },
         CPP_LEVEL_PEDWARN, CPP_WARN_LONG_LONG, "use of C99 long long integer constant"},
        {"1LL", [](cpp_option_set& o) { o.warn_long_long = 1; }, CPP_LEVEL_WARNING, CPP_WARN_LONG_LONG,
         "use of C99 long long integer constant"},
        {"1ull",
         [](cpp_option_set& o) {
             o.warn_long_long = 1;
             o.is_cxx = 1;
         },
         CPP_LEVEL_WARNING, CPP_WARN_LONG_LONG, "use of C++11 long long integer constant"},
        {"10u", [](cpp_option_set& o) { o.warn_traditional = 1; }, CPP_LEVEL_WARNING, CPP_WARN_TRADITIONAL,
         "traditional C rejects the \"u\" suffix"},
        {"1.5f", [](cpp_option_set& o) { o.warn_traditional = 1; }, CPP_LEVEL_WARNING, CPP_WARN_TRADITIONAL,
         "traditional C rejects the \"f\" suffix"},
        {"1z", [](cpp_option_set& o) { o.is_cxx = 1; }, CPP_LEVEL_WARNING, CPP_WARN_SIZE_T_LITERALS,
         "use of C++23 'make_signed_t<size_t>' integer constant"},
        {"1uz", [](cpp_option_set& o) { o.is_cxx = 1; }, CPP_LEVEL_WARNING, CPP_WARN_SIZE_T_LITERALS,
         "use of C++23 'size_t' integer constant"},
        {"1i", [](cpp_option_set& o) { o.pedantic = 1; }, CPP_LEVEL_PEDWARN, CPP_WARN_NONE,
         "imaginary constants are a TOV extension"},
        {"1.0d", [](cpp_option_set& o) { o.pedantic = 1; }, CPP_LEVEL_PEDWARN, CPP_WARN_NONE,
         "suffix for double constant is a TOV extension"},
        {"1.0k", [](cpp_option_set& o) { o.pedantic = 1; }, CPP_LEVEL_PEDWARN, CPP_WARN_NONE,
         "fixed-point constants are a TOV extension"},
        {"5ulk", [](cpp_option_set& o) { o.pedantic = 1; }, CPP_LEVEL_PEDWARN, CPP_WARN_NONE,
         "fixed-point constants are a TOV extension"},
        {"0x1p1",
         [](cpp_option_set& o) {
             o.pedantic = 1;
             o.ext_numbers = 0;
         },
         CPP_LEVEL_PEDWARN, CPP_WARN_NONE, "use of C99 hexadecimal floating constant"},
        {"0x1p1",
         [](cpp_option_set& o) {
             o.pedantic = 1;
             o.ext_numbers = 0;
             o.is_cxx = 1;
         },
         CPP_LEVEL_PEDWARN, CPP_WARN_NONE, "use of C++17 hexadecimal floating constant"},
        {"0b1", [](cpp_option_set& o) { o.pedantic = 1; }, CPP_LEVEL_PEDWARN, CPP_WARN_NONE,
         "binary constants are a C2X feature or TOV extension"},
        {"0b1",
         [](cpp_option_set& o) {
             o.pedantic = 1;
             o.is_cxx = 1;
         },
         CPP_LEVEL_PEDWARN, CPP_WARN_NONE, "binary constants are a C++14 feature or TOV extension"},
        {"0b1",
         [](cpp_option_set& o) {
             o.pedantic = 1;
             o.binary_literals = 1;
             o.warn_c11_c2x = 1;
         },
         CPP_LEVEL_WARNING, CPP_WARN_C11_C2X_COMPAT, "binary constants are a C2X feature"},
        {"1.0df", [](cpp_option_set& o) { o.pedantic = 1; }, CPP_LEVEL_PEDWARN, CPP_WARN_NONE,
         "decimal float constants are a C2X feature"},
        {"1.0DL", [](cpp_option_set& o) { o.warn_c11_c2x = 1; }, CPP_LEVEL_WARNING, CPP_WARN_C11_C2X_COMPAT,
         "decimal float constants are a C2X feature"},
    };
    for (const remark_case& c : cases) {
        // A new engine drops the options set by the row before and empties the record as well.
        start_engine(LANG_VAM_C17);
        c.configure(engine->options);
        EXPECT_NE(classify(c.spelling), NUM_INVALID) << c.spelling;
        ASSERT_EQ(recorded_diagnostics.size(), 1u) << c.spelling;
        EXPECT_EQ(recorded_diagnostics[0].level, c.level) << c.spelling;
        EXPECT_EQ(recorded_diagnostics[0].reason, c.reason) << c.spelling;
        EXPECT_EQ(recorded_diagnostics[0].message, c.message) << c.spelling;
    }
}

TEST_F(NumberKind, TraditionalLongLongSuffixAlsoGetsTheLongLongRemark)
{
    engine->options.warn_traditional = 1;
    engine->options.warn_long_long = 1;
    EXPECT_EQ(classify("10ull"), NUM_INTEGER | NUM_UNSIGNED | NUM_LARGE | NUM_DECIMAL);
    ASSERT_EQ(recorded_diagnostics.size(), 2u);
    // The traditional remark comes first and is filed under the long long reason here, not under
    // CPP_WARN_TRADITIONAL as it is for 10u.
    EXPECT_EQ(recorded_diagnostics[0].reason, CPP_WARN_LONG_LONG);
    EXPECT_EQ(recorded_diagnostics[0].message, "traditional C rejects the \"ull\" suffix");
    EXPECT_EQ(recorded_diagnostics[1].message, "use of C99 long long integer constant");
}

TEST_F(NumberKind, MessagesGoToTheGivenLocation)
{
    engine->options.pedantic = 1;
    const pp_token imaginary = number("2i");
    const pp_token invalid = number("0b12");
    // One pedwarn and one error, for the digit 2 in 0b12, show that both levels use the location
    // passed in.
    EXPECT_NE(cpp_number_kind(engine, &imaginary, nullptr, 1234), NUM_INVALID);
    EXPECT_EQ(cpp_number_kind(engine, &invalid, nullptr, 5678), NUM_INVALID);
    ASSERT_EQ(recorded_diagnostics.size(), 2u);
    EXPECT_EQ(recorded_diagnostics[0].location, 1234u);
    EXPECT_EQ(recorded_diagnostics[1].location, 5678u);
}

TEST_F(NumberKind, SizeSuffixIsQuietWhereTheLanguageHasIt)
{
    use_language(LANG_ISO_CXX23);
    // In the remarks table z draws a warning, as only is_cxx is set on a C17 engine. Here the
    // language itself has the suffix. The u may stand on either side of the z: 1uz there, 7zu
    // here.
    EXPECT_EQ(classify("7zu"), NUM_INTEGER | NUM_SIZE_T | NUM_UNSIGNED | NUM_SMALL | NUM_DECIMAL);
    EXPECT_TRUE(recorded_diagnostics.empty());
}

}  // namespace
