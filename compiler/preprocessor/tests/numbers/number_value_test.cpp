/*
 * Runs spelled integer constants through cpp_number_kind and then cpp_number_value, and compares
 * both halves of the result, its two flags and the diagnostic. Options on the shared engine, such
 * as precision, are set before a table is run and stay in force for later tables in the same test.
 * The last case's diagnostics stay recorded after a table, so a test can go on to check their
 * level.
 */
#include "number_fixture.h"

namespace {

// high and low are the two 64-bit halves of one value. At 128-bit precision 2^64 is expected as
// high 1, low 0.
struct value_case {
    const char* spelling;
    std::uint64_t high;
    std::uint64_t low;
    bool is_unsigned;
    bool overflowed;
    const char* message;  // "" for none
};

class NumberValue : public NumberFixture {
protected:
    void expect_values(const std::vector<value_case>& cases)
    {
        for (const value_case& c : cases) {
            // Clearing here rather than after the checks ties only_message() to this spelling and
            // leaves the last case's reports for the caller.
            recorded_diagnostics.clear();
            const pp_token token = number(c.spelling);
            const number_kind kind = cpp_number_kind(engine, &token, nullptr, 0);
            // A fatal assertion returns from this helper alone: the remaining cases are skipped,
            // but the calling test carries on.
            ASSERT_NE(kind, NUM_INVALID) << c.spelling;
            const pp_integer value = cpp_number_value(engine, &token, kind);
            EXPECT_EQ(value.high, c.high) << c.spelling;
            EXPECT_EQ(value.low, c.low) << c.spelling;
            EXPECT_EQ(value.is_unsigned, c.is_unsigned) << c.spelling;
            EXPECT_EQ(value.overflowed, c.overflowed) << c.spelling;
            EXPECT_EQ(only_message(), c.message) << c.spelling;
        }
    }
};

constexpr const char* kTooLarge = "integer constant is too large for its type";
constexpr const char* kSoLarge = "integer constant is so large that it is unsigned";

TEST_F(NumberValue, EveryRadix)
{
    // The two spellings with ' between digits depend on this option.
    engine->options.digit_separators = 1;
    expect_values({
        {"0", 0, 0, false, false, ""},
        {"7u", 0, 7, true, false, ""},
        {"1000", 0, 1000, false, false, ""},
        {"1'000'000", 0, 1000000, false, false, ""},
        {"0777", 0, 511, false, false, ""},
        {"0x1fL", 0, 31, false, false, ""},
        {"0b1010", 0, 10, false, false, ""},
        {"0xdead'BEEF", 0, 0xdeadbeef, false, false, ""},
    });
}

TEST_F(NumberValue, SixtyFourBitLimits)
{
    // From 2^63 up a value no longer fits a signed 64-bit type. Hexadecimal and octal become
    // unsigned silently, while decimal without a u also draws kSoLarge. From 2^64 up the value is
    // cut to its low 64 bits, so 2^64 gives 0 with overflowed set and is_unsigned clear.
    expect_values({
        {"0x7fffffffffffffff", 0, 0x7fffffffffffffff, false, false, ""},
        {"0x8000000000000000", 0, 0x8000000000000000, true, false, ""},
        {"9223372036854775807", 0, 9223372036854775807u, false, false, ""},
        {"9223372036854775808", 0, 9223372036854775808u, true, false, kSoLarge},
        {"18446744073709551615", 0, 18446744073709551615u, true, false, kSoLarge},
        {"18446744073709551615u", 0, 18446744073709551615u, true, false, ""},
        {"18446744073709551616", 0, 0, false, true, kTooLarge},
        {"0x1ffffffffffffffff", 0, 0xffffffffffffffff, false, true, kTooLarge},
        {"01777777777777777777777", 0, 0xffffffffffffffff, true, false, ""},
        {"02000000000000000000000", 0, 0, false, true, kTooLarge},
    });
    // These reports belong to the table's last case, the octal spelling of 2^64.
    ASSERT_EQ(recorded_diagnostics.size(), 1u);
    EXPECT_EQ(recorded_diagnostics[0].level, CPP_LEVEL_PEDWARN);
}

TEST_F(NumberValue, SoLargeIsAPlainWarningBeforeC99)
{
    engine->options.is_c99 = 0;
    expect_values({{"9223372036854775808", 0, 9223372036854775808u, true, false, kSoLarge}});
    EXPECT_EQ(recorded_diagnostics[0].level, CPP_LEVEL_WARNING);
}

TEST_F(NumberValue, OtherPrecisions)
{
    // The same limits move down with the precision: 2^31 draws kSoLarge and 2^32 wraps to 0.
    engine->options.precision = 32;
    expect_values({
        {"0xffffffff", 0, 0xffffffff, true, false, ""},
        {"2147483648", 0, 2147483648u, true, false, kSoLarge},
        {"4294967296", 0, 0, false, true, kTooLarge},
    });
    engine->options.precision = 128;
    expect_values({
        {"18446744073709551616", 1, 0, false, false, ""},
        {"0x123456789abcdef0123456789abcdef", 0x123456789abcdef, 0x0123456789abcdefu, false, false, ""},
        {"340282366920938463463374607431768211455", ~0ull, ~0ull, true, false, kSoLarge},
        {"340282366920938463463374607431768211456", 0, 0, false, true, kTooLarge},
    });
    // A precision between the two halves' sizes must trim high as well: 2^72 would otherwise leave
    // 0x100 there.
    engine->options.precision = 72;
    expect_values({{"0x1000000000000000000", 0, 0, false, true, kTooLarge}});
}

TEST_F(NumberValue, UserDefinedOverflowIsSilent)
{
    engine->options.literal_suffixes = 1;
    // 10^20 - 1 less five times 2^64 is 7766279631452241919. The wrapped value and the overflow
    // flag are still returned, but nothing is reported.
    expect_values({{"99999999999999999999_big", 0, 7766279631452241919u, true, true, ""}});
}

TEST_F(NumberValue, TraditionalDirectiveKeepsLargeDecimalSigned)
{
    // Both settings are made here; the same spelling becomes unsigned with a diagnostic in the
    // 64-bit table above.
    engine->options.traditional = 1;
    engine->in_directive = 1;
    expect_values({{"9223372036854775808", 0, 9223372036854775808u, false, false, ""}});
}

}  // namespace
