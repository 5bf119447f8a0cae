/*
 * Checks parsing of symbolic and octal mode operands, their effect on an old mode, and the letter
 * form of a mode. An operand is parsed into a heap list of edits, mode_apply runs that list
 * against a mode, and the test frees it.
 */
#include "fileutils/mode_edit.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

struct mode_case {
    const char* operand;
    mode_t old_mode;
    bool directory;
    mode_t umask_value;
    mode_t expected;
};

}  // namespace

TEST(ModeEdit, Applies)
{
    // On a directory, an octal operand of up to four digits keeps the set-group-ID bit, while five
    // digits or a leading "=" clear it. Without a who letter the umask limits the change: "-w"
    // under 022 takes only the owner's write bit, 0666 to 0466, but "a-w" gives 0444.
    const mode_case cases[] = {
        {"755", 0, false, 0, 0755},       {"0755", 02755, true, 0, 02755}, {"00755", 02755, true, 0, 0755},
        {"7777", 0, false, 0, 07777},     {"=7777", 0, false, 0, 07777},   {"=644", 02755, true, 0, 0644},
        {"644", 02755, true, 0, 02644},   {"+644,u+x", 0, false, 0, 0744}, {"+", 0640, false, 0, 0640},
        {"a=", 0777, false, 0, 0},        {"=", 02755, true, 022, 02000},  {"-w", 0666, false, 022, 0466},
        {"a-w", 0666, false, 022, 0444},  {"a+X", 0644, false, 0, 0644},   {"a+X", 0744, false, 0, 0755},
        {"a+X", 0, true, 0, 0111},        {"u=g", 0750, false, 0, 0550},   {"u=g+x", 0640, false, 0, 0540},
        {"g+s", 0755, true, 0, 02755},    {"o+t", 0755, true, 0, 01755},   {"u=rw,go=r", 0, false, 0, 0644},
        {"ug=rwx,o=", 0, false, 0, 0770},
    };
    for (const mode_case& c : cases) {
        mode_edit* edits = mode_parse(c.operand);
        ASSERT_NE(edits, nullptr) << c.operand;
        EXPECT_EQ(mode_apply(c.old_mode, c.directory, c.umask_value, edits, nullptr), c.expected)
            << c.operand << " on " << std::oct << c.old_mode;
        free(edits);
    }
}

TEST(ModeEdit, Invalid)
{
    // Rejected operands include values above 07777, empty clauses, octal digits after a who
    // letter, and a copied class mixed with permission letters, as in "u=gx".
    for (const char* bad : {"10000", "8", "75x", "755,", "", "u=644", "+644x", "u", "u,", "u=gx", "a=r,,"})
        EXPECT_EQ(mode_parse(bad), nullptr) << bad;
}

TEST(ModeEdit, NamedBits)
{
    mode_t named = 0;
    mode_edit* edits = mode_parse("g+s");
    mode_apply(0755, true, 0, edits, &named);
    EXPECT_EQ(named, 02000u);
    free(edits);
    edits = mode_parse("0700");
    mode_apply(0, true, 0, edits, &named);
    // The set-ID bits are missing from the named bits, as a four-digit operand leaves them alone
    // on a directory.
    EXPECT_EQ(named, 01777u);
    free(edits);
}

TEST(ModeEdit, Letters)
{
    // Ten letters, a space and the terminator fill the 12 bytes exactly.
    char buffer[12];
    mode_letters(S_IFREG | 04755, buffer);
    EXPECT_STREQ(buffer, "-rwsr-xr-x ");
    mode_letters(S_IFDIR | 01777, buffer);
    EXPECT_STREQ(buffer, "drwxrwxrwt ");
    mode_letters(S_IFREG | 04644, buffer);
    // The capital S marks set-user-ID without the owner's execute bit.
    EXPECT_STREQ(buffer, "-rwSr--r-- ");
}
