/*
 * Runs controlling expressions through the condition evaluator and checks both the truth value and
 * the exact list of diagnostics. Most tests are tables handed to expect_cases, which builds a
 * fresh engine for each row. Tests that need macros, assertions or search directories pass a setup
 * callback to start_engine and then call the evaluator themselves. Reports are cleared once the
 * expression line has been read, so messages from setup are not counted.
 */
#include "condition_fixture.h"

#include "preprocessor/directives.h"
#include "preprocessor/include_file.h"

namespace {

struct condition_case {
    const char* expression;
    bool value;
    // An empty list is a check too: the expression must then give no diagnostics.
    std::vector<recorded_report> reports;
};

class Condition : public condition_fixture {
protected:
    void expect_cases(const std::vector<condition_case>& cases, cpp_language language = LANG_VAM_C17,
                      const option_setter& options = {})
    {
        for (const condition_case& c : cases) {
            // The evaluation has to come before reports() is read, because it clears the old
            // records and produces the new ones.
            EXPECT_EQ(evaluate(c.expression, language, options), c.value) << c.expression;
            EXPECT_EQ(reports(), c.reports) << c.expression;
        }
    }
};

recorded_report error(const char* text) { return {CPP_LEVEL_ERROR, CPP_WARN_NONE, text}; }
recorded_report pedwarn(const char* text) { return {CPP_LEVEL_PEDWARN, CPP_WARN_NONE, text}; }
recorded_report warning(const char* text, cpp_warning_reason reason = CPP_WARN_NONE)
{
    return {CPP_LEVEL_WARNING, reason, text};
}

TEST_F(Condition, PrecedenceAndAssociativity)
{
    // In "6 & 3 ^ 1 | 8 == 8" the comparison binds tightest and gives 1, then 6 & 3 is 2, 2 ^ 1 is
    // 3 and 3 | 1 is 3, which is true. "1 << 2 + 1" adds first and shifts by 3, giving 8. "1 ? 0 ?
    // 5 : 6 : 7" picks 6.
    expect_cases({
        {"1 + 2 * 3 == 7", true, {}},
        {"(1 + 2) * 3 == 9", true, {}},
        {"10 - 4 - 3 == 3", true, {}},
        {"2 - -1 == 3", true, {}},
        {"1 << 2 + 1 == 8", true, {}},
        {"6 & 3 ^ 1 | 8 == 8", true, {}},
        {"!0 + ~0 == 0", true, {}},
        {"1 ? 0 ? 5 : 6 : 7", true, {}},
        {"0 ? 1 : 0 ? 2 : 0", false, {}},
        {"1 < 2 == 2 > 1", true, {}},
        {"0x10 == 16 && 010 == 8 && 0b11 == 3", true, {}},
        {"((((((((((((((((((((((((1))))))))))))))))))))))))", true, {}},
    });
}

TEST_F(Condition, UnsignedOperandsPromoteTheOther)
{
    // Next to an unsigned operand -1 becomes the largest 64-bit value, so it is greater than 0u,
    // and dividing it by 2u leaves a positive number. In the last row the 0u that is not chosen
    // still makes the whole conditional unsigned.
    expect_cases({
        {"-1 < 0", true, {}},
        {"-1 < 0u", false, {}},
        {"-1 > 0u", true, {}},
        {"-1 / 2u > 0", true, {}},
        {"(1 ? -1 : 0u) > 0", true, {}},
    });
}

TEST_F(Condition, SignChangeWarningsNameTheOperand)
{
    // The warning depends on the value: 1 stays 1 when promoted, so "1 < 0u" is quiet, while -1
    // turns into a huge number.
    const option_setter sign_change = [](cpp_option_set& o) { o.warn_sign_change = 1; };
    expect_cases(
        {
            {"-1 < 0u", false, {warning("the left operand of \"<\" changes sign when promoted")}},
            {"0u > -1", false, {warning("the right operand of \">\" changes sign when promoted")}},
            {"1 < 0u", false, {}},
        },
        LANG_VAM_C17, sign_change);
}

TEST_F(Condition, UnevaluatedOperandsGiveNoDivisionMessage)
{
    // A division by zero is reported only where its value is needed. Evaluation goes on after the
    // error and still gives a result: 1/0 counts as true and 0 % 0 as false.
    expect_cases({
        {"1 ? 2 : (1/0)", true, {}},
        {"0 && (1/0)", false, {}},
        {"1 || (1 % 0)", true, {}},
        {"0 ? 1/0 : 3", true, {}},
        {"1/0", true, {error("division by zero in #if")}},
        {"0 % 0", false, {error("division by zero in #if")}},
    });
}

TEST_F(Condition, OverflowIsAPedanticWarningWhereEvaluated)
{
    // A signed 1 << 63 lands in the sign bit and overflows, while the unsigned one just fits. A
    // negative count shifts the other way, so 1 << -1 equals 1 >> 1, which is 0. The last row
    // reaches the lowest value exactly, without overflow.
    expect_cases({
        {"1 << 63 != 0", true, {pedwarn("integer overflow in preprocessor expression")}},
        {"1u << 63 != 0", true, {}},
        {"(1 << -1) == (1 >> 1)", true, {}},
        {"0x7fffffffffffffff + 1 < 0", true, {pedwarn("integer overflow in preprocessor expression")}},
        {"0 && 0x7fffffffffffffff * 2", false, {}},
        {"-0x7fffffffffffffff - 1 < 0", true, {}},
    });
    // With 32 bits of precision 0x7fffffff is the largest signed value, so adding 1 wraps to a
    // negative number.
    expect_cases({{"0x7fffffff + 1 < 0", true, {pedwarn("integer overflow in preprocessor expression")}}}, LANG_VAM_C17,
                 [](cpp_option_set& o) { o.precision = 32; });
}

TEST_F(Condition, SyntaxErrorsStopTheEvaluation)
{
    // Each row gives false and exactly one message, so a first error must not set off further
    // ones. The leading space in the message about ':' belongs to the expected text.
    expect_cases({
        {"", false, {error("#if with no expression")}},
        {"()", false, {error("missing expression between '(' and ')'")}},
        {"(1", false, {error("missing ')' in expression")}},
        {"1)", false, {error("missing '(' in expression")}},
        {"1 2", false, {error("missing binary operator before token \"2\"")}},
        {"1 (2)", false, {error("missing binary operator before token \"(\"")}},
        {"1 ?", false, {error("operator '?' has no right operand")}},
        {"* 1", false, {error("operator '*' has no left operand")}},
        {"1 : 2", false, {error(" ':' without preceding '?'")}},
        {"1 ? 2", false, {error("'?' without following ':'")}},
        {"1 = 1", false, {error("token \"=\" is not valid in preprocessor expressions")}},
        {"1 ; 1", false, {error("token \";\" is not valid in preprocessor expressions")}},
        {"1 +", false, {error("operator '+' has no right operand")}},
    });
}

TEST_F(Condition, ElifNamesItself)
{
    // The last argument is is_if; false makes the message speak of #elif instead of #if.
    EXPECT_FALSE(evaluate("", LANG_VAM_C17, {}, false));
    EXPECT_EQ(reports(), std::vector<recorded_report>{error("#elif with no expression")});
}

TEST_F(Condition, TheSpaceshipIsNoOperatorHere)
{
    // The language is C++20 because there the lexer forms a single "<=>" token, which the message
    // then quotes whole.
    expect_cases({{"1 <=> 1", false, {error("token \"<=>\" is not valid in preprocessor expressions")}}},
                 LANG_VAM_CXX20);
}

TEST_F(Condition, FloatingAndImaginaryConstantsAreErrorsWorthZero)
{
    // Unlike a syntax error, a bad constant does not end the evaluation: in "1.0 || 1" the left
    // side counts as 0 and the right side still makes the result true.
    expect_cases({
        {"1.0", false, {error("floating constant in preprocessor expression")}},
        {"1.0 || 1", true, {error("floating constant in preprocessor expression")}},
        {"2i", false, {error("imaginary number in preprocessor expression")}},
    });
}

TEST_F(Condition, CharacterConstants)
{
    // Plain char is signed by default here, so '\377' is sign-extended to -1, whereas the wide
    // constant keeps 255.
    expect_cases({
        {"'A' == 65", true, {}},
        {"'\\377' < 0", true, {}},
        {"L'\\377' == 255", true, {}},
    });
    // With unsigned_char set, the same narrow constant has the value 255.
    expect_cases({{"'\\377' == 255", true, {}}}, LANG_VAM_C17, [](cpp_option_set& o) { o.unsigned_char = 1; });
}

// The lexer reports the open quote and hands out the rest as one token.
TEST_F(Condition, AnUnterminatedCharacterConstantIsNoOperand)
{
    // The second error makes the condition false even after "1 ||", where a valid right operand
    // could not have changed the result.
    expect_cases({
        {"'x",
         false,
         {pedwarn("missing terminating ' character"), error("token \"'x\" is not valid in preprocessor expressions")}},
        {"1 || L'",
         false,
         {pedwarn("missing terminating ' character"), error("token \"L'\" is not valid in preprocessor expressions")}},
    });
}

TEST_F(Condition, NamesAreZeroWithAnOptionalWarning)
{
    expect_cases({{"undefined_name", false, {}}});
    const option_setter undef = [](cpp_option_set& o) { o.warn_undefined_in_if = 1; };
    // A name in an operand that is not evaluated gives no warning. In C17 "true" is a plain name,
    // so it is reported and counts as 0.
    expect_cases(
        {
            {"undefined_name", false, {warning("\"undefined_name\" is not defined, evaluates to 0", CPP_WARN_UNDEF)}},
            {"0 && undefined_name", false, {}},
            {"true", false, {warning("\"true\" is not defined, evaluates to 0", CPP_WARN_UNDEF)}},
        },
        LANG_VAM_C17, undef);
    // C++ and C2X treat true and false as constants, so the same option stays quiet.
    expect_cases({{"true && !false", true, {}}}, LANG_VAM_CXX17, undef);
    expect_cases({{"true && !false", true, {}}}, LANG_ISO_C2X, undef);
}

TEST_F(Condition, CommaIsPedanticOutsideUnevaluatedC99Operands)
{
    const option_setter pedantic = [](cpp_option_set& o) { o.pedantic = 1; };
    const recorded_report comma{CPP_LEVEL_PEDWARN, CPP_WARN_PEDANTIC, "comma operator in operand of #if"};
    // The comma yields its right operand, here 0, and gives no message unless pedantic is set.
    expect_cases({{"1, 0", false, {}}});
    // C99 allows a comma in an operand that is not evaluated, so "0 && (1, 2)" is quiet there,
    // while C89 below reports it.
    expect_cases({{"1, 0", false, {comma}}, {"0 && (1, 2)", false, {}}}, LANG_ISO_C99, pedantic);
    expect_cases({{"0 && (1, 2)", false, {comma}}}, LANG_ISO_C89, pedantic);
}

TEST_F(Condition, TraditionalCRejectsUnaryPlus)
{
    const option_setter traditional = [](cpp_option_set& o) { o.warn_traditional = 1; };
    // The plus leaves the value alone, and like other such warnings this one is held back where
    // the operand is not evaluated.
    expect_cases({{"+1", true, {warning("traditional C rejects the unary plus operator", CPP_WARN_TRADITIONAL)}},
                  {"0 && +1", false, {}}},
                 LANG_VAM_C17, traditional);
}

TEST_F(Condition, DefinedNeedsAnIdentifier)
{
    // "defined(plain" has a valid name and so gets the message about the parenthesis instead of
    // the one about the identifier. The last row asks about two undefined names, which is false
    // but no error.
    expect_cases({
        {"defined", false, {error("operator \"defined\" requires an identifier")}},
        {"defined(", false, {error("operator \"defined\" requires an identifier")}},
        {"defined 3", false, {error("operator \"defined\" requires an identifier")}},
        {"defined(plain", false, {error("missing ')' after \"defined\"")}},
        {"defined plain || defined(other)", false, {}},
    });
    // In C++ "and" is an operator token and not a name, and the second message explains this to
    // the user.
    expect_cases({{"defined and",
                   false,
                   {error("operator \"defined\" requires an identifier"),
                    error("(\"and\" is an alternative token for \"&&\" in C++)")}}},
                 LANG_VAM_CXX17);
}

TEST_F(Condition, DefinedSeesBuiltinMacros)
{
    // The fixture defines the built-in macros before it opens the main file, so they count as
    // defined although no #define was read.
    expect_cases({{"defined __LINE__ && defined(__FILE__) && !defined __nothing__", true, {}}});
}

TEST_F(Condition, MacrosExpandBeforeEvaluation)
{
    // Macros are defined in the callback because they need the engine that start_engine creates.
    // ADD(TWO, 1) becomes 2 + 1, and since + binds tighter than == the test is 3 == 3. The name
    // after "defined" must not be expanded, or "defined TWO" would turn into "defined 2".
    start_engine("TWO * TWO == 4 && ADD(TWO, 1) == 3 && defined TWO && !defined(ADD_)", LANG_VAM_C17, {}, [this] {
        ASSERT_TRUE(define("TWO 2"));
        ASSERT_TRUE(define("ADD(a, b) a + b"));
    });
    EXPECT_TRUE(_cpp_evaluate_condition(engine, true));
    EXPECT_TRUE(reports().empty());
    // Evaluating the condition must also leave the macro marked as used.
    EXPECT_TRUE(node("TWO")->value.macro->used);
}

TEST_F(Condition, DefinedFromAnExpansionMayWarn)
{
    // Kept in a variable because each start_engine call makes a new engine, which needs the
    // definition again. TWO itself stays undefined, so both evaluations are false.
    const auto define_test = [this] { ASSERT_TRUE(define("HAVE_TWO defined TWO")); };
    start_engine("HAVE_TWO", LANG_VAM_C17, {}, define_test);
    EXPECT_FALSE(_cpp_evaluate_condition(engine, true));
    EXPECT_TRUE(reports().empty());
    start_engine(
        "HAVE_TWO", LANG_VAM_C17, [](cpp_option_set& o) { o.warn_defined_in_expansion = 1; }, define_test);
    EXPECT_FALSE(_cpp_evaluate_condition(engine, true));
    // The option adds the message but leaves the value as it was.
    EXPECT_EQ(reports(), (std::vector<recorded_report>{{CPP_LEVEL_PEDWARN, CPP_WARN_EXPANSION_TO_DEFINED,
                                                        "this use of \"defined\" may not be portable"}}));
}

TEST_F(Condition, AssertionTestsAreADeprecatedExtension)
{
    // Gives "machine" the answer "vax". A test with an answer must match it, while a bare #machine
    // asks only whether an answer exists.
    const auto assert_machine = [this] { cpp_assert_text(engine, "machine=vax"); };
    start_engine("#machine(vax) && !#machine(pdp) && #machine", LANG_VAM_C17, {}, assert_machine);
    EXPECT_TRUE(_cpp_evaluate_condition(engine, true));
    const recorded_report deprecated = warning("assertions are a deprecated extension", CPP_WARN_DEPRECATED);
    // None of the three tests is cut off by &&, since the first two parts are true, so each one
    // gives its own warning.
    EXPECT_EQ(reports(), (std::vector<recorded_report>(3, deprecated)));

    start_engine(
        "#machine", LANG_VAM_C17, [](cpp_option_set& o) { o.pedantic = 1; }, assert_machine);
    EXPECT_TRUE(_cpp_evaluate_condition(engine, true));
    // Under pedantic the extension message takes the place of the deprecation warning.
    EXPECT_EQ(reports(), std::vector<recorded_report>{pedwarn("assertions are a TOV extension")});
}

TEST_F(Condition, OnlyANegatedDefinedTestIsAGuardCandidate)
{
    struct guard_case {
        const char* expression;
        bool is_candidate;
    };
    // The negated test must be the whole expression. A further operand on either side rules the
    // macro out, and so do parentheses around the entire defined test.
    for (const guard_case& c : std::vector<guard_case>{
             {"!defined GUARD_H", true},
             {"!defined(GUARD_H)", true},
             {"defined GUARD_H", false},
             {"!defined GUARD_H && 1", false},
             {"!(defined GUARD_H)", false},
             {"1 && !defined GUARD_H", false},
         }) {
        evaluate(c.expression);
        // The result of evaluate is not needed here, only the node it leaves in the engine. node()
        // must run after it, since it looks the name up in the engine that evaluate created.
        EXPECT_EQ(cpp_internals(engine)->guard_macro_if_not_defined, c.is_candidate ? node("GUARD_H") : nullptr)
            << c.expression;
    }
}

TEST_F(Condition, HasIncludeInConditions)
{
    std::filesystem::create_directories(root + "/include");
    std::ofstream(root + "/include/present.h") << "";
    search_dir bracket{};
    const std::string directory = root + "/include";
    // The name points into the string above, so that string must live and stay unchanged for as
    // long as bracket is used.
    bracket.name = directory.c_str();
    bracket.length = static_cast<std::uint32_t>(directory.size());
    // present.h is found through the bracket chain. The quoted "expression.c" is the main file
    // itself, which lies in root and not in the include directory. A header missing from an
    // operand that is not evaluated gives no message.
    for (const char* expression : {"__has_include(<present.h>) && !__has_include(<absent.h>)",
                                   "!(0 && __has_include(<nope.h>))", "__has_include(\"expression.c\")"}) {
        start_engine(expression, LANG_VAM_C17, {}, [&] { cpp_set_search_chains(engine, &bracket, &bracket, false); });
        EXPECT_TRUE(_cpp_evaluate_condition(engine, true)) << expression;
        EXPECT_TRUE(reports().empty()) << expression;
    }
    // x is neither a quoted nor a bracketed name and has no macro to expand to, so the operator
    // rejects it.
    start_engine("__has_include(x)", LANG_VAM_C17, {},
                 [&] { cpp_set_search_chains(engine, &bracket, &bracket, false); });
    EXPECT_FALSE(_cpp_evaluate_condition(engine, true));
    // Stops the test when there is not exactly one report, as the next line indexes the first.
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0].text, "operator \"__has_include\" requires a header-name");
}

TEST_F(Condition, LineInsideMacrosIsTheInvocationLine)
{
    // The line numbers must be the same at each level of expansion tracking.
    for (int tracking : {0, 1, 2}) {
        start_engine(
            "L == 1 && F(__LINE__) == 1 && __COUNTER__ == 0 \\\n"
            "&& L == 2 && F(L) == 2 && __LINE__ == 2 && __COUNTER__ == 1",
            LANG_VAM_C17, [tracking](cpp_option_set& o) { o.track_expansion = tracking; },
            [this] {
                ASSERT_TRUE(define("L __LINE__"));
                ASSERT_TRUE(define("F(x) x"));
            });
        EXPECT_TRUE(_cpp_evaluate_condition(engine, true)) << tracking;
        EXPECT_TRUE(reports().empty()) << tracking;
    }
}

}  // namespace
