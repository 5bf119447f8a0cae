#include <cstdlib>
#include <cstring>
#include <ctime>
#include <gtest/gtest.h>
#include <string>

#include "acctmisc/acctmisc.h"

namespace {

struct DateCase {
    long date;
    std::size_t size;
    const char* expected;
};

TEST(DateToStr, FormatsInUtcWhateverTheZone)
{
    setenv("TZ", "America/Los_Angeles", 1);
    tzset();
    const DateCase cases[] = {
        {0, 11, "1970-01-01"},       {-1, 11, "never"},         {-1, 5, "neve"},
        {-86400, 64, "never"},       {86399, 11, "1970-01-01"}, {19000L * 86400, 11, "2022-01-08"},
        {19000L * 86400, 5, "2022"}, {19000L * 86400, 1, ""},   {253402300799L, 11, "9999-12-31"},
    };
    for (const DateCase& c : cases) {
        char buffer[64];
        std::memset(buffer, 'z', sizeof buffer);
        date_to_str(c.size, buffer, c.date);
        EXPECT_STREQ(buffer, c.expected) << "date " << c.date << " size " << c.size;
    }
    unsetenv("TZ");
    tzset();
}

TEST(DateToStr, NeverIsPaddedWithZeros)
{
    char buffer[16];
    std::memset(buffer, 'z', sizeof buffer);
    date_to_str(sizeof buffer, buffer, -1);
    for (std::size_t i = 5; i < sizeof buffer; ++i)
        EXPECT_EQ(buffer[i], '\0') << i;
}

TEST(DateToStr, UnrepresentableDateStillEndsWithZero)
{
    char buffer[11];
    std::memset(buffer, 'z', sizeof buffer);
    date_to_str(sizeof buffer, buffer, 0x7fffffffffffffffL);
    EXPECT_EQ(buffer[sizeof buffer - 1], '\0');
    EXPECT_LT(std::strlen(buffer), sizeof buffer);
}

}  // namespace
