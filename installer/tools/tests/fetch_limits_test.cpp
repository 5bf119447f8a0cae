/*
 * Checks how fetch_limits_from_environment() reads its two variables, and that an unusable value
 * gives the default, 30 s to connect and 60 s for a stall.
 */
#include <cstdlib>
#include <gtest/gtest.h>

#include "tools/fetch_limits.h"

namespace {

struct LimitCase {
    const char* connect;  // null: unset
    const char* stall;
    long connect_seconds;
    long stall_seconds;
};

void set_or_unset(const char* name, const char* value)
{
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

TEST(FetchLimits, DefaultsAndTheirReplacements)
{
    // 86400 is accepted and 86401 is not; signs, spaces and units are refused too. The last row
    // shows that one bad value leaves the other limit in force.
    const LimitCase cases[] = {
        {nullptr, nullptr, 30, 60}, {"1", "2", 1, 2},      {"", "", 30, 60},
        {"0", "-5", 30, 60},        {"10s", " 7", 30, 60}, {"99999999999999999999", "86401", 30, 60},
        {"86400", "+3", 86400, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.connect ? c.connect : "(unset)") + " / " + (c.stall ? c.stall : "(unset)"));
        set_or_unset("GSCRIPT_FETCH_CONNECT_LIMIT", c.connect);
        set_or_unset("GSCRIPT_FETCH_STALL_LIMIT", c.stall);
        const galdren::FetchLimits limits = galdren::fetch_limits_from_environment();
        EXPECT_EQ(limits.connect_seconds, c.connect_seconds);
        EXPECT_EQ(limits.stall_seconds, c.stall_seconds);
    }
    // The environment belongs to the whole process, so later tests must not inherit the last row.
    unsetenv("GSCRIPT_FETCH_CONNECT_LIMIT");
    unsetenv("GSCRIPT_FETCH_STALL_LIMIT");
}

}  // namespace
