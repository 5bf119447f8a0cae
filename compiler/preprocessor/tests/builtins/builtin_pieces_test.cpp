/*
 * Tests the helpers behind the built-in macros one at a time: string quoting, the source time, the
 * date, time and timestamp texts, and decimal numbers. The source time is steered either through
 * epoch_hook, which returns fixed_epoch, or by presetting the engine's source_time_error. Texts
 * made from local time need a universal_time_zone object alive while they are made.
 */
#include "builtin_fixture.h"

#include "preprocessor/builtin_kind.h"

#include <cerrno>
#include <ctime>
#include <limits>
#include <sys/time.h>

namespace {

constexpr std::time_t kMarchFifth2024 = 1709644029;  // 13:07:09 UTC
constexpr std::time_t kSeptember1973 = 116989432;    // Sun Sep 16 01:03:52 1973 UTC

// Shared by the tests and not reset between them, so a test sets it before installing the hook.
std::time_t fixed_epoch = -1;
std::time_t epoch_hook(cpp_engine*) { return fixed_epoch; }

// Local time is universal time, so texts from local time are known.
class universal_time_zone {
public:
    universal_time_zone()
    {
        const char* zone = std::getenv("TZ");
        // Copied before setenv, which may invalidate the pointer from getenv.
        if (zone != nullptr)
            saved_ = zone;
        // Tells an unset TZ from an empty one, so that the destructor restores the right state.
        had_zone_ = zone != nullptr;
        setenv("TZ", "UTC0", 1);
        tzset();
    }
    ~universal_time_zone()
    {
        if (had_zone_)
            setenv("TZ", saved_.c_str(), 1);
        else
            unsetenv("TZ");
        // The C library rereads TZ here; without it the old zone could stay in effect.
        tzset();
    }

private:
    std::string saved_;
    bool had_zone_ = false;
};

using BuiltinPieces = builtin_fixture;

TEST(QuoteStringChars, EscapesQuotesBackslashesAndNewlines)
{
    struct quote_case {
        const char* text;
        const char* quoted;
    };
    for (const quote_case& c : std::vector<quote_case>{
             {"plain.c", "plain.c"},
             {"a\"b", "a\\\"b"},
             {"dir\\file.h", "dir\\\\file.h"},
             {"two\nlines", "two\\nlines"},
             {"", ""},
         }) {
        unsigned char out[64];
        // The function returns the end of its output, and the comparison relies on that rather
        // than on a terminator.
        unsigned char* end =
            quote_string_chars(out, reinterpret_cast<const unsigned char*>(c.text), std::strlen(c.text));
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out), reinterpret_cast<char*>(end)), c.quoted) << c.text;
    }
}

TEST_F(BuiltinPieces, SourceTimeFromTheClientIsFixedAndKept)
{
    fixed_epoch = kMarchFifth2024;
    internals()->callbacks.source_date_epoch = epoch_hook;
    std::time_t time = 0;
    EXPECT_EQ(get_source_time(engine, &time), SOURCE_TIME_FIXED);
    EXPECT_EQ(time, kMarchFifth2024);
    // The hook would now answer differently, but the first answer has been kept, so the time stays
    // the same.
    fixed_epoch = kSeptember1973;
    EXPECT_EQ(get_source_time(engine, &time), SOURCE_TIME_FIXED);
    EXPECT_EQ(time, kMarchFifth2024);
}

TEST_F(BuiltinPieces, SourceTimeWithoutAnAnswerComesFromTheClock)
{
    // With -1 the hook gives no answer, and the clock is read instead. The readings before and
    // after bracket the result.
    fixed_epoch = -1;
    internals()->callbacks.source_date_epoch = epoch_hook;
    const std::time_t before = std::time(nullptr);
    std::time_t time = 0;
    EXPECT_EQ(get_source_time(engine, &time), SOURCE_TIME_CURRENT);
    EXPECT_GE(time, before);
    EXPECT_LE(time, std::time(nullptr));
}

TEST_F(BuiltinPieces, AFailedClockReadIsKeptWithItsError)
{
    // Stands for a clock read that has already failed. errno is cleared first, so the value
    // checked below must have been put there by the call.
    internals()->source_time_error = EOVERFLOW;
    std::time_t time = 0;
    errno = 0;
    EXPECT_EQ(get_source_time(engine, &time), SOURCE_TIME_UNKNOWN);
    EXPECT_EQ(errno, EOVERFLOW);
}

TEST_F(BuiltinPieces, DateAndTimeOfAFixedSourceTimeAreUniversal)
{
    fixed_epoch = kMarchFifth2024;
    internals()->callbacks.source_date_epoch = epoch_hook;
    EXPECT_EQ(text_of(date_time_text(engine, true)), "\"Mar  5 2024\"");
    EXPECT_EQ(text_of(date_time_text(engine, false)), "\"13:07:09\"");
    EXPECT_TRUE(reports().empty());
}

TEST_F(BuiltinPieces, AnUnknownSourceTimeWarnsOnceAndGivesQuestionMarks)
{
    internals()->source_time_error = EOVERFLOW;
    EXPECT_EQ(text_of(date_time_text(engine, true)), "\"??? ?? ????\"");
    EXPECT_EQ(text_of(date_time_text(engine, false)), "\"??:??:??\"");
    // Two texts were made, but the failure is reported once.
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0].level, CPP_LEVEL_WARNING);
    EXPECT_EQ(reports()[0].text, std::string("could not determine date and time: ") + std::strerror(EOVERFLOW));
}

TEST_F(BuiltinPieces, AFixedTimeOutsideTheCalendarIsUnknownRatherThanACrash)
{
    // With a 64-bit time_t the year of this time does not fit the int in struct tm, so the
    // conversion fails.
    fixed_epoch = std::numeric_limits<std::time_t>::max();
    internals()->callbacks.source_date_epoch = epoch_hook;
    EXPECT_EQ(text_of(date_time_text(engine, true)), "\"??? ?? ????\"");
    ASSERT_EQ(reports().size(), 1u);
    // The rest of the message is the system's error text, so just the beginning is compared.
    EXPECT_EQ(reports()[0].text.rfind("could not determine date and time: ", 0), 0u);
}

TEST_F(BuiltinPieces, DateAndTimeWarnOnlyWhenAsked)
{
    warn_date_time_builtin(engine, node("__DATE__"));
    EXPECT_TRUE(reports().empty());
    engine->options.warn_date_time = 1;
    warn_date_time_builtin(engine, node("__TIMESTAMP__"));
    EXPECT_EQ(reports(), (std::vector<recorded_report>{{CPP_LEVEL_WARNING, CPP_WARN_DATE_TIME,
                                                        "macro \"__TIMESTAMP__\" might prevent reproducible builds"}}));
}

TEST_F(BuiltinPieces, TimestampOfTextWithoutAFileIsOne)
{
    push_text("x");
    EXPECT_EQ(text_of(timestamp_text(engine)), "1");
}

TEST_F(BuiltinPieces, TimestampOfAFileIsItsModificationTimeKeptPerBuffer)
{
    const universal_time_zone zone;
    write_file("main.c", "int x;\n");
    // Access time first, then modification time; the timestamp uses the second.
    const timeval times[2] = {{kSeptember1973, 0}, {kSeptember1973, 0}};
    ASSERT_EQ(utimes(path("main.c").c_str(), times), 0);
    ASSERT_NE(cpp_open_main_file(engine, path("main.c").c_str(), false), nullptr);
    const unsigned char* first = timestamp_text(engine);
    EXPECT_EQ(text_of(first), "\"Sun Sep 16 01:03:52 1973\"");
    // Compares pointers, not texts: the second call must return the stored string.
    EXPECT_EQ(timestamp_text(engine), first);
    EXPECT_TRUE(reports().empty());
}

TEST_F(BuiltinPieces, NumbersAreDecimal)
{
    EXPECT_EQ(text_of(builtin_number_text(engine, 0)), "0");
    EXPECT_EQ(text_of(builtin_number_text(engine, 4294967295u)), "4294967295");
}

}  // namespace
