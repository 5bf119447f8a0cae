/*
 * Checks how backup names are chosen and how a file is renamed to one. The suffix is a global that
 * outlives a test, so tests set it before relying on it, and those that change it put "~" back.
 * File tests use relative names inside a scratch_dir, and the backup helper asks for a name
 * without renaming anything.
 */
#include "fileutils/backup_names.h"
#include "scratch_dir.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

void touch(const std::string& name) { close(open(name.c_str(), O_CREAT | O_WRONLY, 0644)); }

std::string backup(const char* name, backup_style style)
{
    char* result = backup_name_or_die(AT_FDCWD, name, style);
    // The text is copied before the returned buffer, which the caller owns, is freed.
    std::string text = result;
    free(result);
    return text;
}

}  // namespace

TEST(BackupNames, Suffixes)
{
    set_backup_suffix(".b");
    EXPECT_STREQ(backup_suffix, ".b");
    for (const char* bad : {"", "/x", "a/b"}) {
        set_backup_suffix(bad);
        EXPECT_STREQ(backup_suffix, "~") << bad;
    }
    // A slash at the very end is accepted, unlike one with text after it as in "a/b".
    set_backup_suffix("a/");
    EXPECT_STREQ(backup_suffix, "a/");
    // A null argument takes the suffix from the environment, and "~" once the variable is gone.
    setenv("SIMPLE_BACKUP_SUFFIX", ".env", 1);
    set_backup_suffix(nullptr);
    EXPECT_STREQ(backup_suffix, ".env");
    unsetenv("SIMPLE_BACKUP_SUFFIX");
    set_backup_suffix(nullptr);
    EXPECT_STREQ(backup_suffix, "~");
}

TEST(BackupNames, Methods)
{
    unsetenv("VERSION_CONTROL");
    EXPECT_EQ(backup_type_from_arg_or_env("backup type", nullptr), numbered_if_present_backups);
    setenv("VERSION_CONTROL", "never", 1);
    EXPECT_EQ(backup_type_from_arg_or_env("backup type", nullptr), suffix_backups);
    // An explicit argument wins over VERSION_CONTROL, which still says "never" here.
    EXPECT_EQ(backup_type_from_arg_or_env("backup type", "t"), numbered_backups);
    unsetenv("VERSION_CONTROL");
    // Short forms are accepted: "nu" selects numbered backups and "e" numbered ones if some exist.
    EXPECT_EQ(backup_type_from_arg("backup type", "nu"), numbered_backups);
    EXPECT_EQ(backup_type_from_arg("backup type", "e"), numbered_if_present_backups);
    EXPECT_EQ(backup_type_from_arg("backup type", "off"), disabled_backups);
    EXPECT_EQ(backup_type_from_arg("backup type", ""), numbered_if_present_backups);
}

TEST(BackupNames, Numbered)
{
    scratch_dir dir;
    set_backup_suffix("~");
    touch("f");
    EXPECT_EQ(backup("f", numbered_backups), "f.~1~");
    // The call before gave back a name but made no file. With no numbered backup present, the
    // suffix is used.
    EXPECT_EQ(backup("f", numbered_if_present_backups), "f~");
    touch("f.~4~");
    EXPECT_EQ(backup("f", numbered_if_present_backups), "f.~5~");
    touch("f.~1~");
    touch("f.~9~");
    // The next number is the highest plus one, not the first gap: 1, 4 and 9 exist, so 10 follows.
    EXPECT_EQ(backup("f", numbered_backups), "f.~10~");
    // The names with a leading zero, trailing text or no digits must not disturb the result, which
    // 99 alone decides.
    touch("f.~09~");
    touch("f.~2~x");
    touch("f.~~");
    touch("f.~99~");
    EXPECT_EQ(backup("f", numbered_backups), "f.~100~");
    EXPECT_EQ(backup("f/", suffix_backups), "f~");
    ASSERT_EQ(mkdir("sub", 0755), 0);
    touch("sub/g");
    touch("sub/g.~3~");
    // The existing numbers are looked up in the file's own directory: sub holds 3, so 4 follows.
    EXPECT_EQ(backup("sub/g", numbered_backups), "sub/g.~4~");
}

TEST(BackupNames, RenameTakesTheName)
{
    scratch_dir dir;
    touch("f");
    char* name = rename_to_backup(AT_FDCWD, "f", numbered_backups);
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name, "f.~1~");
    EXPECT_EQ(access("f", F_OK), -1);
    EXPECT_EQ(access("f.~1~", F_OK), 0);
    free(name);
    // The failed access above left ENOENT in errno, so it is cleared to prove that the next call
    // sets it.
    errno = 0;
    EXPECT_EQ(rename_to_backup(AT_FDCWD, "missing", suffix_backups), nullptr);
    EXPECT_EQ(errno, ENOENT);
}

TEST(BackupNames, LongNamesAreCut)
{
    scratch_dir dir;
    // The limit for one name is 255 bytes: 251 plus the four of ".~1~" just fits.
    std::string base(251, 'n');
    touch(base);
    std::string numbered = backup(base.c_str(), numbered_backups);
    EXPECT_EQ(numbered, base + ".~1~");
    std::string longer(253, 'n');
    touch(longer);
    // 253 + 4 = 257 is too long for a numbered name, so the one-byte suffix is used, giving 254.
    std::string cut = backup(longer.c_str(), numbered_backups);
    EXPECT_EQ(cut, longer + "~");
    EXPECT_EQ(cut.size(), 254u);
    set_backup_suffix("~~~~~");
    // Plain suffix backups are not cut, even though 253 + 5 = 258 exceeds the limit.
    EXPECT_EQ(backup(longer.c_str(), suffix_backups), longer + "~~~~~");
    // Falling back from "existing" to the suffix does check the length.
    EXPECT_EQ(backup(longer.c_str(), numbered_if_present_backups), longer + "~");
    // A cut never gives back the name itself.
    std::string tilde = std::string(253, 'n') + "~";
    touch(tilde);
    // Keeping 253 characters and adding "~" would spell the input again, so one more is dropped:
    // 252 + 1 = 253.
    EXPECT_EQ(backup(tilde.c_str(), numbered_if_present_backups), std::string(252, 'n') + "~");
    set_backup_suffix("~");
}
