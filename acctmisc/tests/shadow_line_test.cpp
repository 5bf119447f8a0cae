/*
 * Checks sgetspent against two tables of shadow lines and against its length limit. Each entry of
 * the first table becomes a parameterized test that compares the parsed fields, while the second
 * table runs through a single test that expects null. The length test sends the log to a temporary
 * file so that it can compare the message.
 */
#include <climits>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

#include "acct-tools/log.h"
#include "acctmisc/acctmisc.h"

namespace {

struct ShadowCase {
    const char* line;
    const char* name;
    const char* password;
    long lstchg, min, max, warn, inact, expire;
    unsigned long flag;
};

// An absent flag is expected as -1 converted to unsigned long, which is ULONG_MAX.
constexpr unsigned long kNoFlag = ULONG_MAX;

const ShadowCase kValidLines[] = {
    {"root:x:19000:0:99999:7:::\n", "root", "x", 19000, 0, 99999, 7, -1, -1, kNoFlag},
    {"a:b:1:2:3", "a", "b", 1, 2, 3, -1, -1, -1, kNoFlag},
    {"a:b:1:2:3:", "a", "b", 1, 2, 3, -1, -1, -1, kNoFlag},
    {"a:b:1:2:3:4:5:6", "a", "b", 1, 2, 3, 4, 5, 6, kNoFlag},
    {"a:b:1:2:3:4:5:6:7", "a", "b", 1, 2, 3, 4, 5, 6, 7},
    {"a:b:1:2:3:4:5:6:7:", "a", "b", 1, 2, 3, 4, 5, 6, 7},
    {":::::", "", "", -1, -1, -1, -1, -1, -1, kNoFlag},
    {"a:b:::::::", "a", "b", -1, -1, -1, -1, -1, -1, kNoFlag},
    {"a:b:1:2:3\n", "a", "b", 1, 2, 3, -1, -1, -1, kNoFlag},
};

// A trailing empty field does not count: "::::" has four fields and is refused, while ":::::" has
// five and is accepted above. Counts of six and ten are refused too, as are negative, non-numeric
// and overflowing numbers.
const char* const kInvalidLines[] = {
    "",
    "\n",
    "a:b:c:d:",
    "::::",
    "a:b::::::",
    "a:!:1:2:3\nnext\n",  // cut at the last newline: the maximum reads "3\nnext"
    "a:b:1:2",
    "a:b:1:2:3:4",
    "a:b:1:2:3:4:5:6:7:8",
    "a:b:-1:2:3",
    "a:b:x:2:3",
    "a:b:1:2:3:4:5:-6:7",
    "a:b:1:2:3:4:5:6:x",
    "a:b:1:2:99999999999999999999",
};

// GoogleTest calls this to show a parameter; newlines are escaped so that a case stays on one
// line.
void PrintTo(const ShadowCase& c, std::ostream* out)
{
    for (const char* p = c.line; *p; ++p)
        *out << (*p == '\n' ? std::string("\\n") : std::string(1, *p));
}

class ShadowLine : public testing::TestWithParam<ShadowCase> {};

TEST_P(ShadowLine, ParsesAsExpected)
{
    const ShadowCase& c = GetParam();
    const struct spwd* record = sgetspent(c.line);
    ASSERT_NE(record, nullptr);
    EXPECT_STREQ(record->sp_namp, c.name);
    EXPECT_STREQ(record->sp_pwdp, c.password);
    EXPECT_EQ(record->sp_lstchg, c.lstchg);
    EXPECT_EQ(record->sp_min, c.min);
    EXPECT_EQ(record->sp_max, c.max);
    EXPECT_EQ(record->sp_warn, c.warn);
    EXPECT_EQ(record->sp_inact, c.inact);
    EXPECT_EQ(record->sp_expire, c.expire);
    EXPECT_EQ(record->sp_flag, c.flag);
}

INSTANTIATE_TEST_SUITE_P(Lines, ShadowLine, testing::ValuesIn(kValidLines));

TEST(ShadowLine, RefusesMalformedLines)
{
    for (const char* line : kInvalidLines)
        EXPECT_EQ(sgetspent(line), nullptr) << '"' << line << '"';
}

TEST(ShadowLineLength, LongestLineIsReadAndOneMoreIsRefusedWithAMessage)
{
    FILE* log = std::tmpfile();
    log_set_logfd(log);
    log_set_progname("pwck");

    // Two characters for "u:", 32759 for the password and six for ":1:2:3" make 32767.
    const std::string longest = "u:" + std::string(32767 - 8, 'p') + ":1:2:3";
    ASSERT_EQ(longest.size(), 32767u);
    EXPECT_NE(sgetspent(longest.c_str()), nullptr);

    const std::string too_long(32768, 'x');
    EXPECT_EQ(sgetspent(too_long.c_str()), nullptr);

    std::rewind(log);
    char text[128] = "";
    ASSERT_NE(std::fgets(text, sizeof text, log), nullptr);
    EXPECT_STREQ(text, "pwck: Too long passwd entry encountered, file corruption?\n");
    // The log has to leave the temporary file before it is closed, or later messages would go to a
    // dead stream.
    log_set_logfd(stderr);
    std::fclose(log);
}

}  // namespace
