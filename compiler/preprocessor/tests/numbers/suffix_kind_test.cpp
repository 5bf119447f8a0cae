/*
 * Passes bare suffix text straight to cpp_float_suffix_kind or cpp_integer_suffix_kind and
 * compares the returned number_kind, a set of flags or NUM_INVALID. A bad suffix is told by the
 * return value alone, so the shared helper also requires that no diagnostic was recorded. Which
 * suffixes are accepted depends on the engine's language and options, so tests change these before
 * running a table, and the change lasts for the rest of the test.
 */
#include "number_fixture.h"

namespace {

struct suffix_case {
    const char* suffix;
    number_kind expected;
};

class SuffixKind : public NumberFixture {
protected:
    using suffix_rule = number_kind (*)(cpp_engine*, const unsigned char*, std::size_t);

    // Taking the rule as a function pointer lets one loop serve both classifiers. The length comes
    // from strlen, so the terminating null is not part of the suffix.
    void expect(suffix_rule rule, const std::vector<suffix_case>& cases)
    {
        for (const suffix_case& c : cases) {
            const auto* text = reinterpret_cast<const unsigned char*>(c.suffix);
            EXPECT_EQ(rule(engine, text, std::strlen(c.suffix)), c.expected) << '"' << c.suffix << '"';
        }
        // The helper never clears the recorder, so a report from an earlier table in the same test
        // would fail here too.
        EXPECT_TRUE(recorded_diagnostics.empty());
    }
};

constexpr number_kind FLOAT_N = NUM_FLOAT_N;
constexpr number_kind FLOAT_NX = NUM_FLOAT_NX;

TEST_F(SuffixKind, FloatingTypeLetters)
{
    // One size letter may be joined by one i or j, on either side: "fi" and "Jl" both pass. Two
    // size letters ("fl") or two imaginary letters ("ij") do not. A lone "i" keeps the size an
    // empty suffix has, NUM_DEFAULT.
    expect(cpp_float_suffix_kind, {
                                      {"", NUM_DEFAULT},
                                      {"f", NUM_SMALL},
                                      {"F", NUM_SMALL},
                                      {"d", NUM_MEDIUM},
                                      {"l", NUM_LARGE},
                                      {"w", NUM_MACHINE_W},
                                      {"Q", NUM_MACHINE_Q},
                                      {"fi", NUM_IMAGINARY | NUM_SMALL},
                                      {"Jl", NUM_IMAGINARY | NUM_LARGE},
                                      {"i", NUM_IMAGINARY | NUM_DEFAULT},
                                      {"ij", NUM_INVALID},
                                      {"fl", NUM_INVALID},
                                      {"ll", NUM_INVALID},
                                      {"x", NUM_INVALID},
                                      {"f0", NUM_INVALID},
                                  });
}

TEST_F(SuffixKind, DecimalFloatingNeedsOneCase)
{
    // A decimal suffix is a pair of letters in the same case, so "df" and "DD" pass but "Dd" and
    // "dF" fail. "di" is not such a pair: it reads as the size letter d with an imaginary i.
    expect(cpp_float_suffix_kind, {
                                      {"df", NUM_DECIMAL_FLOAT | NUM_SMALL},
                                      {"DD", NUM_DECIMAL_FLOAT | NUM_MEDIUM},
                                      {"dl", NUM_DECIMAL_FLOAT | NUM_LARGE},
                                      {"Dd", NUM_INVALID},
                                      {"dF", NUM_INVALID},
                                      {"di", NUM_IMAGINARY | NUM_MEDIUM},
                                  });
}

TEST_F(SuffixKind, FloatNAndBfloat16)
{
    // The width is stored in the kind next to the FLOAT_N or FLOAT_NX flag. Being a multiple of 32
    // is not enough for a width: 224 passes, but 96, 256 and 2400 are refused. The x form takes 32
    // and 128 but not 16, and its x must be lower case. For bf16 both letters must share one case.
    expect(cpp_float_suffix_kind, {
                                      {"f16", FLOAT_N | num_float_n_bits(16)},
                                      {"F32", FLOAT_N | num_float_n_bits(32)},
                                      {"f128", FLOAT_N | num_float_n_bits(128)},
                                      {"f224", FLOAT_N | num_float_n_bits(224)},
                                      {"f16i", FLOAT_N | num_float_n_bits(16) | NUM_IMAGINARY},
                                      {"f96", NUM_INVALID},
                                      {"f48", NUM_INVALID},
                                      {"f256", NUM_INVALID},
                                      {"f2400", NUM_INVALID},
                                      {"f32x", FLOAT_NX | num_float_n_bits(32)},
                                      {"f128x", FLOAT_NX | num_float_n_bits(128)},
                                      {"f16x", NUM_INVALID},
                                      {"f32X", NUM_INVALID},
                                      {"f16f", NUM_INVALID},
                                      {"bf16", NUM_BFLOAT16},
                                      {"BF16", NUM_BFLOAT16},
                                      {"Bf16", NUM_INVALID},
                                      {"bf1", NUM_INVALID},
                                  });
    // Reading the width back must ignore the other flags: with FLOAT_NX and NUM_IMAGINARY also
    // set, the result is still 128.
    EXPECT_EQ(num_float_n(FLOAT_NX | num_float_n_bits(128) | NUM_IMAGINARY), 128u);
}

TEST_F(SuffixKind, FixedPoint)
{
    // The last letter picks the type, k for NUM_ACCUM and r for NUM_FRACT, and the letters before
    // it give sign and size. "hk" is small, "k" and "ulr" are medium and "ULLK" is large. A double
    // l must keep one case, so "lLk" and "Llr" fail, and neither u nor h may be repeated.
    expect(cpp_float_suffix_kind, {
                                      {"k", NUM_ACCUM | NUM_MEDIUM},
                                      {"R", NUM_FRACT | NUM_MEDIUM},
                                      {"hk", NUM_ACCUM | NUM_SMALL},
                                      {"ulr", NUM_UNSIGNED | NUM_FRACT | NUM_MEDIUM},
                                      {"ULLK", NUM_UNSIGNED | NUM_ACCUM | NUM_LARGE},
                                      {"lLk", NUM_INVALID},
                                      {"Llr", NUM_INVALID},
                                      {"uuk", NUM_INVALID},
                                      {"hhk", NUM_INVALID},
                                  });
}

TEST_F(SuffixKind, ExtensionSuffixesNeedTheExtensionOption)
{
    // With the option off, machine, imaginary and fixed-point suffixes are refused, while the
    // standard "ul" still passes. The option has to be cleared before either rule is called.
    engine->options.ext_number_suffixes = 0;
    expect(cpp_float_suffix_kind, {{"w", NUM_INVALID}, {"q", NUM_INVALID}, {"fi", NUM_INVALID}, {"k", NUM_INVALID}});
    expect(cpp_integer_suffix_kind, {{"i", NUM_INVALID}, {"ul", NUM_UNSIGNED | NUM_MEDIUM}});
}

TEST_F(SuffixKind, IntegerLetters)
{
    // An empty suffix is NUM_SMALL here, not NUM_DEFAULT as in the floating rule. The u may stand
    // before or after the l letters but not between them, so "uLL" and "LLu" pass and "lul" fails.
    // Both letters of a double l must match in case.
    expect(cpp_integer_suffix_kind, {
                                        {"", NUM_SMALL},
                                        {"u", NUM_UNSIGNED | NUM_SMALL},
                                        {"l", NUM_MEDIUM},
                                        {"LL", NUM_LARGE},
                                        {"uLL", NUM_UNSIGNED | NUM_LARGE},
                                        {"LLu", NUM_UNSIGNED | NUM_LARGE},
                                        {"lL", NUM_INVALID},
                                        {"lul", NUM_INVALID},
                                        {"lll", NUM_INVALID},
                                        {"uu", NUM_INVALID},
                                        {"i", NUM_IMAGINARY | NUM_SMALL},
                                        {"ij", NUM_INVALID},
                                        {"z", NUM_INVALID},
                                        {"x", NUM_INVALID},
                                    });
}

TEST_F(SuffixKind, SizeSuffixOnlyInCxx)
{
    // z is refused under the fixture's starting language, so the switch must come first. It
    // combines with u in either order, but not with l, i or a second z.
    use_language(LANG_ISO_CXX17);
    expect(cpp_integer_suffix_kind, {
                                        {"z", NUM_SIZE_T | NUM_SMALL},
                                        {"Zu", NUM_SIZE_T | NUM_UNSIGNED | NUM_SMALL},
                                        {"uz", NUM_SIZE_T | NUM_UNSIGNED | NUM_SMALL},
                                        {"zl", NUM_INVALID},
                                        {"zi", NUM_INVALID},
                                        {"zz", NUM_INVALID},
                                    });
}

TEST_F(SuffixKind, CxxFrom14LeavesImaginaryWordsToTheLibrary)
{
    // This first half is the baseline: under C++11 the same "i" and "if" are still imaginary
    // suffixes.
    use_language(LANG_ISO_CXX11);
    expect(cpp_integer_suffix_kind, {{"i", NUM_IMAGINARY | NUM_SMALL}});
    expect(cpp_float_suffix_kind, {{"if", NUM_IMAGINARY | NUM_SMALL}});
    // The C++14 library defines i, il and if as literal suffixes for std::complex, so the engine
    // must not claim those exact words. Other spellings keep the built-in meaning: "if" is now
    // refused while "fi" is still an imaginary small float, and "iu" still passes.
    use_language(LANG_VAM_CXX14);
    expect(cpp_integer_suffix_kind,
           {{"i", NUM_INVALID}, {"il", NUM_INVALID}, {"iu", NUM_IMAGINARY | NUM_UNSIGNED | NUM_SMALL}});
    expect(cpp_float_suffix_kind, {
                                      {"i", NUM_INVALID},
                                      {"il", NUM_INVALID},
                                      {"if", NUM_INVALID},
                                      {"fi", NUM_IMAGINARY | NUM_SMALL},
                                  });
}

}  // namespace
