/*
 * Checks the exact bytes of log records and of their time stamps. The table in kCases feeds one
 * parameterised test, which writes each record to a string at a fixed moment built by christmas();
 * separate tests cover the time zone, times before 1970 and the colour sequence.
 */
#include "tools/record_format.h"

#include <ctime>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using Clock = std::chrono::system_clock;

// 2026-12-25T14:42:44 UTC plus `millis`.
Clock::time_point christmas(int millis)
{
    std::tm utc{};
    utc.tm_year = 2026 - 1900;
    // Months count from 0, so 11 is December.
    utc.tm_mon = 11;
    utc.tm_mday = 25;
    utc.tm_hour = 14;
    utc.tm_min = 42;
    utc.tm_sec = 44;
    // timegm() reads the fields as UTC, so the moment does not depend on the TZ setting that a
    // test below changes.
    return Clock::from_time_t(timegm(&utc)) + std::chrono::milliseconds(millis);
}

struct RecordCase {
    const char* name;
    bool colours;
    int millis;
    const char* level;
    const char* colour;
    const char* where;
    const char* message;
    const char* detail;
    const char* expected;
};

// The coloured rows show the detail following the reset, outside the bold text. The last row holds
// a tab, a line feed and "%s" to show that texts are neither escaped nor used as a format.
const RecordCase kCases[] = {
    {"success_plain", false, 7, "info", "36", "internal", "Installation completed successfully.", "",
     "2026-12-25T14:42:44.007\tlog\tinternal: info: Installation completed successfully.\n"},
    {"success_coloured", true, 7, "info", "36", "internal", "Installation completed successfully.", "",
     "2026-12-25T14:42:44.007\tlog\tinternal: \x1b[36;1minfo: \x1b[0;1mInstallation completed successfully."
     "\x1b[0m\n"},
    {"on_the_second", false, 0, "error", "31", "internal", "Script failed.  Stop.", "",
     "2026-12-25T14:42:44.000\tlog\tinternal: error: Script failed.  Stop.\n"},
    {"three_digit_millis", false, 999, "error", "31", "curl", "m", "d",
     "2026-12-25T14:42:44.999\tlog\tcurl: error: m: d\n"},
    {"coloured_detail_after_reset", true, 123, "error", "31", "argv", "m", "x",
     "2026-12-25T14:42:44.123\tlog\targv: \x1b[31;1merror: \x1b[0;1mm\x1b[0m: x\n"},
    {"texts_unchanged", false, 5, "le\tvel", "", "a: b", "line one\nline two", "%s",
     "2026-12-25T14:42:44.005\tlog\ta: b: le\tvel: line one\nline two: %s\n"},
};

// GoogleTest finds this by its name and argument types and prints the case's name instead of its
// raw bytes.
void PrintTo(const RecordCase& c, std::ostream* out) { *out << c.name; }

class RecordLayout : public testing::TestWithParam<RecordCase> {};

TEST_P(RecordLayout, WritesTheExactBytes)
{
    const RecordCase& c = GetParam();
    std::ostringstream out;
    galdren::write_log_record(out, c.colours, christmas(c.millis), c.level, c.colour, c.where, c.message, c.detail);
    EXPECT_EQ(out.str(), c.expected);
    if (!c.colours) {
        EXPECT_EQ(out.str().find('\x1b'), std::string::npos);
    }
}

// The case names become part of the test names, so they must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, RecordLayout, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<RecordCase>& info) { return info.param.name; });

TEST(RecordTime, IsUtcWhateverTheTimeZone)
{
    // This zone is 14 hours ahead of UTC, so local time would show the 26th at 04:42.
    setenv("TZ", "Pacific/Kiritimati", 1);
    tzset();
    EXPECT_EQ(galdren::record_time(christmas(42)), "2026-12-25T14:42:44.042");
    unsetenv("TZ");
    tzset();
}

TEST(RecordTime, BeforeTheEpochKeepsPositiveMilliseconds)
{
    // A clock set before 1970 must not produce a negative field.
    EXPECT_EQ(galdren::record_time(Clock::from_time_t(0) - std::chrono::milliseconds(1)), "1969-12-31T23:59:59.999");
}

TEST(ColourOn, BuildsTheBoldSequence) { EXPECT_EQ(galdren::colour_on("36"), "\x1b[36;1m"); }

}  // namespace
