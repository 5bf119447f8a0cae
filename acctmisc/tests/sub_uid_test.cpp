/*
 * Tests find_new_sub_uids on a configuration and a subuid file written to a fresh temporary
 * directory. The fixture points the library at both files and sends its log to a temporary stream,
 * which the tests read back as text. Calls to syslog land in a replacement that appends to a
 * global vector, so a test can check priority, text and the locale in force. The fixture empties
 * that vector before each test.
 */
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <syslog.h>
#include <vector>

#include "acct-tools/getdef.h"
#include "acct-tools/log.h"
#include "acct-tools/subordinate_ids.h"
#include "acctmisc/acctmisc.h"

namespace {

struct SystemLogEntry {
    int priority;
    std::string text;
    std::string locale;  // LC_ALL at the moment of logging
};

std::vector<SystemLogEntry> system_log;

}  // namespace

// Stands in for the C library's system-log writer within this test program.
extern "C" void syslog(int priority, const char* format, ...)
{
    // Longer messages are cut to 511 characters, since vsnprintf never writes past the buffer and
    // terminates the text.
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    // A null locale only queries the current setting. The result is copied into the entry because
    // a later setlocale call may overwrite it.
    const char* locale = std::setlocale(LC_ALL, nullptr);
    system_log.push_back({priority, text, locale ? locale : ""});
}

namespace {

class SubUids : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable array
        // and not a string literal.
        char pattern[] = "/tmp/sub-uids.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        write("login.defs", "");
        write("subuid", "");
        getdef_set_file((dir_ + "/login.defs").c_str());
        sub_uid_set_file((dir_ + "/subuid").c_str());
        log_ = std::tmpfile();
        log_set_logfd(log_);
        log_set_progname("useradd");
        system_log.clear();
    }
    // The log goes back to stderr before its file is closed, and the two files are removed before
    // the directory, which can only be removed when empty.
    void TearDown() override
    {
        log_set_logfd(stderr);
        std::fclose(log_);
        std::remove((dir_ + "/login.defs").c_str());
        std::remove((dir_ + "/subuid").c_str());
        std::remove(dir_.c_str());
    }

    // Swaps in an empty log so that the next log_text() holds only what was logged after this
    // call.
    void reset_log()
    {
        std::fclose(log_);
        log_ = std::tmpfile();
        log_set_logfd(log_);
    }

    // Replaces the whole file. The temporary stream is closed at the end of the statement, so the
    // text is on file before the tested code reads it.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir_ + "/" + name) << text; }

    // Returns at most 511 bytes from the start of the log. The stream is used for both writing and
    // reading, so it has to be repositioned in between.
    std::string log_text()
    {
        std::fflush(log_);
        std::rewind(log_);
        char text[512] = "";
        std::size_t got = std::fread(text, 1, sizeof text - 1, log_);
        return std::string(text, got);
    }

    std::string dir_;
    FILE* log_ = nullptr;
};

TEST_F(SubUids, EmptyConfigurationUsesTheDefaults)
{
    uid_t start = 0;
    unsigned long count = 0;
    ASSERT_EQ(find_new_sub_uids(&start, &count), 0);
    EXPECT_EQ(start, 100000u);
    EXPECT_EQ(count, 65536u);
    EXPECT_EQ(log_text(), "");
}

TEST_F(SubUids, SkipsRangesInUse)
{
    // The ranges cover 100000 to 165535 and 165536 to 231071, which makes 231072 the first free
    // ID.
    write("subuid", "alice:100000:65536\nbob:165536:65536\n");
    uid_t start = 0;
    unsigned long count = 0;
    ASSERT_EQ(find_new_sub_uids(&start, &count), 0);
    EXPECT_EQ(start, 231072u);
}

TEST_F(SubUids, InvalidConfigurationsAreRefusedWithTheirValues)
{
    struct Case {
        const char* defs;
        const char* message;
    };
    // A range has to end at or below the maximum, with its end at min + count - 1. The third case
    // ends at 1000 + 1002 - 1 = 2001, one past 2000; in the second, the default minimum pushes the
    // end to 600199999.
    const Case cases[] = {
        {"SUB_UID_MIN 10\nSUB_UID_MAX 5\n",
         "useradd: Invalid configuration: SUB_UID_MIN (10), SUB_UID_MAX (5), SUB_UID_COUNT (65536)\n"},
        {"SUB_UID_COUNT 600100000\n",
         "useradd: Invalid configuration: SUB_UID_MIN (100000), SUB_UID_MAX (600100000), SUB_UID_COUNT (600100000)\n"},
        {"SUB_UID_MIN 1000\nSUB_UID_MAX 2000\nSUB_UID_COUNT 1002\n",
         "useradd: Invalid configuration: SUB_UID_MIN (1000), SUB_UID_MAX (2000), SUB_UID_COUNT (1002)\n"},
        // min + count - 1 wraps around: must not look valid.
        {"SUB_UID_MIN 18446744073709551615\nSUB_UID_MAX 18446744073709551615\nSUB_UID_COUNT 2\n",
         "useradd: Invalid configuration: SUB_UID_MIN (18446744073709551615), SUB_UID_MAX (18446744073709551615), "
         "SUB_UID_COUNT (2)\n"},
        {"SUB_UID_COUNT 0\n",
         "useradd: Invalid configuration: SUB_UID_MIN (100000), SUB_UID_MAX (600100000), SUB_UID_COUNT (0)\n"},
        // Beyond 32-bit user IDs.
        {"SUB_UID_MAX 4294967296\n",
         "useradd: Invalid configuration: SUB_UID_MIN (100000), SUB_UID_MAX (4294967296), SUB_UID_COUNT (65536)\n"},
    };
    for (const Case& c : cases) {
        reset_log();
        write("login.defs", c.defs);
        // Neither 7 is a value the function would produce here, so a write to the outputs on
        // failure would show.
        uid_t start = 7;
        unsigned long count = 7;
        EXPECT_EQ(find_new_sub_uids(&start, &count), -1) << c.defs;
        EXPECT_EQ(log_text(), c.message);
        EXPECT_EQ(start, 7u) << "outputs untouched";
        EXPECT_EQ(count, 7u);
    }
}

TEST_F(SubUids, ExactFitIsValid)
{
    // The range ends at 1000 + 1001 - 1 = 2000, exactly the maximum.
    write("login.defs", "SUB_UID_MIN 1000\nSUB_UID_MAX 2000\nSUB_UID_COUNT 1001\n");
    uid_t start = 0;
    unsigned long count = 0;
    ASSERT_EQ(find_new_sub_uids(&start, &count), 0) << log_text();
    EXPECT_EQ(start, 1000u);
}

TEST_F(SubUids, NoFreeRangeIsReportedAndLoggedInTheCLocale)
{
    write("login.defs", "SUB_UID_MIN 1000\nSUB_UID_MAX 2000\nSUB_UID_COUNT 500\n");
    // Taking 1000 to 1599 leaves 1600 to 2000, which is 401 IDs and too few for the 500 asked for.
    write("subuid", "alice:1000:600\n");
    // Starting from a locale other than "C" is what lets the test see both the switch for logging
    // and the return afterwards.
    ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr);
    uid_t start = 7;
    unsigned long count = 7;
    EXPECT_EQ(find_new_sub_uids(&start, &count), -1);
    EXPECT_EQ(log_text(), "useradd: Can't get unique subordinate UID range\n");
    ASSERT_EQ(system_log.size(), 1u);
    EXPECT_EQ(system_log[0].priority, LOG_WARNING);
    EXPECT_EQ(system_log[0].text, "no more available subordinate UIDs on the system");
    EXPECT_EQ(system_log[0].locale, "C");
    EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C.UTF-8") << "locale restored";
    // The locale belongs to the whole process, so it is set back for the tests that follow.
    std::setlocale(LC_ALL, "C");
}

}  // namespace
